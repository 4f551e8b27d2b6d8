/*
 * Runs the pause popup from its buttons, with two ways out. Closing returns the board to play,
 * while map and replay both go through Leave and its scene transition. bIsClickButtonQuitReplay
 * separates the two: once set, further button actions are ignored and OnDisable leaves the banner
 * alone.
 */
#include "scenes/UISettingsPopup.h"

#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "board/Board.h"
#include "board/level/PlayingLevel.h"
#include "config/ConfigGameManager.h"
#include "economy/ads/ConfigAdsManager.h"
#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "scenes/MapButtons.h"
#include "scenes/flow/SceneTransition.h"

void UISettingsPopup::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
}

void UISettingsPopup::Awake() {
  for (const char* key : {"musicButton", "soundButton"})
    ListenToAudioSwitch(paths_.Find(Object(), key).Get());
  auto bind = [&](const std::string& key, engine::ObjectHandle& h) { paths_.Bind(Object(), key, h); };
  bind("toMap", toMap);
  bind("mapButton", mapButton);
  bind("replayButton", replayButton);
  bind("closeButton", closeButton);
  bind("levelText", levelText);
  ListenToButton(mapButton, [this] { GoToMap(); });
  ListenToButton(replayButton, [this] { Replay(); });
  ListenToButton(closeButton, [this] { CloseButtonClick(); });
}

void UISettingsPopup::OnEnable() {
  // Read again at each opening, so the label and a later replay use the level now being played.
  // With no playing level the last number stays, 0 at first.
  if (const PlayingLevel* playing = PlayingLevel::Find()) LevelName = playing->Number();
  if (auto* text = engine::ComponentOf<engine::Text>(levelText))
    text->text = "Level " + std::to_string(LevelName);
  if (ConfigAdsManager* ads = ConfigAdsManager::WhenOnline()) ads->ShowBanner(false);
}

void UISettingsPopup::OnDisable() {
  // Back to the board: the banner returns. Leaving the level leaves it to the next scene.
  if (bIsClickButtonQuitReplay) return;
  if (ConfigAdsManager* ads = ConfigAdsManager::WhenOnline()) ads->ShowBanner(true);
}

void UISettingsPopup::ButtonClickAudio() {
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
}

void UISettingsPopup::Leave() {
  if (bIsClickButtonQuitReplay) return;  // one exit: a second press starts no second fade
  // Set before the ad and the transition start, so a press or an OnDisable that comes during them
  // already finds the exit taken.
  bIsClickButtonQuitReplay = true;
  if (ConfigAdsManager* ads = ConfigAdsManager::WhenOnline()) ads->ShowInterstitialAds(ShowAdsMenu::Pause);
  ButtonClickAudio();
  if (auto* transition = engine::ComponentOf<SceneTransition>(toMap)) transition->PerformTransition();
}

void UISettingsPopup::GoToMap() {
  Leave();
}

void UISettingsPopup::Replay() {
  // Leave has the same test, but it would come too late: a replay press after the map button would
  // already have written autoPopup.
  if (bIsClickButtonQuitReplay) return;
  // This number is all that sets replay apart from going to the map.
  if (ConfigGameManager* config = engine::Find<ConfigGameManager>()) config->autoPopup = LevelName;
  Leave();
}

void UISettingsPopup::CloseButtonClick() {
  if (bIsClickButtonQuitReplay) return;
  ButtonClickAudio();
  // Ends the OPENING_POPUP state that PausePopupOpener set. Until then the opener refuses to open
  // another popup, because it requires WAITING_USER_SWAP.
  if (Board* board = GetWorld().FindComponent<Board>()) board->SetState(GAME_STATE::WAITING_USER_SWAP);
  ClosePopupObject(&Object());
}
