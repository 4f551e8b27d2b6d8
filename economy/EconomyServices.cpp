/*
 * Connects the economy features to the engine and to the start-up options. One function registers
 * the component types and gives Analytics its source for the current level; the other checks
 * options from a JSON object and passes them to components that already exist.
 */
#include "economy/EconomyServices.h"

#include <nlohmann/json.hpp>

#include "board/LevelLoader.h"
#include "economy/DailyRewards.h"
#include "economy/FreeCoins.h"
#include "economy/LuckySpin.h"
#include "economy/PromotionPopups.h"
#include "economy/RatePrompts.h"
#include "economy/ads/Analytics.h"
#include "economy/ads/ConfigAdsManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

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
  // Evaluated at each call, so it follows whichever LevelLoader exists then and gives 0 when there
  // is none.
  Analytics::currentLevel = [] { return LevelLoader::instance ? LevelLoader::instance->level : 0; };
}

// Options that are absent, or not an object at all, change nothing and count as success. Keys are
// checked and applied in turn, so a failure on the second leaves the first in effect.
bool ApplyEconomyOptions(const nlohmann::json& o, std::string& error) {
  if (!o.is_object()) return true;
  if (o.contains("analyticsCollector")) {
    const auto& v = o["analyticsCollector"];
    // The type is tested first because get<std::string> throws on other JSON types. An empty
    // string is accepted as a collector.
    const std::string url = v.is_string() ? v.get<std::string>() : std::string();
    if (!v.is_string() || (!url.empty() && url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)) {
      error = "config: \"analyticsCollector\" must be an http or https address";
      return false;
    }
    // Without an Analytics component the value is checked but not kept, so the components must
    // exist before this runs.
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
