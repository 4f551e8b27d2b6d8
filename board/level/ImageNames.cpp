/*
 * Turns tileset image names into layer values by comparing text. ImageBaseName comes first, since
 * the other functions compare whole names and would not recognise one that still has its folder or
 * extension. Piece names are tried as fixed words, then as numbered kinds, then as a colour with
 * an optional kind.
 */
#include "board/level/ImageNames.h"

#include <charconv>

#include "board/level/ItemTypes.h"

std::string ImageBaseName(std::string_view imagePath) {
  if (const auto slash = imagePath.rfind('/'); slash != std::string_view::npos)
    imagePath.remove_prefix(slash + 1);
  // Without a dot, find returns npos and substr keeps the whole name.
  return std::string(imagePath.substr(0, imagePath.find('.')));
}

// "none_tile" and an unknown name give the same result, so a caller cannot tell an intended gap
// from a misspelling.
TILE_TYPE TileTypeOfImage(std::string_view name) {
  if (name == "none_tile") return TILE_TYPE::NONE;
  if (name == "pass_through_tile") return TILE_TYPE::PASS_THROUGH;
  if (name == "light_tile") return TILE_TYPE::LIGHT_TILE;
  if (name == "dark_tile") return TILE_TYPE::DARD_TILE;
  return TILE_TYPE::NONE;
}

WAFFLE_TYPE WaffleTypeOfImage(std::string_view name) {
  if (name == "waffle_1") return WAFFLE_TYPE::WAFFLE_1;
  if (name == "waffle_2") return WAFFLE_TYPE::WAFFLE_2;
  if (name == "waffle_3") return WAFFLE_TYPE::WAFFLE_3;
  return WAFFLE_TYPE::NONE;
}

CAGE_TYPE CageTypeOfImage(std::string_view name) {
  return name == "cage_1" ? CAGE_TYPE::CAGE_1 : CAGE_TYPE::NONE;
}

ITEM_TYPE ItemTypeOfImage(std::string_view name) {
  // These names must be matched before the colour split, which would read "random" as an unknown
  // colour and give NONE.
  if (name == "random_item") return ITEM_TYPE::COOKIE_RAMDOM;
  if (name == "rainbow") return ITEM_TYPE::COOKIE_RAINBOW;
  if (name == "marshmallow") return ITEM_TYPE::MARSHMALLOW;
  if (name == "generic_gingerbread") return ITEM_TYPE::GINGERBREAD_RANDOM;
  if (name == "generic_rock_candy") return ITEM_TYPE::ROCK_CANDY_RANDOM;

  // "<n>" after a prefix, for n in [1, last].
  auto numbered = [&](std::string_view prefix, int last) -> int {
    if (name.substr(0, prefix.size()) != prefix) return 0;
    const auto rest = name.substr(prefix.size());
    // Allowing only digits without a leading zero leaves one spelling per number: "chocolate_03"
    // is refused.
    if (rest.empty() || rest.front() == '0' || rest.find_first_not_of("0123456789") != std::string_view::npos)
      return 0;
    int n = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n, 10);
    // A number too large for int sets ec and gives 0, as does "chocolate_7", which parses but
    // exceeds its limit.
    return ec == std::errc{} && end == rest.data() + rest.size() && n >= 1 && n <= last ? n : 0;
  };
  if (const int n = numbered("chocolate_", 6)) return ChocolateOfLayers(n);
  if (const int n = numbered("collectible_", 20)) return CollectibleOf(n);

  // "<colour>" or "<colour>_<kind>".
  const auto underscore = name.find('_');
  // Without an underscore the length is npos, so the whole name is tried as a colour.
  const int k = ColorFromName(name.substr(0, underscore));
  if (k == 0) return ITEM_TYPE::NONE;
  const ITEM_TYPE cookie = CookieOfColor(k);
  if (underscore == std::string_view::npos) return cookie;
  // Everything after the first underscore is the kind: "blue_bomb_breaker" has colour 1, cookie 3,
  // and becomes 6, COOKIE_1_BOMB_BREAKER.
  const auto kind = name.substr(underscore + 1);
  if (kind == "column_breaker") return GetColumnBreaker(cookie);
  if (kind == "row_breaker") return GetRowBreaker(cookie);
  if (kind == "bomb_breaker") return GetBombBreaker(cookie);
  if (kind == "x_breaker") return GetXBreaker(cookie);
  if (kind == "gingerbread") return GingerbreadOfColor(k);
  if (kind == "rock_candy") return RockCandyOfColor(k);
  return ITEM_TYPE::NONE;
}
