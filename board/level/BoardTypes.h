/*
 * Defines the value sets shared by the board's cells, pieces, targets and boosters, along with
 * conversions between value, name and number. Each list macro takes another macro X and applies it
 * to every entry; TM_DECLARE_BOARD_ENUM uses that to expand one list into enumerators, names and
 * numbers. The lookups treat a number as a table index, so gaps are rejected at compile time. The
 * helper macros are undefined at the end, while the list macros remain available to includers.
 */
#pragma once
// The board's enumerations. Their numbers are fixed: level files store them, and the piece rules
// are arithmetic on ITEM_TYPE values (a cookie of colour k and its three breakers are four
// consecutive values). Each list below is written once and expands into the enum and its name table,
// so a name can never drift from its number.
#include <array>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string_view>

// clang-format off
#define TM_ITEM_TYPE_VALUES(X) \
  X(NONE, 0) X(COOKIE_RAMDOM, 1) X(COOKIE_RAINBOW, 2) \
  X(COOKIE_1, 3) X(COOKIE_1_COLUMN_BREAKER, 4) X(COOKIE_1_ROW_BREAKER, 5) X(COOKIE_1_BOMB_BREAKER, 6) \
  X(COOKIE_2, 7) X(COOKIE_2_COLUMN_BREAKER, 8) X(COOKIE_2_ROW_BREAKER, 9) X(COOKIE_2_BOMB_BREAKER, 10) \
  X(COOKIE_3, 11) X(COOKIE_3_COLUMN_BREAKER, 12) X(COOKIE_3_ROW_BREAKER, 13) X(COOKIE_3_BOMB_BREAKER, 14) \
  X(COOKIE_4, 15) X(COOKIE_4_COLUMN_BREAKER, 16) X(COOKIE_4_ROW_BREAKER, 17) X(COOKIE_4_BOMB_BREAKER, 18) \
  X(COOKIE_5, 19) X(COOKIE_5_COLUMN_BREAKER, 20) X(COOKIE_5_ROW_BREAKER, 21) X(COOKIE_5_BOMB_BREAKER, 22) \
  X(COOKIE_6, 23) X(COOKIE_6_COLUMN_BREAKER, 24) X(COOKIE_6_ROW_BREAKER, 25) X(COOKIE_6_BOMB_BREAKER, 26) \
  X(MARSHMALLOW, 27) X(GINGERBREAD_RANDOM, 28) \
  X(GINGERBREAD_1, 29) X(GINGERBREAD_2, 30) X(GINGERBREAD_3, 31) \
  X(GINGERBREAD_4, 32) X(GINGERBREAD_5, 33) X(GINGERBREAD_6, 34) \
  X(CHOCOLATE_1_LAYER, 35) X(CHOCOLATE_2_LAYER, 36) X(CHOCOLATE_3_LAYER, 37) \
  X(CHOCOLATE_4_LAYER, 38) X(CHOCOLATE_5_LAYER, 39) X(CHOCOLATE_6_LAYER, 40) \
  X(ROCK_CANDY_RANDOM, 41) \
  X(ROCK_CANDY_1, 42) X(ROCK_CANDY_2, 43) X(ROCK_CANDY_3, 44) \
  X(ROCK_CANDY_4, 45) X(ROCK_CANDY_5, 46) X(ROCK_CANDY_6, 47) \
  X(COOKIE_1_X_BREAKER, 48) X(COOKIE_2_X_BREAKER, 49) X(COOKIE_3_X_BREAKER, 50) \
  X(COOKIE_4_X_BREAKER, 51) X(COOKIE_5_X_BREAKER, 52) X(COOKIE_6_X_BREAKER, 53) \
  X(COLLECTIBLE_1, 54) X(COLLECTIBLE_2, 55) X(COLLECTIBLE_3, 56) X(COLLECTIBLE_4, 57) \
  X(COLLECTIBLE_5, 58) X(COLLECTIBLE_6, 59) X(COLLECTIBLE_7, 60) X(COLLECTIBLE_8, 61) \
  X(COLLECTIBLE_9, 62) X(COLLECTIBLE_10, 63) X(COLLECTIBLE_11, 64) X(COLLECTIBLE_12, 65) \
  X(COLLECTIBLE_13, 66) X(COLLECTIBLE_14, 67) X(COLLECTIBLE_15, 68) X(COLLECTIBLE_16, 69) \
  X(COLLECTIBLE_17, 70) X(COLLECTIBLE_18, 71) X(COLLECTIBLE_19, 72) X(COLLECTIBLE_20, 73)

// The first two hold no piece and the last two do; Tile::NoTile and Tile::TileNode split them that
// way.
#define TM_TILE_TYPE_VALUES(X) X(NONE, 0) X(PASS_THROUGH, 1) X(LIGHT_TILE, 2) X(DARD_TILE, 3)

// The number equals the count of layers on the floor.
#define TM_WAFFLE_TYPE_VALUES(X) X(NONE, 0) X(WAFFLE_1, 1) X(WAFFLE_2, 2) X(WAFFLE_3, 3)

#define TM_CAGE_TYPE_VALUES(X) X(NONE, 0) X(CAGE_1, 1)

// NONE comes last here, so a zero-initialised value means NORMAL rather than no effect. Row
// precedes column, the reverse of ITEM_TYPE and BOOSTER_TYPE, so converting between them by a
// fixed offset would swap the two.
#define TM_BREAKER_EFFECT_VALUES(X) \
  X(NORMAL, 0) X(BIG_ROW_BREAKER, 1) X(BIG_COLUMN_BREAKER, 2) X(CROSS, 3) \
  X(CROSS_X_BREAKER, 4) X(BOMB_X_BREAKER, 5) X(NONE, 6)

// The directions run clockwise from TOP, so opposite ones differ by 2: TOP is 1 and BOTTOM is 3.
#define TM_SWAP_DIRECTION_VALUES(X) X(NONE, 0) X(TOP, 1) X(RIGHT, 2) X(BOTTOM, 3) X(LEFT, 4)

// NONE searches both directions.
#define TM_FIND_DIRECTION_VALUES(X) X(NONE, 0) X(ROW, 1) X(COLUMN, 2)

// There is no NONE, so a zero-initialised state reads as PREPARING_LEVEL.
#define TM_GAME_STATE_VALUES(X) \
  X(PREPARING_LEVEL, 0) X(WAITING_USER_SWAP, 1) X(PRE_WIN_AUTO_PLAYING, 2) \
  X(OPENING_POPUP, 3) X(NO_MATCHES_REGENERATING, 4) X(DESTROYING_ITEMS, 5)

// These are numbered independently of ITEM_TYPE: MARSHMALLOW is 3 here and 27 there, so a cast
// from one to the other yields an unrelated value.
#define TM_TARGET_TYPE_VALUES(X) \
  X(NONE, 0) X(SCORE, 1) X(COOKIE, 2) X(MARSHMALLOW, 3) X(WAFFLE, 4) X(COLLECTIBLE, 5) \
  X(COLUMN_ROW_BREAKER, 6) X(BOMB_BREAKER, 7) X(X_BREAKER, 8) X(CAGE, 9) X(RAINBOW, 10) \
  X(GINGERBREAD, 11) X(CHOCOLATE, 12) X(ROCK_CANDY, 13)

#define TM_BOOSTER_TYPE_VALUES(X) \
  X(NONE, 0) X(SINGLE_BREAKER, 1) X(COLUMN_BREAKER, 2) X(ROW_BREAKER, 3) X(RAINBOW_BREAKER, 4) \
  X(OVEN_BREAKER, 5) X(BEGIN_FIVE_MOVES, 6) X(BEGIN_RAINBOW_BREAKER, 7) X(BEGIN_BOMB_BREAKER, 8)
// clang-format on

#define TM_ENUM_VALUE(name, value) name = value,
// Takes the enumerator's exact spelling, so text lookups need COOKIE_RAMDOM and DARD_TILE as
// written. The trailing comma is legal in a braced initialiser, which lets the lists go without
// separators.
#define TM_ENUM_NAME(name, value) std::string_view(#name),
// std::array deduces int and the entry count from these, and that count sizes the name table.
#define TM_ENUM_NUMBER(name, value) value,

namespace board_types_detail {

// Every list runs 0, 1, 2, ... without gaps, so a value indexes its name.
template <std::size_t N>
constexpr bool Contiguous(const std::array<int, N>& values) {
  // A gap, a duplicate or an entry out of order fails the check: {0, 1, 3} stops at i = 2, where 3
  // is found.
  for (std::size_t i = 0; i < N; ++i)
    if (values[i] != static_cast<int>(i)) return false;
  return true;
}

// An enum class based on int can hold any int, so the index is checked before the table is read.
// ITEM_TYPE has 74 names, so a value cast from 99 gives an empty view, and operator<< then prints
// "ITEM_TYPE(99)".
template <class E, std::size_t N>
constexpr std::string_view NameOf(E value, const std::array<std::string_view, N>& names) {
  const int index = static_cast<int>(value);
  return index >= 0 && static_cast<std::size_t>(index) < N ? names[static_cast<std::size_t>(index)]
                                                           : std::string_view{};
}

// Scans for an exact, case-sensitive match and casts the position found, which is correct only
// because the lists are contiguous. "COOKIE_3" is found at index 11, its own number; "cookie_3"
// gives nullopt.
template <class E, std::size_t N>
constexpr std::optional<E> FromName(std::string_view name, const std::array<std::string_view, N>& names) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

// N cannot be deduced from the argument, so the declaring macro passes the table size. For
// ITEM_TYPE, 73 gives COLLECTIBLE_20, while 74 and -1 give nullopt.
template <class E, std::size_t N>
constexpr std::optional<E> FromInt(int value) {
  if (value < 0 || static_cast<std::size_t>(value) >= N) return std::nullopt;
  return static_cast<E>(value);
}

}  // namespace board_types_detail

// For each enumeration E: the enum class, kECount, ENameTable, EName(value) ("" for a number
// outside the enumeration), EFromName(text) and EFromInt(number) (nullopt when unknown), and
// operator<< printing the name, so logs and test failures read "COOKIE_3" rather than 11.
#define TM_DECLARE_BOARD_ENUM(Enum, Prefix, VALUES)                                        \
  enum class Enum : int { VALUES(TM_ENUM_VALUE) };                                         \
  inline constexpr std::array<std::string_view, std::array{VALUES(TM_ENUM_NUMBER)}.size()> \
      Prefix##NameTable{VALUES(TM_ENUM_NAME)};                                             \
  inline constexpr int k##Prefix##Count = static_cast<int>(Prefix##NameTable.size());      \
  static_assert(board_types_detail::Contiguous(std::array{VALUES(TM_ENUM_NUMBER)}));       \
  constexpr std::string_view Prefix##Name(Enum value) {                                    \
    return board_types_detail::NameOf(value, Prefix##NameTable);                           \
  }                                                                                        \
  constexpr std::optional<Enum> Prefix##FromName(std::string_view name) {                  \
    return board_types_detail::FromName<Enum>(name, Prefix##NameTable);                    \
  }                                                                                        \
  constexpr std::optional<Enum> Prefix##FromInt(int value) {                               \
    return board_types_detail::FromInt<Enum, Prefix##NameTable.size()>(value);             \
  }                                                                                        \
  inline std::ostream& operator<<(std::ostream& out, Enum value) {                         \
    const std::string_view name = Prefix##Name(value);                                     \
    if (name.empty()) return out << #Enum "(" << static_cast<int>(value) << ")";           \
    return out << name;                                                                    \
  }

// The second argument is the stem of the generated names: this line yields kItemTypeCount,
// ItemTypeNameTable, ItemTypeName, ItemTypeFromName and ItemTypeFromInt. The helper macros are
// expanded here, at the point of use, so they must stay defined until the last of these lines.
TM_DECLARE_BOARD_ENUM(ITEM_TYPE, ItemType, TM_ITEM_TYPE_VALUES)
TM_DECLARE_BOARD_ENUM(TILE_TYPE, TileType, TM_TILE_TYPE_VALUES)
TM_DECLARE_BOARD_ENUM(WAFFLE_TYPE, WaffleType, TM_WAFFLE_TYPE_VALUES)
TM_DECLARE_BOARD_ENUM(CAGE_TYPE, CageType, TM_CAGE_TYPE_VALUES)
TM_DECLARE_BOARD_ENUM(BREAKER_EFFECT, BreakerEffect, TM_BREAKER_EFFECT_VALUES)
TM_DECLARE_BOARD_ENUM(SWAP_DIRECTION, SwapDirection, TM_SWAP_DIRECTION_VALUES)
TM_DECLARE_BOARD_ENUM(FIND_DIRECTION, FindDirection, TM_FIND_DIRECTION_VALUES)
TM_DECLARE_BOARD_ENUM(GAME_STATE, GameState, TM_GAME_STATE_VALUES)
TM_DECLARE_BOARD_ENUM(TARGET_TYPE, TargetType, TM_TARGET_TYPE_VALUES)
TM_DECLARE_BOARD_ENUM(BOOSTER_TYPE, BoosterType, TM_BOOSTER_TYPE_VALUES)

#undef TM_DECLARE_BOARD_ENUM
#undef TM_ENUM_VALUE
#undef TM_ENUM_NAME
#undef TM_ENUM_NUMBER

static_assert(kItemTypeCount == 74);
// An entry inserted midway with all later numbers shifted would still be contiguous. Pinning the
// last value turns such a renumbering into a compile error instead of level data that silently
// changes meaning.
static_assert(static_cast<int>(ITEM_TYPE::COLLECTIBLE_20) == 73);
static_assert(static_cast<int>(TARGET_TYPE::ROCK_CANDY) == 13);
static_assert(static_cast<int>(BREAKER_EFFECT::NONE) == 6);
