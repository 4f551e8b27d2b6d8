#pragma once
#include <optional>
#include <string_view>

// The six worlds of the map and the rules every map screen computes a world's levels by.

enum class eWorldSelect { WORLD_1 = 0, WORLD_2 = 1, WORLD_3 = 2, WORLD_4 = 3, WORLD_5 = 4, WORLD_6 = 5 };

enum class MAP_LEVEL_STATUS { LOCKED = 0, CURRENT = 1, OPENED = 2 };

namespace MapWorlds {

inline constexpr int LEVELS_PER_WORLD = 500;
inline constexpr int WORLD_COUNT = 6;
// The level the map centres on and where the player's avatar stands (int).
inline constexpr std::string_view LAST_CLICK_LEVEL = "LAST-CLICK-LEVEL";
// The scene name of the world the "2.MapScene" alias loads (string).
inline constexpr std::string_view LAST_WORLD = "LAST-WORLD";

int Index(eWorldSelect world);
eWorldSelect FromIndex(int index);  // brought into 0..5
std::string_view SceneName(eWorldSelect world);
// The world whose scene carries this name, or nothing.
std::optional<eWorldSelect> WorldOfScene(std::string_view sceneName);
// The world shown by the loaded scene; world 1 when the scene is not a world map.
eWorldSelect ShownWorld();
int FirstLevel(eWorldSelect world);
int LastLevel(eWorldSelect world);
// A world opens when the active level is above the last level of the world before it.
bool IsUnlocked(eWorldSelect world, int activeLevel);
// The child number of a level's button in its world's level container (1..500).
int ButtonIndex(int level);
// The level of button `child` (1..500) in `world`.
int LevelOfButton(int child, eWorldSelect world);
// The active level as far as `world` shows it: above the world's last level it is that last
// level, and 0 counts as 1.
int LimitToWorld(int activeLevel, eWorldSelect world);

// The per-world extent of the map: how far the path camera travels (world units) while the scroll
// content travels its canvas limit (canvas units).
float CameraLimit(eWorldSelect world);
float CanvasLimit(eWorldSelect world);

}  // namespace MapWorlds
