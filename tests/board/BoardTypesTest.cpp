/*
 * Checks that the names and numbers of the board enumerations map to one another in both
 * directions. The item types are computed by family arithmetic and compared entry by entry with
 * the conversion functions, while the smaller enumerations are written out as tables and passed
 * through one shared template. The last test covers input outside the tables and the text that
 * streaming produces. A renumbered or renamed entry therefore has to be changed here as well.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/level/BoardTypes.h"

namespace {

// Every ITEM_TYPE name and number, built from the family rules rather than copied from the header,
// so a misspelt or misnumbered entry there shows up here.
std::vector<std::pair<std::string, int>> ExpectedItemTypes() {
  // These six stand outside the numbered families. The families fill the gaps between them: 3 to
  // 26 plain cookies and their first three breakers, 29 to 34 gingerbreads, 35 to 40 chocolates,
  // 42 to 47 rock candies, 48 to 53 X breakers and 54 to 73 collectibles.
  std::vector<std::pair<std::string, int>> all = {
      {"NONE", 0},         {"COOKIE_RAMDOM", 1},       {"COOKIE_RAINBOW", 2},
      {"MARSHMALLOW", 27}, {"GINGERBREAD_RANDOM", 28}, {"ROCK_CANDY_RANDOM", 41}};
  for (int k = 1; k <= 6; ++k) {
    const std::string c = "COOKIE_" + std::to_string(k);
    // A colour takes four consecutive numbers, so k = 3 gives 11 for the cookie, then 12, 13 and
    // 14 for its column, row and bomb breakers.
    all.push_back({c, 3 + 4 * (k - 1)});
    all.push_back({c + "_COLUMN_BREAKER", 4 + 4 * (k - 1)});
    all.push_back({c + "_ROW_BREAKER", 5 + 4 * (k - 1)});
    all.push_back({c + "_BOMB_BREAKER", 6 + 4 * (k - 1)});
    // X breakers lie outside the stride of four, in a block of their own: k = 1 gives 48, k = 6
    // gives 53.
    all.push_back({c + "_X_BREAKER", 47 + k});
    all.push_back({"GINGERBREAD_" + std::to_string(k), 28 + k});
    all.push_back({"CHOCOLATE_" + std::to_string(k) + "_LAYER", 34 + k});
    all.push_back({"ROCK_CANDY_" + std::to_string(k), 41 + k});
  }
  for (int n = 1; n <= 20; ++n) all.push_back({"COLLECTIBLE_" + std::to_string(n), 53 + n});
  return all;
}

TEST(BoardTypes, ItemTypeNamesAndValuesFollowTheFamilies) {
  const auto expected = ExpectedItemTypes();
  std::set<int> values;
  for (const auto& [name, value] : expected) {
    SCOPED_TRACE(name);
    // An unknown name yields an empty optional, which never equals a value, so a missing entry
    // stops the test here with its name in the trace.
    ASSERT_EQ(ItemTypeFromName(name), static_cast<ITEM_TYPE>(value));
    EXPECT_EQ(ItemTypeName(static_cast<ITEM_TYPE>(value)), name);
    values.insert(value);
  }
  // The set drops duplicates. 74 distinct numbers from 0 up to 73 leave no gap and no number used
  // twice, and the count constant must agree.
  EXPECT_EQ(values.size(), 74u);
  EXPECT_EQ(*values.rbegin(), 73);
  EXPECT_EQ(kItemTypeCount, 74);
}

// Name, value pairs of the smaller enumerations, checked both ways and for completeness.
template <class E>
void ExpectEnum(const std::vector<std::pair<std::string, int>>& expected, std::string_view (*name)(E),
                std::optional<E> (*fromName)(std::string_view), int count) {
  for (const auto& [text, value] : expected) {
    SCOPED_TRACE(text);
    EXPECT_EQ(fromName(text), static_cast<E>(value));
    EXPECT_EQ(name(static_cast<E>(value)), text);
  }
  // The loop cannot notice an entry that the table lacks; comparing the count with the table's
  // length does.
  EXPECT_EQ(count, static_cast<int>(expected.size()));
}

TEST(BoardTypes, OtherEnumerationsHaveTheirFixedValues) {
  // DARD_TILE is the spelling the lookup has to accept; the test below expects DARK_TILE to be
  // refused.
  ExpectEnum<TILE_TYPE>({{"NONE", 0}, {"PASS_THROUGH", 1}, {"LIGHT_TILE", 2}, {"DARD_TILE", 3}}, TileTypeName,
                        TileTypeFromName, kTileTypeCount);
  ExpectEnum<WAFFLE_TYPE>({{"NONE", 0}, {"WAFFLE_1", 1}, {"WAFFLE_2", 2}, {"WAFFLE_3", 3}}, WaffleTypeName,
                          WaffleTypeFromName, kWaffleTypeCount);
  ExpectEnum<CAGE_TYPE>({{"NONE", 0}, {"CAGE_1", 1}}, CageTypeName, CageTypeFromName, kCageTypeCount);
  // NONE comes last here, as 6, and 0 means NORMAL, so a zero value is not "no effect" in this
  // enumeration.
  ExpectEnum<BREAKER_EFFECT>({{"NORMAL", 0},
                              {"BIG_ROW_BREAKER", 1},
                              {"BIG_COLUMN_BREAKER", 2},
                              {"CROSS", 3},
                              {"CROSS_X_BREAKER", 4},
                              {"BOMB_X_BREAKER", 5},
                              {"NONE", 6}},
                             BreakerEffectName, BreakerEffectFromName, kBreakerEffectCount);
  ExpectEnum<SWAP_DIRECTION>({{"NONE", 0}, {"TOP", 1}, {"RIGHT", 2}, {"BOTTOM", 3}, {"LEFT", 4}},
                             SwapDirectionName, SwapDirectionFromName, kSwapDirectionCount);
  ExpectEnum<FIND_DIRECTION>({{"NONE", 0}, {"ROW", 1}, {"COLUMN", 2}}, FindDirectionName,
                             FindDirectionFromName, kFindDirectionCount);
  ExpectEnum<GAME_STATE>({{"PREPARING_LEVEL", 0},
                          {"WAITING_USER_SWAP", 1},
                          {"PRE_WIN_AUTO_PLAYING", 2},
                          {"OPENING_POPUP", 3},
                          {"NO_MATCHES_REGENERATING", 4},
                          {"DESTROYING_ITEMS", 5}},
                         GameStateName, GameStateFromName, kGameStateCount);
  ExpectEnum<TARGET_TYPE>({{"NONE", 0},
                           {"SCORE", 1},
                           {"COOKIE", 2},
                           {"MARSHMALLOW", 3},
                           {"WAFFLE", 4},
                           {"COLLECTIBLE", 5},
                           {"COLUMN_ROW_BREAKER", 6},
                           {"BOMB_BREAKER", 7},
                           {"X_BREAKER", 8},
                           {"CAGE", 9},
                           {"RAINBOW", 10},
                           {"GINGERBREAD", 11},
                           {"CHOCOLATE", 12},
                           {"ROCK_CANDY", 13}},
                          TargetTypeName, TargetTypeFromName, kTargetTypeCount);
  ExpectEnum<BOOSTER_TYPE>({{"NONE", 0},
                            {"SINGLE_BREAKER", 1},
                            {"COLUMN_BREAKER", 2},
                            {"ROW_BREAKER", 3},
                            {"RAINBOW_BREAKER", 4},
                            {"OVEN_BREAKER", 5},
                            {"BEGIN_FIVE_MOVES", 6},
                            {"BEGIN_RAINBOW_BREAKER", 7},
                            {"BEGIN_BOMB_BREAKER", 8}},
                           BoosterTypeName, BoosterTypeFromName, kBoosterTypeCount);
}

TEST(BoardTypes, UnknownNamesAndNumbersGiveNothing) {
  // Only the historical spellings exist.
  EXPECT_EQ(ItemTypeFromName("COOKIE_RANDOM"), std::nullopt);
  EXPECT_EQ(TileTypeFromName("DARK_TILE"), std::nullopt);
  // Lookup is case-sensitive.
  EXPECT_EQ(ItemTypeFromName("cookie_1"), std::nullopt);
  // The valid range is 0 to 73: one past the end and one below the start are refused, and 73
  // itself still converts.
  EXPECT_EQ(ItemTypeFromInt(74), std::nullopt);
  EXPECT_EQ(ItemTypeFromInt(-1), std::nullopt);
  EXPECT_EQ(ItemTypeFromInt(73), ITEM_TYPE::COLLECTIBLE_20);
  EXPECT_EQ(TargetTypeFromInt(14), std::nullopt);
  // A number without an entry has an empty name, whereas streaming it below prints the type and
  // the number so that a failure message stays readable.
  EXPECT_EQ(ItemTypeName(static_cast<ITEM_TYPE>(99)), "");

  std::ostringstream out;
  out << ITEM_TYPE::COOKIE_3 << " " << GAME_STATE::WAITING_USER_SWAP << " " << static_cast<ITEM_TYPE>(99);
  EXPECT_EQ(out.str(), "COOKIE_3 WAITING_USER_SWAP ITEM_TYPE(99)");
}

}  // namespace
