#include "ui/UILosePopup.h"

#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "board/level/PlayingLevel.h"
#include "config/ConfigGameManager.h"
#include "engine/core/GameObject.h"
#include "scenes/flow/SceneTransition.h"
#include "ui/AnimatedButton.h"

namespace {

void ButtonClickAudio() {
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
}

}  // namespace

void UILosePopup::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
}

void UILosePopup::Awake() {
  paths_.Bind(Object(), "toMap", toMap);
  paths_.Bind(Object(), "replayButton", replayButton);
  paths_.Bind(Object(), "exitButton", exitButton);
  if (auto* b = engine::ComponentOf<AnimatedButton>(replayButton))
    b->AddListener([this] { ReplayButtonClick(); });
  if (auto* b = engine::ComponentOf<AnimatedButton>(exitButton))
    b->AddListener([this] { ExitButtonClick(); });
}

void UILosePopup::Start() {
  if (const PlayingLevel* playing = PlayingLevel::Find()) LevelName = playing->Number();
}

void UILosePopup::ReplayButtonClick() {
  if (leaving_) return;
  ButtonClickAudio();
  if (ConfigGameManager* config = engine::Find<ConfigGameManager>()) config->autoPopup = LevelName;
  GoToMap();
}

void UILosePopup::ExitButtonClick() {
  if (leaving_) return;
  // The interstitial advert of a loss comes with the advert service.
  ButtonClickAudio();
  GoToMap();
}

void UILosePopup::GoToMap() {
  leaving_ = true;
  if (auto* transition = engine::ComponentOf<SceneTransition>(toMap)) transition->PerformTransition();
}
