#include "ui/UILosePopup.h"

#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "board/level/PlayingLevel.h"
#include "config/ConfigGameManager.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Graphic.h"
#include "scenes/flow/SceneTransition.h"
#include "ui/AnimatedButton.h"
#include "ui/LevelEndRules.h"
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

}  // namespace

int UILosePopup::KeepPlayingCost(int bought) {
  const ConfigGameManager* c = engine::Find<ConfigGameManager>();
  if (!c) return 0;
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
  const std::pair<engine::ObjectHandle, void (UILosePopup::*)()> buttons[] = {
      {keepButton, &UILosePopup::KeepButtonClick},
      {skipButton, &UILosePopup::SkipButtonClick},
      {replayButton, &UILosePopup::ReplayButtonClick},
      {replayButton2, &UILosePopup::ReplayButtonClick},
      {exitButton, &UILosePopup::ExitButtonClick}};
  for (const auto& [button, click] : buttons)
    if (auto* b = engine::ComponentOf<AnimatedButton>(button)) {
      const auto action = click;
      b->AddListener([this, action] { (this->*action)(); });
    }
}

void UILosePopup::SetBoardActions(std::function<void()> onContinue, std::function<void()> onSkip,
                                  int continuesBought) {
  onContinue_ = std::move(onContinue);
  onSkip_ = std::move(onSkip);
  continuesBought_ = continuesBought;
  ShowPrices();
}

void UILosePopup::Start() {
  if (const PlayingLevel* playing = PlayingLevel::Find()) LevelName = playing->Number();
  UpdateCoinText();
  ShowPrices();
  if (ConfigGameManager* config = engine::Find<ConfigGameManager>()) ++config->m_iNumLevelPlayed;
  const int opens = RaiseOpenGameCount();
  // The analytics and advert services come later; the loss goes to the log meanwhile.
  engine::Log::Info("LOSE_LEVEL_" + std::to_string(LevelName) + " OPEN_GAME_COUNT_" + std::to_string(opens));
}

void UILosePopup::OnEnable() {
  // The replay button stands alone while no rewarded video is ready, and beside the video button
  // when one is.
  const bool video = CheckVideoRewardAvailable();
  Show(btnReplayPos1, !video);
  Show(btnReplayPos2, video);
  Show(objTextVideoReward, video);
  Show(objBtnVideoReward, video);
  UpdateCoinText();
}

bool UILosePopup::CheckVideoRewardAvailable() const {
  return false;
}

void UILosePopup::ShowPrices() {
  SetText(keepCost, std::to_string(KeepPlayingCost(continuesBought_)));
  if (const ConfigGameManager* c = engine::Find<ConfigGameManager>())
    SetText(skipCost, std::to_string(c->skipLevelCost));
}

void UILosePopup::UpdateCoinText() {
  SetText(coinText, std::to_string(GameData::GetPlayerCoin()));
}

void UILosePopup::NotEnoughCoins(engine::ObjectHandle price) {
  if (auto* opener = engine::ComponentOf<PopupOpener>(videoFreeCoinPopup);
      opener && !opener->popupPrefab.empty()) {
    opener->OpenPopup();
    return;
  }
  // No free-coins offer in this build: the price the player cannot pay shakes instead.
  if (engine::GameObject* o = price.Get())
    GetWorld().Tweens().PunchScale(o, {0.35f, 0.35f, 0}, {.name = "NotEnough", .time = 0.4f});
}

void UILosePopup::KeepButtonClick() {
  if (leaving_ || !onContinue_) return;
  ButtonClickAudio();
  const int price = KeepPlayingCost(continuesBought_);
  const int coins = GameData::GetPlayerCoin();
  if (coins < price) {
    NotEnoughCoins(keepCost);
    return;
  }
  leaving_ = true;
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->CoinPayAudio();
  const std::string key = "REVIVE_LEVEL_" + std::to_string(LevelName);
  const int n = engine::Preferences::GetInt(key, 1);
  engine::Log::Info("REVIVE_BY25COIN:Level_" + std::to_string(LevelName) + ":CurCoin_" +
                    std::to_string(coins) + ":CountTime_" + std::to_string(n));
  engine::Preferences::SetInt(key, n + 1);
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
    NotEnoughCoins(skipCost);
    return;
  }
  leaving_ = true;
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->CoinPayAudio();
  engine::Log::Info("REVIVE_BYSKIP1000:Level_" + std::to_string(LevelName) + ":CurCoin_" +
                    std::to_string(coins));
  GameData::SavePlayerCoin(coins - price);
  if (onSkip_) onSkip_();
  SetAutoPopupAfter(LevelName);
  GoToMap();
}

void UILosePopup::ReplayButtonClick() {
  if (leaving_) return;
  leaving_ = true;
  ButtonClickAudio();
  if (ConfigGameManager* config = engine::Find<ConfigGameManager>()) config->autoPopup = LevelName;
  GoToMap();
}

void UILosePopup::ExitButtonClick() {
  if (leaving_) return;
  leaving_ = true;
  // The interstitial advert of a loss comes with the advert service.
  ButtonClickAudio();
  GoToMap();
}

void UILosePopup::GoToMap() {
  if (auto* transition = engine::ComponentOf<SceneTransition>(toMap)) transition->PerformTransition();
}
