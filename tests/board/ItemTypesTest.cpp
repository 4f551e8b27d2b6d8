/*
 * Pins the numbering of ITEM_TYPE and the functions that sort, convert and name its values. The
 * first test walks the whole range and compares the predicates with numeric ranges written out
 * here, so moving an enum value shows up as a failure. The others check chosen inputs: conversions
 * between breaker kinds, the breaker picked from a swap direction, colour codes, and the way back
 * from a number to a type. The tests share no state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/level/ItemTypes.h"

namespace {

ITEM_TYPE T(int v) {
  return static_cast<ITEM_TYPE>(v);
}
bool In(int v, int first, int last) {
  return v >= first && v <= last;
}

// Each predicate against the value ranges the families are defined by, over every type.
TEST(ItemTypes, PredicatesCoverExactlyTheirFamilies) {
  // The 24 values 3..26 come in groups of four: cookie, column, row and bomb breaker. Value 10
  // gives (10 - 3) % 4 = 3, a bomb breaker. The range test comes first, so values below 3 never
  // count, whatever their remainder.
  auto cookieSlot = [](int v, int slot) { return In(v, 3, 26) && (v - 3) % 4 == slot; };
  for (int v = 0; v < kItemTypeCount; ++v) {
    SCOPED_TRACE(std::string(ItemTypeName(T(v))));
    const ITEM_TYPE t = T(v);
    EXPECT_EQ(IsCookie(t), cookieSlot(v, 0));
    EXPECT_EQ(IsColumnBreaker(t), cookieSlot(v, 1));
    EXPECT_EQ(IsRowBreaker(t), cookieSlot(v, 2));
    EXPECT_EQ(IsBombBreaker(t), cookieSlot(v, 3));
    EXPECT_EQ(IsXBreaker(t), In(v, 48, 53));
    // X breakers lie in a block of their own, so a breaker is one of three slots or a value in
    // 48..53.
    EXPECT_EQ(IsBreaker(t), cookieSlot(v, 1) || cookieSlot(v, 2) || cookieSlot(v, 3) || In(v, 48, 53));
    EXPECT_EQ(IsMarshmallow(t), v == 27);
    EXPECT_EQ(IsGingerbread(t), In(v, 29, 34));
    EXPECT_EQ(IsChocolate(t), In(v, 35, 40));
    EXPECT_EQ(IsRockCandy(t), In(v, 42, 47));
    EXPECT_EQ(IsCollectible(t), In(v, 54, 73));
    EXPECT_EQ(Destroyable(t), !In(v, 54, 73));
    // Written as exclusions, so a value outside the listed ones, such as 0 or 28, is expected to
    // be matchable.
    EXPECT_EQ(Matchable(t), v != 2 && v != 27 && !In(v, 35, 40) && !In(v, 42, 47) && !In(v, 54, 73));
    // 2 and 27 are not excluded here: they move but do not match.
    EXPECT_EQ(MovableType(t), !In(v, 35, 40) && !In(v, 42, 47));
  }
}

TEST(ItemTypes, EdgeCasesOfClassification) {
  EXPECT_FALSE(IsBreaker(ITEM_TYPE::COOKIE_RAINBOW));
  EXPECT_FALSE(IsCookie(ITEM_TYPE::COOKIE_2_COLUMN_BREAKER));
  EXPECT_FALSE(IsGingerbread(ITEM_TYPE::GINGERBREAD_RANDOM));
  EXPECT_FALSE(IsRockCandy(ITEM_TYPE::ROCK_CANDY_RANDOM));
  // A gingerbread lines up with the cookies of its colour; a collectible never does.
  EXPECT_TRUE(Matchable(ITEM_TYPE::GINGERBREAD_3));
  EXPECT_EQ(ColorOf(ITEM_TYPE::GINGERBREAD_3), ColorOf(ITEM_TYPE::COOKIE_3));
  EXPECT_FALSE(Matchable(ITEM_TYPE::COLLECTIBLE_12));
  // The type part of a caged cookie: it matches and, cage aside, moves.
  EXPECT_TRUE(Matchable(ITEM_TYPE::COOKIE_1));
  EXPECT_TRUE(MovableType(ITEM_TYPE::COOKIE_1));
  EXPECT_FALSE(MovableType(ITEM_TYPE::CHOCOLATE_6_LAYER));
}

struct Conversion {
  const char* name;
  std::function<ITEM_TYPE(ITEM_TYPE)> convert;
  ITEM_TYPE input;
  ITEM_TYPE expected;
};

TEST(ItemTypes, ConversionsStayWithinTheColour) {
  const Conversion cases[] = {
      {"GetColumnBreaker", GetColumnBreaker, ITEM_TYPE::COOKIE_3_X_BREAKER,
       ITEM_TYPE::COOKIE_3_COLUMN_BREAKER},
      {"GetBombBreaker", GetBombBreaker, ITEM_TYPE::GINGERBREAD_2, ITEM_TYPE::NONE},
      {"GetCookie", GetCookie, ITEM_TYPE::COOKIE_5_BOMB_BREAKER, ITEM_TYPE::COOKIE_5},
      {"GetCookie", GetCookie, ITEM_TYPE::COOKIE_6_X_BREAKER, ITEM_TYPE::COOKIE_6},
      {"GetCookie", GetCookie, ITEM_TYPE::COOKIE_1, ITEM_TYPE::COOKIE_1},
      {"GetRowBreaker", GetRowBreaker, ITEM_TYPE::COOKIE_6_COLUMN_BREAKER, ITEM_TYPE::COOKIE_6_ROW_BREAKER},
      {"GetXBreaker", GetXBreaker, ITEM_TYPE::COOKIE_1, ITEM_TYPE::COOKIE_1_X_BREAKER},
      {"GetXBreaker", GetXBreaker, ITEM_TYPE::COOKIE_4_X_BREAKER, ITEM_TYPE::COOKIE_4_X_BREAKER},
      {"GetBombBreaker", GetBombBreaker, ITEM_TYPE::COOKIE_2_ROW_BREAKER, ITEM_TYPE::COOKIE_2_BOMB_BREAKER},
      {"GetColumnBreaker", GetColumnBreaker, ITEM_TYPE::MARSHMALLOW, ITEM_TYPE::NONE},
      {"GetRowBreaker", GetRowBreaker, ITEM_TYPE::ROCK_CANDY_4, ITEM_TYPE::NONE},
      {"GetXBreaker", GetXBreaker, ITEM_TYPE::CHOCOLATE_1_LAYER, ITEM_TYPE::NONE},
      {"GetCookie", GetCookie, ITEM_TYPE::COOKIE_RAINBOW, ITEM_TYPE::NONE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "(" + std::string(ItemTypeName(c.input)) + ")");
    EXPECT_EQ(c.convert(c.input), c.expected);
  }

  // Outside the cookie, breaker and X families every conversion gives NONE.
  for (int v = 0; v < kItemTypeCount; ++v) {
    // These inputs carry a cookie colour and are sampled by the table above. What is left includes
    // the coloured gingerbread and rock candy, which must not turn into cookies or breakers.
    if (In(v, 3, 26) || In(v, 48, 53)) continue;
    SCOPED_TRACE(std::string(ItemTypeName(T(v))));
    EXPECT_EQ(GetCookie(T(v)), ITEM_TYPE::NONE);
    EXPECT_EQ(GetColumnBreaker(T(v)), ITEM_TYPE::NONE);
    EXPECT_EQ(GetRowBreaker(T(v)), ITEM_TYPE::NONE);
    EXPECT_EQ(GetBombBreaker(T(v)), ITEM_TYPE::NONE);
    EXPECT_EQ(GetXBreaker(T(v)), ITEM_TYPE::NONE);
  }
}

// A row breaker needs |x| strictly greater than |y|; ties go to the column breaker. So (-2, 1.9)
// gives a row, since 2 > 1.9, while (1, 1) and the zero vector give a column. The sign plays no
// part.
TEST(ItemTypes, ColRowBreakerFollowsTheSwapDirection) {
  const struct {
    engine::Vec3 direction;
    ITEM_TYPE expected;
  } cases[] = {
      {{1, 0, 0}, ITEM_TYPE::COOKIE_2_ROW_BREAKER},
      {{-1, 0, 0}, ITEM_TYPE::COOKIE_2_ROW_BREAKER},
      {{0, 1, 0}, ITEM_TYPE::COOKIE_2_COLUMN_BREAKER},
      {{0, -1, 0}, ITEM_TYPE::COOKIE_2_COLUMN_BREAKER},
      {{1, 1, 0}, ITEM_TYPE::COOKIE_2_COLUMN_BREAKER},
      {{-0.5f, 0.5f, 0}, ITEM_TYPE::COOKIE_2_COLUMN_BREAKER},
      {{-2, 1.9f, 0}, ITEM_TYPE::COOKIE_2_ROW_BREAKER},
      {{0, 0, 0}, ITEM_TYPE::COOKIE_2_COLUMN_BREAKER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.direction.x) + "," + std::to_string(c.direction.y));
    EXPECT_EQ(GetColRowBreaker(ITEM_TYPE::COOKIE_2_BOMB_BREAKER, c.direction), c.expected);
  }
  // A sideways swap would ask for a row breaker, but gingerbread converts to no breaker, so the
  // answer is NONE.
  EXPECT_EQ(GetColRowBreaker(ITEM_TYPE::GINGERBREAD_2, {1, 0, 0}), ITEM_TYPE::NONE);
}

// 0 stands for no colour. Collectibles return their own number, up to 20, so a code of 1 can come
// from COOKIE_1 or COLLECTIBLE_1, and equal codes alone do not prove that two pieces match.
TEST(ItemTypes, ColourCodes) {
  const struct {
    ITEM_TYPE type;
    int color;
  } cases[] = {
      {ITEM_TYPE::NONE, 0},
      {ITEM_TYPE::COOKIE_RAMDOM, 0},
      {ITEM_TYPE::COOKIE_RAINBOW, 0},
      {ITEM_TYPE::MARSHMALLOW, 0},
      {ITEM_TYPE::CHOCOLATE_4_LAYER, 0},
      {ITEM_TYPE::GINGERBREAD_RANDOM, 0},
      {ITEM_TYPE::ROCK_CANDY_RANDOM, 0},
      {ITEM_TYPE::COOKIE_1, 1},
      {ITEM_TYPE::COOKIE_4_BOMB_BREAKER, 4},
      {ITEM_TYPE::COOKIE_6_ROW_BREAKER, 6},
      {ITEM_TYPE::COOKIE_5_X_BREAKER, 5},
      {ITEM_TYPE::GINGERBREAD_3, 3},
      {ITEM_TYPE::ROCK_CANDY_6, 6},
      {ITEM_TYPE::COLLECTIBLE_1, 1},
      {ITEM_TYPE::COLLECTIBLE_12, 12},
      {ITEM_TYPE::COLLECTIBLE_20, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(ItemTypeName(c.type)));
    EXPECT_EQ(ColorOf(c.type), c.color);
  }
}

TEST(ItemTypes, TypedPiecesAndColourNames) {
  EXPECT_EQ(CookieOfColor(4), ITEM_TYPE::COOKIE_4);
  // Colours run 1..6, and a number just outside at either end gives NONE instead of a neighbouring
  // type.
  EXPECT_EQ(CookieOfColor(0), ITEM_TYPE::NONE);
  EXPECT_EQ(CookieOfColor(7), ITEM_TYPE::NONE);
  EXPECT_EQ(GingerbreadOfColor(6), ITEM_TYPE::GINGERBREAD_6);
  EXPECT_EQ(RockCandyOfColor(1), ITEM_TYPE::ROCK_CANDY_1);
  EXPECT_EQ(ChocolateOfLayers(6), ITEM_TYPE::CHOCOLATE_6_LAYER);
  EXPECT_EQ(ChocolateOfLayers(7), ITEM_TYPE::NONE);
  EXPECT_EQ(CollectibleOf(20), ITEM_TYPE::COLLECTIBLE_20);
  EXPECT_EQ(CollectibleOf(21), ITEM_TYPE::NONE);

  // In colour order from 1, hence words[k - 1]: colour 1 is blue, colour 6 yellow.
  const char* words[] = {"blue", "green", "orange", "purple", "red", "yellow"};
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(ColorName(k), words[k - 1]);
    EXPECT_EQ(ColorFromName(words[k - 1]), k);
  }
  EXPECT_EQ(ColorName(0), "");
  EXPECT_EQ(ColorName(7), "");
  // The lookup is case-sensitive, and an unknown name gives 0, the code for no colour.
  EXPECT_EQ(ColorFromName("Blue"), 0);
}

}  // namespace
