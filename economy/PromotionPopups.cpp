/*
 * Runs a popup that promotes one game, the home-screen buttons that lead to promotions, and the
 * analytics and advert calls made when a scene starts. EnableAdsGame checks that there is a game
 * to promote before it opens the template. The popup then binds its children, and Pick draws a
 * random game into `shown`, which fills the labels and later decides the store page that Yes
 * opens. AnalyticsScreen shares no state with the popup and does all its work in Start.
 */
#include "economy/PromotionPopups.h"

#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "data/ClientGameController.h"
#include "data/PlayerUserInfor.h"
#include "economy/ads/Analytics.h"
#include "economy/ads/ConfigAdsManager.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/KeyInput.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Graphic.h"
#include "online/MoreGameController.h"
#include "scenes/MapButtons.h"
#include "ui/Popup.h"
#include "ui/PopupOpener.h"

namespace {
void Click() {
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
}
void SetText(engine::ObjectHandle h, const std::string& value) {
  if (auto* t = engine::ComponentOf<engine::Text>(h)) t->text = value;
}
}  // namespace

engine::GameObject* AdsGameController::EnableAdsGame(bool native) {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return nullptr;
  // Tested before anything is opened, with the same choice of list as Pick, so an empty list ends
  // in a log line and null rather than a popup with nothing to show.
  if ((native ? Promotions::Native() : Promotions::Promoted()).empty()) {
    engine::Log::Info("promotion: no game to promote");
    return nullptr;
  }
  // The argument chooses only the template. The popup learns which list to draw from through its
  // own `native` setting in Configure, so the two have to agree.
  return OpenPopupOnce(native ? "Prefabs/Economy/AdsNativeGame" : "Prefabs/Economy/AdsGame");
}

void AdsGameController::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
  engine::ReadSetting(s, "native", native);
}

void AdsGameController::Awake() {
  // The handles must be bound before the listeners are attached and before Pick, since both work
  // through them.
  for (auto [key, handle] :
       std::initializer_list<std::pair<const char*, engine::ObjectHandle*>>{{"picture", &picture},
                                                                            {"title", &title},
                                                                            {"tagline", &tagline},
                                                                            {"yesButton", &yesButton},
                                                                            {"noButton", &noButton},
                                                                            {"closeButton", &closeButton}})
    paths_.Bind(Object(), key, *handle);
  ListenToButton(yesButton, [this] { OnClickBtn_Yes(); });
  ListenToButton(noButton, [this] { OnClickBtn_No(); });
  ListenToButton(closeButton, [this] { OnClickBtn_Close(); });
  Pick();
}

void AdsGameController::OnEnable() {
  // Only the native popup draws again on enabling; the other keeps the game it got in Awake.
  if (native) Pick();
}

bool AdsGameController::Pick() {
  const auto list = native ? Promotions::Native() : Promotions::Promoted();
  // An empty list leaves `shown` and the labels as they were.
  if (list.empty()) return false;
  // Relies on Range leaving out its upper bound: with three games the call is Range(0, 3), and the
  // index must be 0, 1 or 2.
  shown = list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
  if (auto* image = engine::ComponentOf<engine::Image>(picture); image && !shown.screenshot.empty())
    image->sprite = shown.screenshot;
  SetText(title, shown.name);
  SetText(tagline, shown.tagline);
  return true;
}

void AdsGameController::OnClickBtn_Yes() {
  Click();
  engine::UrlOpener::Open(Promotions::StorePage(shown.packageId));
  DisableAdsGame();
}

// "No" leaves the game, as the home screen's quit question does: the popup asks "leave?".
void AdsGameController::OnClickBtn_No() {
  Click();
  engine::Log::Info("promotion: No ends the game");
  GetWorld().Service<engine::KeyInput>().RequestQuit();
}

void AdsGameController::OnClickBtn_Close() {
  Click();
  DisableAdsGame();
}

void AdsGameController::DisableAdsGame() {
  ClosePopupObject(&Object());
}

void TheButtonManager::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
}

void TheButtonManager::Awake() {
  paths_.Bind(Object(), "moreGameButton", moreGameButton);
  paths_.Bind(Object(), "powerGameButton", powerGameButton);
  ListenToButton(moreGameButton, [this] { OnClickBtn_MoreGame(); });
  ListenToButton(powerGameButton, [this] { OnClickBtn_PowerGame(); });
}

void TheButtonManager::OnClickBtn_MoreGame() {
  Click();
  if (MoreGameController* panel = GetWorld().FindComponent<MoreGameController>()) panel->EnableMoreGame();
}

void TheButtonManager::OnClickBtn_PowerGame() {
  Click();
  AdsGameController::EnableAdsGame(false);
}

void AnalyticsScreen::Configure(const nlohmann::json& s) {
  engine::ReadSetting(s, "home", home);
  engine::ReadSetting(s, "banner", banner);
}

void AnalyticsScreen::Start() {
  Analytics* a = engine::Find<Analytics>();
  ConfigAdsManager* ads = engine::Find<ConfigAdsManager>();
  if (home && a) {
    // The player's id is set before Initialize; without a player record analytics starts with no
    // id.
    if (const ClientGameController* client = engine::Find<ClientGameController>(); client && client->pMe)
      a->SetCustomUserId("UserID:" + std::to_string(client->pMe->iIndex_Id));
    a->Initialize();
  }
  if (ads) {
    ads->AnalyticHitScreen();
    // The screen hit above is counted offline too, while adverts are asked for only with a
    // network. ShowBanner is called for `banner` false as well, so a scene without a banner also
    // passes on its wish.
    if (engine::DeviceInfo::HasNetwork()) {
      ads->ShowBanner(banner);
      if (home) ads->ShowInterstitialAds(ShowAdsMenu::MainMenu);
    }
  }
}
