/*
 * Hides the button while its target world is locked, and otherwise turns one press into two stored
 * preferences followed by a scene transition. The world is stored first because the level stored
 * after it is limited to that world.
 */
#include "scenes/SwitchWorldController.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/platform/Preferences.h"
#include "scenes/MapButtons.h"
#include "scenes/flow/SceneTransition.h"

namespace {

// A world given as 1..6 (as the buttons' names count them).
void ReadWorld(const nlohmann::json& s, const char* key, eWorldSelect& out) {
  int world = 0;
  // A missing number or one outside 1 to 6 leaves the field at its default.
  if (engine::ReadSetting(s, key, world) && world >= 1 && world <= MapWorlds::WORLD_COUNT)
    out = MapWorlds::FromIndex(world - 1);
}

}  // namespace

void SwitchWorldController::Configure(const nlohmann::json& s) {
  ReadWorld(s, "pEFromWorld", pEFromWorld);
  ReadWorld(s, "pEToWorld", pEToWorld);
}

void SwitchWorldController::Start() {
  if (!MapWorlds::IsUnlocked(pEToWorld, GameData::GetLevelActive())) {
    Object().SetActive(false);
    return;
  }
  ListenToButton(&Object(), [this] { OnClickBtnSwitchWorld(); });
}

void SwitchWorldController::OnClickBtnSwitchWorld() {
  // Nothing here clears the flag, so a button acts on its first press only.
  if (switching_) return;
  switching_ = true;
  // Only a step between neighbouring worlds is stored; from world 1 to world 3 the difference is 2
  // and the earlier choice stays.
  if (std::abs(MapWorlds::Index(pEToWorld) - MapWorlds::Index(pEFromWorld)) == 1)
    engine::Preferences::SetString(MapWorlds::LAST_WORLD, MapWorlds::SceneName(pEToWorld));
  // Read back instead of taking pEToWorld, so that the level fits the stored world even when
  // nothing was written above.
  const std::string shown =
      engine::Preferences::GetString(MapWorlds::LAST_WORLD, MapWorlds::SceneName(eWorldSelect::WORLD_1));
  const eWorldSelect world = MapWorlds::WorldOfScene(shown).value_or(eWorldSelect::WORLD_1);
  engine::Preferences::SetInt(MapWorlds::LAST_CLICK_LEVEL,
                              MapWorlds::LimitToWorld(GameData::GetLevelActive(), world));
  if (auto* transition = Object().GetComponent<SceneTransition>()) transition->PerformTransition();
}
