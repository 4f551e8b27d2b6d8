/*
 * Offers the ways on after a lost level: continue for coins or a video, skip the level, replay it
 * or leave for the map. The board hands in its continue and skip actions through SetBoardActions,
 * and the popup takes the payment before it calls them. All ways on share leaving_, which is set
 * once one is settled, so that a second press or a late video result cannot start another. Skip,
 * replay and exit end in GoToMap, while continuing stays with the board.
 */
#include "ui/UILosePopup.h"

#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "board/level/PlayingLevel.h"
#include "config/ConfigGameManager.h"
#include "data/GameData.h"
#include "economy/ads/Analytics.h"
#include "economy/ads/ConfigAdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Graphic.h"
#include "scenes/flow/SceneTransition.h"
#include "ui/AnimatedButton.h"
#include "ui/LevelEndRules.h"
#include "ui/Popup.h"
#include "ui/PopupOpener.h"

namespace {

void ButtonClickAudio() {
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
}
void SetText(engine::ObjectHandle h, const std::string& value) {
  if (auto* t = engine::ComponentOf<engine::Text>(h)) t->text = value;
}
void Show(engine::ObjectHandle h, bool shown) {
  if (engine::GameObject* o = h.Get()) o->SetActive(shown);
}
// Events are dropped without an Analytics object, so callers need no check of their own.
void Design(const std::string& event) {
  if (Analytics* a = engine::Find<Analytics>()) a->Design(event);
}

}  // namespace

int UILosePopup::KeepPlayingCost(int bought) {
  const ConfigGameManager* c = engine::Find<ConfigGameManager>();
  if (!c) return 0;
  // The price grows by a fixed step per continue already bought: with a base of 50 and a rise of
  // 20, the first costs 50 and the third, with bought = 2, costs 90. A negative count is taken as
  // 0.
  return c->keepPlayingCost + (bought < 0 ? 0 : bought) * c->keepPlayingCostRise;
}

void UILosePopup::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
}

void UILosePopup::Awake() {
  auto bind = [&](const char* key, engine::ObjectHandle& h) { paths_.Bind(Object(), key, h); };
  bind("toMap", toMap);
  bind("keepCost", keepCost);
  bind("skipCost", skipCost);
  bind("coinText", coinText);
  bind("videoFreeCoinPopup", videoFreeCoinPopup);
  bind("btnReplayPos1", btnReplayPos1);
  bind("btnReplayPos2", btnReplayPos2);
  bind("objTextVideoReward", objTextVideoReward);
  bind("objBtnVideoReward", objBtnVideoReward);
  bind("keepButton", keepButton);
  bind("skipButton", skipButton);
  bind("replayButton", replayButton);
  bind("replayButton2", replayButton2);
  bind("exitButton", exitButton);
  // The table copies the handles, so it has to be built after the binds above. Both replay buttons
  // lead to the same method, as only one of their two places is shown at a time.
  const std::pair<engine::ObjectHandle, void (UILosePopup::*)()> buttons[] = {
      {keepButton, &UILosePopup::KeepButtonClick},      {objBtnVideoReward, &UILosePopup::ShowRewardAds},
      {skipButton, &UILosePopup::SkipButtonClick},      {replayButton, &UILosePopup::ReplayButtonClick},
      {replayButton2, &UILosePopup::ReplayButtonClick}, {exitButton, &UILosePopup::ExitButtonClick}};
  for (const auto& [button, click] : buttons)
    if (auto* b = engine::ComponentOf<AnimatedButton>(button)) {
      // The lambda captures this plain copy because a structured binding cannot be captured in
      // C++17.
      const auto action = click;
      b->AddListener([this, action] { (this->*action)(); });
    }
}

// The prices are shown again because the number of continues changes the cost. The targets left go
// into the analytics line in Start, so this call has to come before Start for them to appear
// there.
void UILosePopup::SetBoardActions(std::function<void()> onContinue, std::function<void()> onSkip,
                                  int continuesBought, std::string targetsLeft) {
  onContinue_ = std::move(onContinue);
  onSkip_ = std::move(onSkip);
  continuesBought_ = continuesBought;
  targetsLeft_ = std::move(targetsLeft);
  ShowPrices();
}

void UILosePopup::Start() {
  // Sets the level number used by the analytics lines and by replay and skip, so it comes before
  // the reports below.
  if (const PlayingLevel* playing = PlayingLevel::Find()) LevelName = playing->Number();
  UpdateCoinText();
  ShowPrices();
  if (ConfigGameManager* config = engine::Find<ConfigGameManager>()) ++config->m_iNumLevelPlayed;
  if (ConfigAdsManager* ads = engine::Find<ConfigAdsManager>()) ads->AnalyticLogEvent_LOSE(LevelName);
  const int opens = analytics_text::CountOpenGame();
  if (Analytics* a = engine::Find<Analytics>())
    a->Progression("fail", "LOSE_LEVEL_" + std::to_string(LevelName), targetsLeft_,
                   "OPEN_GAME_COUNT_" + std::to_string(opens));
}

void UILosePopup::OnEnable() {
  // The replay button stands alone while no rewarded video is ready, and beside the video button
  // when one is.
  const bool video = CheckVideoRewardAvailable();
  Show(btnReplayPos1, !video);
  Show(btnReplayPos2, video);
  Show(objTextVideoReward, video);
  Show(objBtnVideoReward, video);
  if (ConfigAdsManager* ads = ConfigAdsManager::WhenOnline()) ads->ShowBanner(true);
  // Coins may have changed while the popup was disabled.
  UpdateCoinText();
}

bool UILosePopup::CheckVideoRewardAvailable() const {
  const ConfigAdsManager* ads = engine::Find<ConfigAdsManager>();
  // Either network is enough; which one plays is decided at the press, in ShowRewardAds.
  return ads && (ads->CheckMain_RewardAvailable() || ads->CheckAlt_RewardAvailable());
}

void UILosePopup::ShowRewardAds() {
  ConfigAdsManager* ads = engine::Find<ConfigAdsManager>();
  // The press does not set leaving_ itself, because a skipped video must leave the other buttons
  // working.
  if (leaving_ || !ads) return;
  ButtonClickAudio();
  // The outcome can come after the popup has gone (the board continued another way).
  const engine::Ref<UILosePopup> self(this);
  auto ok = [self] {
    if (UILosePopup* popup = self.Get()) popup->ActionRevive_AfterClickAdsOK();
  };
  auto skip = [self] {
    if (UILosePopup* popup = self.Get()) popup->ActionRevive_AfterClickAdsSkip();
  };
  // The main network goes first, and the second is used only when the main one has no video ready.
  if (ads->CheckMain_RewardAvailable()) {
    engine::Log::Info("lose popup: continue by the main network's video");
    ads->ShowRewardVideoAds(ok, skip);
  } else {
    engine::Log::Info("lose popup: continue by the second network's video");
    ads->ShowAltVideoAds(ok, skip);
  }
}

void UILosePopup::ActionRevive_AfterClickAdsOK() {
  engine::Log::Info("lose popup: video watched, five more moves");
  // If the player left another way while the video ran, its reward no longer applies.
  if (leaving_) return;
  leaving_ = true;
  if (onContinue_) {
    Design(analytics_text::ReviveByVideo(LevelName, GameData::GetPlayerCoin()));
    // Called through a local copy, so the function stays alive even if the call replaces the
    // action or destroys the popup.
    auto action = onContinue_;
    action();
  } else if (auto* popup = Object().GetComponent<Popup>()) {
    popup->Close();
  }
}

void UILosePopup::ActionRevive_AfterClickAdsSkip() {
  // Skipped or failed: the popup stays, every way on still open.
  engine::Log::Info("lose popup: video skipped, no continue");
}

void UILosePopup::ShowPrices() {
  // Uses the same formula and count as KeepButtonClick, so the price shown is the price charged.
  SetText(keepCost, std::to_string(KeepPlayingCost(continuesBought_)));
  if (const ConfigGameManager* c = engine::Find<ConfigGameManager>())
    SetText(skipCost, std::to_string(c->skipLevelCost));
}

void UILosePopup::UpdateCoinText() {
  SetText(coinText, std::to_string(GameData::GetPlayerCoin()));
}

void UILosePopup::KeepButtonClick() {
  // Without a continue action from the board there is nothing to sell, and no coins are taken.
  if (leaving_ || !onContinue_) return;
  ButtonClickAudio();
  const int price = KeepPlayingCost(continuesBought_);
  const int coins = GameData::GetPlayerCoin();
  // With 30 coins and a price of 50 the free-coins offer follows and leaving_ stays false, so the
  // player can still pay later or choose another way. Having exactly 50 is enough.
  if (coins < price) {
    OfferFreeCoins(videoFreeCoinPopup, keepCost);
    return;
  }
  leaving_ = true;
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->CoinPayAudio();
  // Reports the balance from before the payment.
  Design(analytics_text::ReviveByCoins(LevelName, coins));
  // Saved before the action runs, so the board already finds the reduced balance.
  GameData::SavePlayerCoin(coins - price);
  auto action = onContinue_;
  action();
}

void UILosePopup::SkipButtonClick() {
  if (leaving_) return;
  ButtonClickAudio();
  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  const int price = config ? config->skipLevelCost : 0;
  const int coins = GameData::GetPlayerCoin();
  if (coins < price) {
    OfferFreeCoins(videoFreeCoinPopup, skipCost);
    return;
  }
  leaving_ = true;
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->CoinPayAudio();
  Design(analytics_text::SkipLevel(LevelName, coins));
  GameData::SavePlayerCoin(coins - price);
  // The board's skip action is optional and runs before the move to the map begins.
  if (onSkip_) onSkip_();
  SetAutoPopupAfter(LevelName);
  GoToMap();
}

void UILosePopup::ReplayButtonClick() {
  if (leaving_) return;
  leaving_ = true;
  ButtonClickAudio();
  // Replay also goes by way of the map, with the level number left in autoPopup beforehand;
  // neither board action is called.
  if (ConfigGameManager* config = engine::Find<ConfigGameManager>()) config->autoPopup = LevelName;
  GoToMap();
}

// Unlike replay and skip, this leaves no level number behind for the map. The advertisement is
// asked for only when WhenOnline gives a manager.
void UILosePopup::ExitButtonClick() {
  if (leaving_) return;
  leaving_ = true;
  if (ConfigAdsManager* ads = ConfigAdsManager::WhenOnline()) ads->ShowInterstitialAds(ShowAdsMenu::Lose);
  ButtonClickAudio();
  GoToMap();
}

void UILosePopup::GoToMap() {
  // The toMap object serves only as the holder of the transition.
  if (auto* transition = engine::ComponentOf<SceneTransition>(toMap)) transition->PerformTransition();
}
