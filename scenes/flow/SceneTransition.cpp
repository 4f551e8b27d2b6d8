#include "scenes/flow/SceneTransition.h"

#include "audio/AudioManager.h"
#include "config/ConfigGameManager.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "scenes/flow/Transition.h"

void SceneTransition::Configure(const nlohmann::json& settings) {
  engine::ReadSetting(settings, "scene", scene);
  engine::ReadSetting(settings, "duration", duration);
  engine::ReadSetting(settings, "color", color);
}

void SceneTransition::PerformTransition() {
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
  if (scene == "3.PlayScene")
    if (ConfigGameManager* config = engine::Find<ConfigGameManager>(); config && config->bIsDebugModel)
      scene = "3.PlayScene_Test";
  Transition::LoadLevel(scene, duration, color);
}
