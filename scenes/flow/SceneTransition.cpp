/*
 * Handles the buttons that change scene and the taps of the developer screen. PerformTransition
 * goes through the Transition fade, while ClickInside loads its scene directly.
 */
#include "scenes/flow/SceneTransition.h"

#include "audio/AudioManager.h"
#include "config/ConfigGameManager.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "scenes/flow/Transition.h"

void SceneTransition::Configure(const nlohmann::json& settings) {
  engine::ReadSetting(settings, "scene", scene);
  engine::ReadSetting(settings, "duration", duration);
  engine::ReadSetting(settings, "color", color);
}

void SceneTransition::PerformTransition() {
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
  // The switch to the test scene overwrites the field, so this object keeps that target for later
  // presses.
  if (scene == "3.PlayScene")
    if (ConfigGameManager* config = engine::Find<ConfigGameManager>(); config && config->bIsDebugModel)
      scene = "3.PlayScene_Test";
  Transition::LoadLevel(scene, duration, color);
}

void SceneTransition::ClickInside() {
  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  if (!config) return;
  // The count must exceed the threshold: with 5, the sixth tap opens the screen. Without a
  // configuration no tap is counted.
  if (++iCount <= config->iInfoTapThreshold) return;
  iCount = 0;
  GetWorld().Scenes().Load("4.Info");
}

void SceneTransition::ClickOutSide() {
  iCount = 0;
}

void SceneTransition::ClickResetAll() {
  engine::Preferences::DeleteAll();
}
