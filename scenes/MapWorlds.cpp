/*
 * Reduces a world to its place from 0 to 5 and derives the scene name, level range, unlocking and
 * travel limits from it. Index clamps that place, so the tables are read within their bounds even
 * for a value outside the enum. Places count from 0 and levels from 1, which is where the added
 * and subtracted ones come from.
 */
#include "scenes/MapWorlds.h"

#include <algorithm>

#include "config/ConfigGameManager.h"
#include "engine/core/World.h"

namespace MapWorlds {

namespace {

constexpr std::string_view kScenes[WORLD_COUNT] = {ConfigGameManager::WORLD_1, ConfigGameManager::WORLD_2,
                                                   ConfigGameManager::WORLD_3, ConfigGameManager::WORLD_4,
                                                   ConfigGameManager::WORLD_5, ConfigGameManager::WORLD_6};
// The scenes' content is laid out to these: the camera's travel over the world's background
// matches the scroll content's travel over the path.
constexpr float kCameraLimit[WORLD_COUNT] = {660, 453, 528.3f, 670, 670, 670};
constexpr float kCanvasLimit[WORLD_COUNT] = {52700, 36350, 42354, 53703, 53703, 53703};

}  // namespace

int Index(eWorldSelect world) {
  return std::clamp(static_cast<int>(world), 0, WORLD_COUNT - 1);
}

eWorldSelect FromIndex(int index) {
  return static_cast<eWorldSelect>(std::clamp(index, 0, WORLD_COUNT - 1));
}

std::string_view SceneName(eWorldSelect world) {
  return kScenes[Index(world)];
}

std::optional<eWorldSelect> WorldOfScene(std::string_view sceneName) {
  for (int k = 0; k < WORLD_COUNT; ++k)
    if (kScenes[k] == sceneName) return FromIndex(k);
  return std::nullopt;
}

eWorldSelect ShownWorld() {
  engine::World* w = engine::World::CurrentOrNull();
  if (!w) return eWorldSelect::WORLD_1;
  return WorldOfScene(w->Scenes().ActiveScene()).value_or(eWorldSelect::WORLD_1);
}

int FirstLevel(eWorldSelect world) {
  // World 3 has place 2, so it starts at 2 * 500 + 1 = 1001 and LastLevel ends it at 1500.
  return Index(world) * LEVELS_PER_WORLD + 1;
}

int LastLevel(eWorldSelect world) {
  return (Index(world) + 1) * LEVELS_PER_WORLD;
}

bool IsUnlocked(eWorldSelect world, int activeLevel) {
  // World 1 is named apart because an active level of 0 would fail 0 > 0; world 2 opens at level
  // 501.
  return world == eWorldSelect::WORLD_1 || activeLevel > LEVELS_PER_WORLD * Index(world);
}

int ButtonIndex(int level) {
  if (level < 1) level = 1;
  // Taking one off before the remainder keeps level 500 on button 500 instead of 0, and puts level
  // 1001 on button 1.
  return ((level - 1) % LEVELS_PER_WORLD) + 1;
}

int LevelOfButton(int child, eWorldSelect world) {
  return child + LEVELS_PER_WORLD * Index(world);
}

int LimitToWorld(int activeLevel, eWorldSelect world) {
  if (activeLevel <= 0) activeLevel = 1;
  // Only the top is limited: level 1200 becomes 500 in world 1, but level 20 stays 20 in world 3.
  return std::min(activeLevel, LastLevel(world));
}

float CameraLimit(eWorldSelect world) {
  return kCameraLimit[Index(world)];
}

float CanvasLimit(eWorldSelect world) {
  return kCanvasLimit[Index(world)];
}

}  // namespace MapWorlds
