/*
 * Checks the level data under Levels against what the tutorial teaches, in two ways. The first
 * test turns a table of guided swaps into scripted actions, runs them through RunScenario and
 * reads the JSON events it writes, cutting the stream at each swap so that effects are credited to
 * the step they follow. The second plays nothing: it parses a level and puts a predicate to the
 * highlighted cells, and for some entries to the rest of the board too. Both first compare the
 * grid width with the table's, because an order names another cell on another width.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/HelpSwap.h"
#include "board/level/ItemTypes.h"
#include "board/level/ParseLevel.h"
#include "engine/core/Resources.h"
#include "sim/ScenarioRunner.h"
#include "tests/support/TestSupport.h"

// The tutorial of levels 1 to 5 guides one swap per step, from a cell the hand starts on, and
// shows the line or shape it makes. The level files must hold the pieces that make exactly that
// happen: each guided swap is the one the tutorial accepts at its step, it is valid, and at once
// destroys the cells the tutorial highlights (making the breaker it teaches), also after the
// refills of the steps before it. Cell numbers are orders (row x width + column) on the level's
// own grid width.

namespace {

using nlohmann::json;

enum class Made { Nothing, ColumnBreaker, Bomb, XBreaker, Rainbow };

// The table below fills this struct by position, so a new field belongs at the end, with a
// default. Orders start at 0, so a madeAt of -1 matches no cell.
struct GuidedStep {
  int step;
  int from;  // the hand's first cell
  SWAP_DIRECTION direction;
  std::vector<int> line;  // highlighted cells destroyed by the swap
  Made made = Made::Nothing;
  int madeAt = -1;
  bool combination = false;  // a special pair: its effect takes a little while to reach both cells
};

struct Tutorial {
  int level;
  int width;
  std::vector<GuidedStep> steps;
};

constexpr auto T = SWAP_DIRECTION::TOP, B = SWAP_DIRECTION::BOTTOM, R = SWAP_DIRECTION::RIGHT,
               L = SWAP_DIRECTION::LEFT;

const std::vector<Tutorial>& Tutorials() {
  static const std::vector<Tutorial> all = {
      {1, 9, {{2, 14, T, {5, 6, 7}}}},
      {2, 9, {{1, 31, T, {30, 31, 32, 33}, Made::ColumnBreaker, 31}, {2, 42, T, {31, 32, 33}}}},
      {3,
       8,
       {{1, 14, B, {20, 21, 22, 30, 38}, Made::Bomb, 22},
        {2, 38, B, {45, 46, 47}},
        {3, 26, T, {2, 10, 17, 18, 19}, Made::XBreaker, 18},
        {4, 26, B, {33, 34, 35}}}},
      {4,
       8,
       {{1, 36, R, {21, 29, 37, 45, 53}, Made::Rainbow, 37}, {2, 53, L, {52, 53}, Made::Nothing, -1, true}}},
      {5, 8, {{1, 43, L, {42, 43}, Made::Nothing, -1, true}}},
  };
  return all;
}

// Matches a family of items, except for the rainbow, which is one type. Nothing gives false here,
// but PlayTutorial does not depend on that: its flag starts true for such steps.
bool IsMade(Made m, ITEM_TYPE t) {
  switch (m) {
    case Made::ColumnBreaker:
      return IsColumnBreaker(t);
    case Made::Bomb:
      return IsBombBreaker(t);
    case Made::XBreaker:
      return IsXBreaker(t);
    case Made::Rainbow:
      return t == ITEM_TYPE::COOKIE_RAINBOW;
    case Made::Nothing:
      return false;
  }
  return false;
}

const char* DirectionName(SWAP_DIRECTION d) {
  switch (d) {
    case SWAP_DIRECTION::TOP:
      return "TOP";
    case SWAP_DIRECTION::BOTTOM:
      return "BOTTOM";
    case SWAP_DIRECTION::LEFT:
      return "LEFT";
    default:
      return "RIGHT";
  }
}

// Reads one JSON document per line. json::parse throws on a line that is not JSON, an empty one
// included, so stray text in the stream fails the test instead of being skipped.
std::vector<json> Lines(const std::string& text) {
  std::vector<json> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
  return out;
}

// Runs the steps of one level in a single scenario, so each swap meets the board its predecessors
// left. The ASSERT macros return from this function alone: after a fatal failure the caller still
// goes on to the next seed.
void PlayTutorial(const Tutorial& tutorial, uint64_t seed) {
  SCOPED_TRACE("level " + std::to_string(tutorial.level) + ", seed " + std::to_string(seed));
  const auto file = engine::Resources::Root() / "Levels" / (std::to_string(tutorial.level) + ".json");
  const auto parsed = ParseLevel(testsupport::ReadAll(file), file.string());
  ASSERT_TRUE(parsed) << parsed.error;
  ASSERT_EQ(parsed.level->column, tutorial.width) << "the guided cells are numbered on this width";
  const int w = tutorial.width;

  json actions = json::array();
  for (const GuidedStep& s : tutorial.steps) {
    // The tutorial accepts this swap at this step, from the cell its hand starts on.
    EXPECT_TRUE(HelpSwapAllowed(tutorial.level, s.step, s.from, s.direction)) << "step " << s.step;
    // The order splits into row and column: 42 on width 9 gives 42 / 9 = 4 and 42 % 9 = 6.
    actions.push_back({{"swap", {s.from / w, s.from % w, DirectionName(s.direction)}}});
  }
  ScenarioOptions options;
  options.level = file;
  options.number = tutorial.level;
  options.seed = seed;
  options.maxGameSeconds = 300;
  // While the tutorial runs, the board shows its steps instead of checking for a move.
  options.configJson = R"({"showHint": false})";
  std::string error;
  auto parsedActions = ParseScenarioActions(actions.dump(), error);
  ASSERT_TRUE(parsedActions) << error;
  options.actions = *parsedActions;
  std::ostringstream out;
  const ScenarioResult result = RunScenario(options, out);
  ASSERT_EQ(result.exitStatus, 0) << result.error;
  ASSERT_EQ(result.swapsApplied, static_cast<int>(tutorial.steps.size()));

  const std::vector<json> events = Lines(out.str());
  std::vector<std::size_t> swaps;
  for (std::size_t k = 0; k < events.size(); ++k)
    if (events[k]["ev"] == "swap") swaps.push_back(k);
  // From here one index s serves both lists, so their sizes must agree before the loop starts.
  ASSERT_EQ(swaps.size(), tutorial.steps.size()) << "every guided swap is made (none undone and made again)";

  for (std::size_t s = 0; s < swaps.size(); ++s) {
    const GuidedStep& step = tutorial.steps[s];
    SCOPED_TRACE("step " + std::to_string(step.step));
    const json& swap = events[swaps[s]];
    EXPECT_TRUE(swap["valid"].get<bool>());
    EXPECT_EQ(swap["from"][0].get<int>() * w + swap["from"][1].get<int>(), step.from);
    const double at = swap["t"].get<double>();
    // A line goes in the very frame of the swap; the pair effects start their own sequences.
    const double window = step.combination ? 3.0 : 0.05;
    // A step owns the events up to the next swap; the last one owns the rest of the stream.
    const std::size_t end = s + 1 < swaps.size() ? swaps[s + 1] : events.size();
    std::set<int> destroyed;
    // A step that makes no breaker starts as satisfied, so the loop cannot fail it.
    bool made = step.made == Made::Nothing;
    for (std::size_t k = swaps[s] + 1; k < end; ++k) {
      const json& e = events[k];
      // e is const, and operator[] on a const json requires the key to exist, so events without a
      // cell are left before the lookup.
      if (!e.contains("cell")) continue;
      const int order = e["cell"][0].get<int>() * w + e["cell"][1].get<int>();
      // With a swap at t = 2.0, a destroy counts up to 2.05, or up to 5.0 for a special pair.
      // Anything later could be the work of a cascade and would not prove that the swap itself
      // formed the line.
      if (e["ev"] == "destroy" && e["t"].get<double>() <= at + window) destroyed.insert(order);
      // The breaker has no time window: it may show up at madeAt anywhere before the next swap,
      // but cell and type must match in the same event.
      if (e["ev"] == "next" && order == step.madeAt &&
          IsMade(step.made, static_cast<ITEM_TYPE>(e["type"].get<int>())))
        made = true;
    }
    for (int cell : step.line) EXPECT_TRUE(destroyed.count(cell)) << "cell " << cell << " of the line stays";
    EXPECT_TRUE(made) << "no breaker made at " << step.madeAt;
  }
}

TEST(TutorialLevels, GuidedSwapsFormTheirLines) {
  for (const Tutorial& t : Tutorials())
    for (uint64_t seed : {1u, 2u, 3u}) PlayTutorial(t, seed);
}

// Levels whose tutorial darkens the board except for some cells: those cells hold what the
// panel talks about.
struct Highlight {
  int level;
  int width;
  std::vector<int> cells;
  const char* what;
  // Gets the whole level because some facts are kept in its marker lists or target fields and not
  // in the cell.
  std::function<bool(const LevelData&, int cell)> holds;
  // The thing is found nowhere outside the cells.
  bool only = false;
  // How many of the cells hold it; -1: all of them.
  int atLeast = -1;
};

std::vector<int> Range(int from, int to) {
  std::vector<int> out;
  for (int c = from; c <= to; ++c) out.push_back(c);
  return out;
}
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
bool Contains(const std::vector<int>& list, int v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}
// With width 9 and 7 rows, cell 54 gives 54 / 9 = 6 and is at the bottom, while 53 gives 5 and is
// not.
bool Bottom(const LevelData& l, int cell) {
  return cell / l.column == l.row - 1;
}

TEST(TutorialLevels, HighlightedCellsShowWhatThePanelTeaches) {
  const std::vector<Highlight> highlights = {
      {7,
       9,
       {30},
       "a caged cookie for the single booster",
       [](const LevelData& l, int c) {
         return l.CageAt(c) == CAGE_TYPE::CAGE_1 && l.ItemAt(c) == ITEM_TYPE::COOKIE_RAMDOM;
       }},
      {9, 7,
       Join(Join(Range(15, 19), Range(22, 26)), Join(Join(Range(29, 33), Range(36, 40)), Range(43, 47))),
       "waffles", [](const LevelData& l, int c) { return l.WaffleAt(c) != WAFFLE_TYPE::NONE; }, true},
      {12, 9, Range(54, 61), "the chocolate row for the row booster, at the bottom",
       [](const LevelData& l, int c) { return IsChocolate(l.ItemAt(c)) && Bottom(l, c); }, true},
      {13,
       9,
       {1, 2, 6, 7},
       "collectibles entering at the top",
       [](const LevelData& l, int c) {
         // c < l.column means row 0, where order and column number are the same, so c is looked up
         // without a conversion.
         return IsCollectible(l.ItemAt(c)) && c < l.column && Contains(l.collectibleGenerateMarkers, c);
       },
       true},
      {13, 9, Range(63, 71), "the exits of the bottom row (shown below it)",
       [](const LevelData& l, int c) {
         // These markers are searched by column number, so the order is reduced first: 63 on width
         // 9 becomes column 0.
         return Bottom(l, c) && Contains(l.collectibleCollectColumnMarkers, c % l.column);
       }},
      {15,
       7,
       {1, 8, 15, 22, 29, 36, 43, 50},
       "the rock candy column for the column booster",
       [](const LevelData& l, int c) {
         return IsRockCandy(l.ItemAt(c)) || l.ItemAt(c) == ITEM_TYPE::ROCK_CANDY_RANDOM;
       }},
      {16, 8, Range(24, 55), "the marshmallow band",
       [](const LevelData& l, int c) { return l.ItemAt(c) == ITEM_TYPE::MARSHMALLOW; }, true, 16},
      {18,
       9,
       {40},
       "a cookie of a target colour for the rainbow booster",
       [](const LevelData& l, int c) {
         return IsCookie(l.ItemAt(c)) && l.target1Type == TARGET_TYPE::COOKIE &&
                l.target1Color == ColorOf(l.ItemAt(c));
       }},
      {25,
       9,
       {3},
       "the collectible the oven booster moves",
       [](const LevelData& l, int c) { return IsCollectible(l.ItemAt(c)); }},
      {25,
       9,
       {66},
       "the exit the oven booster moves it to, under it",
       [](const LevelData& l, int c) {
         return Bottom(l, c) && c % l.column == 3 &&
                Contains(l.collectibleCollectColumnMarkers, c % l.column);
       }},
      {31, 7, Join(Range(21, 34), Range(42, 62)), "waffles on both sides of the pass-through row",
       [](const LevelData& l, int c) { return l.WaffleAt(c) != WAFFLE_TYPE::NONE; }, true},
      {31, 7, Range(35, 41), "(not highlighted) the pass-through row",
       [](const LevelData& l, int c) { return l.TileAt(c) == TILE_TYPE::PASS_THROUGH; }},
      {61,
       7,
       {14, 17, 20},
       "exits on ledges over holes",
       [](const LevelData& l, int c) {
         // Unlike the column markers, the node markers are searched by the full order. c +
         // l.column is the cell below: 21 for cell 14 on width 7.
         return Contains(l.collectibleCollectNodeMarkers, c) && l.TileAt(c + l.column) == TILE_TYPE::NONE;
       }},
      {61, 7, Range(42, 48), "the exits of the bottom row",
       [](const LevelData& l, int c) {
         return Bottom(l, c) && Contains(l.collectibleCollectColumnMarkers, c % l.column);
       }},
      {76, 8, Join(Range(26, 29), Range(57, 62)), "three-layer waffles",
       [](const LevelData& l, int c) { return l.WaffleAt(c) == WAFFLE_TYPE::WAFFLE_3; }, true},
  };
  for (const Highlight& h : highlights) {
    SCOPED_TRACE("level " + std::to_string(h.level) + ": " + h.what);
    const auto file = engine::Resources::Root() / "Levels" / (std::to_string(h.level) + ".json");
    const auto parsed = ParseLevel(testsupport::ReadAll(file), file.string());
    ASSERT_TRUE(parsed) << parsed.error;
    const LevelData& l = *parsed.level;
    ASSERT_EQ(l.column, h.width);
    int holding = 0;
    for (int c : h.cells) {
      holding += h.holds(l, c);
      if (h.atLeast < 0) {
        EXPECT_TRUE(h.holds(l, c)) << "cell " << c;
      }
    }
    // With atLeast at -1 this holds for any count, and the check per cell above decides. Level 16
    // asks for 16 of its 32 cells, so there the total decides.
    EXPECT_GE(holding, h.atLeast);
    if (!h.only) continue;
    for (int c = 0; c < l.column * l.row; ++c) {
      if (!Contains(h.cells, c)) {
        EXPECT_FALSE(h.holds(l, c)) << "cell " << c << " is not highlighted";
      }
    }
  }
}

}  // namespace
