#pragma once
// What a piece type is and what it turns into. These look at the type alone; the Item component
// answers the same questions for its own type, and adds what needs the cell (a cage stops a move).
#include <string_view>

#include "board/level/BoardTypes.h"
#include "engine/core/Math.h"

// The predicates are inline: the board asks them of every cell many times a frame.
namespace item_types {
constexpr int V(ITEM_TYPE type) {
  return static_cast<int>(type);
}
constexpr bool Between(ITEM_TYPE type, ITEM_TYPE first, ITEM_TYPE last) {
  return V(type) >= V(first) && V(type) <= V(last);
}
// Place of a type within its colour's group of four (0 cookie, 1 column, 2 row, 3 bomb), or -1
// outside the interleaved cookie families.
constexpr int SlotInColor(ITEM_TYPE type) {
  return Between(type, ITEM_TYPE::COOKIE_1, ITEM_TYPE::COOKIE_6_BOMB_BREAKER)
             ? (V(type) - V(ITEM_TYPE::COOKIE_1)) % 4
             : -1;
}
}  // namespace item_types

// Plain cookies COOKIE_1..COOKIE_6 only (breakers are not cookies here).
constexpr bool IsCookie(ITEM_TYPE type) {
  return item_types::SlotInColor(type) == 0;
}
constexpr bool IsCollectible(ITEM_TYPE type) {
  return item_types::Between(type, ITEM_TYPE::COLLECTIBLE_1, ITEM_TYPE::COLLECTIBLE_20);
}
// The coloured kinds, not their random placeholders.
constexpr bool IsGingerbread(ITEM_TYPE type) {
  return item_types::Between(type, ITEM_TYPE::GINGERBREAD_1, ITEM_TYPE::GINGERBREAD_6);
}
constexpr bool IsMarshmallow(ITEM_TYPE type) {
  return type == ITEM_TYPE::MARSHMALLOW;
}
constexpr bool IsChocolate(ITEM_TYPE type) {
  return item_types::Between(type, ITEM_TYPE::CHOCOLATE_1_LAYER, ITEM_TYPE::CHOCOLATE_6_LAYER);
}
constexpr bool IsRockCandy(ITEM_TYPE type) {
  return item_types::Between(type, ITEM_TYPE::ROCK_CANDY_1, ITEM_TYPE::ROCK_CANDY_6);
}
constexpr bool IsColumnBreaker(ITEM_TYPE type) {
  return item_types::SlotInColor(type) == 1;
}
constexpr bool IsRowBreaker(ITEM_TYPE type) {
  return item_types::SlotInColor(type) == 2;
}
constexpr bool IsBombBreaker(ITEM_TYPE type) {
  return item_types::SlotInColor(type) == 3;
}
constexpr bool IsXBreaker(ITEM_TYPE type) {
  return item_types::Between(type, ITEM_TYPE::COOKIE_1_X_BREAKER, ITEM_TYPE::COOKIE_6_X_BREAKER);
}
// Column, row, bomb or X breaker; the rainbow does not count.
constexpr bool IsBreaker(ITEM_TYPE type) {
  return item_types::SlotInColor(type) > 0 || IsXBreaker(type);
}
// Everything but collectibles, which leave the board only when collected or forced out.
constexpr bool Destroyable(ITEM_TYPE type) {
  return !IsCollectible(type);
}
// Whether a piece of this type can be part of a line (gingerbread matches by its colour).
constexpr bool Matchable(ITEM_TYPE type) {
  return type != ITEM_TYPE::COOKIE_RAINBOW && !IsMarshmallow(type) && !IsChocolate(type) &&
         !IsRockCandy(type) && !IsCollectible(type);
}
// Chocolate and rock candy never move; whether a cage holds the piece is the cell's business.
constexpr bool MovableType(ITEM_TYPE type) {
  return !IsChocolate(type) && !IsRockCandy(type);
}
// A swap of these two stands without forming a line: a rainbow with a plain cookie, a breaker or
// another rainbow, or two breakers. The possible-move search counts such pairs only.
bool IsSpecialSwap(ITEM_TYPE a, ITEM_TYPE b);

// Conversions within one colour. Each gives NONE for a type outside the cookie, breaker and X-breaker
// families (gingerbread, chocolate, marshmallow, rock candy, collectibles, rainbow, placeholders).
ITEM_TYPE GetCookie(ITEM_TYPE check);
ITEM_TYPE GetColumnBreaker(ITEM_TYPE check);
ITEM_TYPE GetRowBreaker(ITEM_TYPE check);
ITEM_TYPE GetBombBreaker(ITEM_TYPE check);
ITEM_TYPE GetXBreaker(ITEM_TYPE check);
// The breaker a swap of four makes: a row breaker for a mostly horizontal swap, else a column
// breaker (a diagonal tie goes to the column).
ITEM_TYPE GetColRowBreaker(ITEM_TYPE check, engine::Vec3 direction);

// The colour code a piece of this type carries: 1..6 for the coloured families, the number 1..20
// of a collectible, 0 for colourless pieces and placeholders.
int ColorOf(ITEM_TYPE type);

// Typed pieces of one colour k = 1..6 (NONE for any other k), and chocolate of 1..6 layers and
// collectible 1..20 (NONE outside those).
ITEM_TYPE CookieOfColor(int color);
ITEM_TYPE GingerbreadOfColor(int color);
ITEM_TYPE RockCandyOfColor(int color);
ITEM_TYPE ChocolateOfLayers(int layers);
ITEM_TYPE CollectibleOf(int number);

// "blue", "green", "orange", "purple", "red", "yellow" for codes 1..6, "" otherwise; and back
// (0 for a word that is not a colour).
inline constexpr int kColorCount = 6;
std::string_view ColorName(int color);
int ColorFromName(std::string_view name);
