#include "economy/EconomyServices.h"

#include <nlohmann/json.hpp>

#include "board/Board.h"
#include "board/LevelLoader.h"
#include "config/ConfigGameManager.h"
#include "economy/DailyRewards.h"
#include "economy/FreeCoins.h"
#include "economy/LuckySpin.h"
#include "economy/PromotionPopups.h"
#include "economy/RatePrompts.h"
#include "economy/ads/Analytics.h"
#include "economy/ads/ConfigAdsManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "ui/Popup.h"

namespace {

// A level's end as the services above the board see it: the open-game count, the progression
// event and the app-analytics event, and the run's count of finished levels for the rate panel.
void OnLevelEnd(Board& board, bool won) {
  ConfigGameManager* config = engine::Find<ConfigGameManager>();
  if (config) ++config->m_iNumLevelPlayed;
  const int level = LevelLoader::instance ? LevelLoader::instance->level : board.LevelName;
  const int count = analytics_text::CountOpenGame();
  if (Analytics* a = engine::Find<Analytics>()) {
    if (won)
      a->Progression("complete", "WIN_LEVEL_" + std::to_string(level),
                     "OPEN_GAME_COUNT_" + std::to_string(count), {}, &board.score);
    else
      a->Progression("fail", "LOSE_LEVEL_" + std::to_string(level), board.GetString_TargetLeft(),
                     "OPEN_GAME_COUNT_" + std::to_string(count));
  }
  if (ConfigAdsManager* ads = engine::Find<ConfigAdsManager>()) {
    if (won)
      ads->AnalyticLogEvent_WIN(level);
    else
      ads->AnalyticLogEvent_LOSE(level);
  }
}

}  // namespace

engine::GameObject* OpenPopupOnce(const std::string& prefabPath) {
  engine::World* world = engine::World::CurrentOrNull();
  const engine::Prefab* prefab = engine::Prefab::Get(prefabPath);
  engine::GameObject* canvas = world ? world->Find("CanvasUIPopup") : nullptr;
  if (!prefab || !canvas) return nullptr;
  const std::string name = prefab->Root().name + "(Clone)";
  if (engine::GameObject* open = canvas->FindChild(name)) return open;
  engine::GameObject* popup = prefab->Instantiate(*world, canvas);
  popup->SetName(name);
  popup->SetActive(true);
  popup->SetAsLastSibling();
  if (auto* p = popup->GetComponent<Popup>()) p->Open();
  return popup;
}

void RegisterEconomyComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<ConfigAdsManager>("ConfigAdsManager");
  ComponentRegistry::Register<Analytics>("Analytics");
  ComponentRegistry::Register<FortuneWheelManager>("FortuneWheelManager");
  ComponentRegistry::Register<LuckySprinButton>("LuckySprinButton");
  ComponentRegistry::Register<DailyRewards>("DailyRewards");
  ComponentRegistry::Register<DailyRewardsInterface>("DailyRewardsInterface");
  ComponentRegistry::Register<DailyRewardUI>("DailyRewardUI");
  ComponentRegistry::Register<VideoFreeCoinController>("VideoFreeCoinController");
  ComponentRegistry::Register<RequestHintController>("RequestHintController");
  ComponentRegistry::Register<RateButton>("RateButton");
  ComponentRegistry::Register<RatePopup>("RatePopup");
  ComponentRegistry::Register<MenuRate>("MenuRate");
  ComponentRegistry::Register<TheEmailController>("TheEmailController");
  ComponentRegistry::Register<AdsGameController>("AdsGameController");
  ComponentRegistry::Register<TheButtonManager>("TheButtonManager");
  ComponentRegistry::Register<AnalyticsScreen>("AnalyticsScreen");
  Board::onLevelEnd = OnLevelEnd;
  Analytics::currentLevel = [] { return LevelLoader::instance ? LevelLoader::instance->level : 0; };
}

bool ApplyEconomyOptions(const nlohmann::json& o, std::string& error) {
  if (!o.is_object()) return true;
  if (o.contains("analyticsCollector")) {
    const auto& v = o["analyticsCollector"];
    const std::string url = v.is_string() ? v.get<std::string>() : std::string();
    if (!v.is_string() || (!url.empty() && url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)) {
      error = "config: \"analyticsCollector\" must be an http or https address";
      return false;
    }
    if (Analytics* a = engine::Find<Analytics>()) a->collector = url;
  }
  if (o.contains("adsLoadFails")) {
    if (!o["adsLoadFails"].is_boolean()) {
      error = "config: \"adsLoadFails\" must be true or false";
      return false;
    }
    if (ConfigAdsManager* ads = engine::Find<ConfigAdsManager>())
      ads->Configure({{"houseLoadFails", o["adsLoadFails"].get<bool>()}});
  }
  return true;
}
