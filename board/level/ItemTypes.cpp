/*
 * Converts between piece types, colours and colour names by arithmetic on the ITEM_TYPE numbers.
 * The breaker conversions reduce their input to a colour and rebuild the wanted member from it, so
 * they accept a breaker as readily as a cookie. No state is kept, but the results depend on the
 * enum's layout: groups of four for the cookies, and one consecutive run for each other family.
 */
#include "board/level/ItemTypes.h"

#include <array>
#include <cmath>

namespace {

constexpr int V(ITEM_TYPE type) {
  return static_cast<int>(type);
}
// Does no range check, so callers limit the number first.
constexpr ITEM_TYPE T(int value) {
  return static_cast<ITEM_TYPE>(value);
}

constexpr int kFirstCookie = V(ITEM_TYPE::COOKIE_1);                    // 3
constexpr int kLastCookieFamily = V(ITEM_TYPE::COOKIE_6_BOMB_BREAKER);  // 26
constexpr int kFirstX = V(ITEM_TYPE::COOKIE_1_X_BREAKER);               // 48
constexpr int kLastX = V(ITEM_TYPE::COOKIE_6_X_BREAKER);                // 53

// Colour 1..6 of a type in the cookie, breaker or X-breaker families; 0 otherwise.
constexpr int CookieFamilyColor(int v) {
  // COOKIE_3_ROW_BREAKER is 13: (13 - 3) / 4 + 1 = 3.
  if (v >= kFirstCookie && v <= kLastCookieFamily) return (v - kFirstCookie) / 4 + 1;
  if (v >= kFirstX && v <= kLastX) return v - kFirstX + 1;
  return 0;
}

// Member `slot` (0..3) of colour k's group of four, or NONE when the type has no cookie colour.
ITEM_TYPE InColorGroup(ITEM_TYPE check, int slot) {
  // For colour 3 and slot 1 this gives 3 + 8 + 1 = 12, COOKIE_3_COLUMN_BREAKER.
  const int k = CookieFamilyColor(V(check));
  return k == 0 ? ITEM_TYPE::NONE : T(kFirstCookie + 4 * (k - 1) + slot);
}

// The index is the colour minus 1. Reordering the words would change which pieces the level images
// stand for.
constexpr std::array<std::string_view, kColorCount> kColorNames{"blue",   "green", "orange",
                                                                "purple", "red",   "yellow"};

}  // namespace

bool IsSpecialSwap(ITEM_TYPE a, ITEM_TYPE b) {
  // Checks one order only, so it is called both ways round to make the result symmetric.
  auto rainbowPair = [](ITEM_TYPE r, ITEM_TYPE o) {
    return r == ITEM_TYPE::COOKIE_RAINBOW && (IsCookie(o) || IsBreaker(o) || o == ITEM_TYPE::COOKIE_RAINBOW);
  };
  return rainbowPair(a, b) || rainbowPair(b, a) || (IsBreaker(a) && IsBreaker(b));
}

ITEM_TYPE GetCookie(ITEM_TYPE check) {
  return InColorGroup(check, 0);
}
ITEM_TYPE GetColumnBreaker(ITEM_TYPE check) {
  return InColorGroup(check, 1);
}
ITEM_TYPE GetRowBreaker(ITEM_TYPE check) {
  return InColorGroup(check, 2);
}
ITEM_TYPE GetBombBreaker(ITEM_TYPE check) {
  return InColorGroup(check, 3);
}
// X breakers form their own run, one per colour: COOKIE_2_BOMB_BREAKER has colour 2 and gives 48 +
// 2 - 1 = 49.
ITEM_TYPE GetXBreaker(ITEM_TYPE check) {
  const int k = CookieFamilyColor(V(check));
  return k == 0 ? ITEM_TYPE::NONE : T(kFirstX + k - 1);
}

ITEM_TYPE GetColRowBreaker(ITEM_TYPE check, engine::Vec3 direction) {
  return std::fabs(direction.x) > std::fabs(direction.y) ? GetRowBreaker(check) : GetColumnBreaker(check);
}

// Equal codes do not mean equal families: COOKIE_3 and COLLECTIBLE_3 both give 3. Chocolate gives
// 0, not its layer count.
int ColorOf(ITEM_TYPE type) {
  const int v = V(type);
  if (const int k = CookieFamilyColor(v)) return k;
  if (IsGingerbread(type)) return v - V(ITEM_TYPE::GINGERBREAD_1) + 1;
  if (IsRockCandy(type)) return v - V(ITEM_TYPE::ROCK_CANDY_1) + 1;
  if (IsCollectible(type)) return v - V(ITEM_TYPE::COLLECTIBLE_1) + 1;
  return 0;
}

ITEM_TYPE CookieOfColor(int color) {
  return color >= 1 && color <= kColorCount ? T(kFirstCookie + 4 * (color - 1)) : ITEM_TYPE::NONE;
}
ITEM_TYPE GingerbreadOfColor(int color) {
  return color >= 1 && color <= kColorCount ? T(V(ITEM_TYPE::GINGERBREAD_1) + color - 1) : ITEM_TYPE::NONE;
}
ITEM_TYPE RockCandyOfColor(int color) {
  return color >= 1 && color <= kColorCount ? T(V(ITEM_TYPE::ROCK_CANDY_1) + color - 1) : ITEM_TYPE::NONE;
}
// The 6 here is the number of chocolate types and only happens to equal kColorCount.
ITEM_TYPE ChocolateOfLayers(int layers) {
  return layers >= 1 && layers <= 6 ? T(V(ITEM_TYPE::CHOCOLATE_1_LAYER) + layers - 1) : ITEM_TYPE::NONE;
}
// The limit has to agree with IsCollectible and with the 20 in ItemTypeOfImage.
ITEM_TYPE CollectibleOf(int number) {
  return number >= 1 && number <= 20 ? T(V(ITEM_TYPE::COLLECTIBLE_1) + number - 1) : ITEM_TYPE::NONE;
}

std::string_view ColorName(int color) {
  return color >= 1 && color <= kColorCount ? kColorNames[static_cast<std::size_t>(color - 1)]
                                            : std::string_view{};
}

// Counting from 1 leaves 0 free for "no colour", which CookieOfColor turns into NONE.
int ColorFromName(std::string_view name) {
  for (int k = 1; k <= kColorCount; ++k)
    if (kColorNames[static_cast<std::size_t>(k - 1)] == name) return k;
  return 0;
}
