#include "scenes/flow/Transition.h"

#include "engine/core/World.h"
#include "engine/platform/Preferences.h"

// First form: the scene changes at the end of the frame, without the fade (the fade runner
// replaces this).
void Transition::LoadLevel(const std::string& level, float, engine::Color) {
  std::string target = level;
  if (target == "2.MapScene") target = engine::Preferences::GetString("LAST-WORLD", "2.MapScene_World1");
  engine::World::Current().Scenes().Load(target);
}

bool Transition::Running() {
  return false;
}

void Transition::Awake() {}
