/*
 * Plays swaps of special pieces on small boards and checks which cells go, when, and in what
 * order. Most tests write a level file, run it with a scripted swap and read the recorded trace:
 * its swap, destroy, change, spawn and state events and the final snapshot. Small set builders
 * describe the expected areas, and a filter cuts the trace at the moment the board returns to
 * play. The last test steps a live session instead, because it reads the piece's layer and scale
 * and the swap lock while the breaker grows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "tests/board/ScenarioFixture.h"

using nlohmann::json;

namespace {

using namespace scenario;

// Type numbers as the trace reports them, following ITEM_TYPE: 3 is COOKIE_1, 10 is
// COOKIE_2_BOMB_BREAKER (6 + 4 * 1) and 2 is COOKIE_RAINBOW.
constexpr int kBlueCookie = 3;
constexpr int kGreenBomb = 10;
constexpr int kRainbow = 2;

Cells Row(int r, int cols) {
  Cells out;
  for (int j = 0; j < cols; ++j) out.insert({r, j});
  return out;
}
// The first argument is the column and the second the number of rows; both are ints, so swapping
// them compiles and gives the wrong cells.
Cells Column(int c, int rows) {
  Cells out;
  for (int i = 0; i < rows; ++i) out.insert({i, c});
  return out;
}
// The 3 x 3 block around (i, j), clipped to the board: in the corner (0, 0) four cells remain.
Cells Square(int i, int j, int rows, int cols) {
  Cells out;
  for (int r = i - 1; r <= i + 1; ++r)
    for (int c = j - 1; c <= j + 1; ++c)
      if (r >= 0 && c >= 0 && r < rows && c < cols) out.insert({r, c});
  return out;
}
// A row at distance d from i contributes columns j - d and j + d where they exist. For (3, 2) on a
// 7 x 7 board, row 0 has d = 3, so -1 is dropped and 5 is kept.
Cells Diagonals(int i, int j, int rows, int cols) {
  Cells out{{i, j}};
  for (int r = 0; r < rows; ++r)
    for (int c : {j - std::abs(i - r), j + std::abs(i - r)})
      if (c >= 0 && c < cols) out.insert({r, c});
  return out;
}
// Union of two areas. Cells they share count once, so Row(3, 7) + Column(3, 7) has 13 cells.
Cells operator+(Cells a, const Cells& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// Events after the swap, up to (not including) the first one for which `stop` holds.
std::vector<json> Until(const Trace& t, const std::function<bool(const json&)>& stop) {
  std::vector<json> out;
  bool after = false;
  for (const auto& e : t.events) {
    if (e["ev"] == "swap") after = true;
    // Swap events are left out of the result, including a later one; collecting goes on past it
    // until `stop` holds.
    if (!after || e["ev"] == "swap") continue;
    if (stop(e)) break;
    out.push_back(e);
  }
  return out;
}
// True for a change to any state but DESTROYING_ITEMS, so OPENING_POPUP ends the collecting as
// well as the normal play state.
bool BackToPlay(const json& e) {
  return e["ev"] == "state" && e["state"] != "DESTROYING_ITEMS";
}

// Two special pieces swapped on a 7 x 7 filler; the touched piece moves one cell.
struct AreaCase {
  const char* name;
  // Row, column and the letter of the piece, laid over the filler.
  std::vector<Mark> marks;
  // JSON text of the swap, pasted into the action list: row, column and direction of the touched
  // piece.
  const char* swap;
  // The exact set of cells expected to go, with positions taken after the swap.
  Cells area;
  double delay = 0;                 // the area goes off this long after the swap
  std::optional<Cell> plainCookie;  // the partner that becomes a plain cookie and fires nothing
  friend void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }
};

class CombinationAreas : public ::testing::TestWithParam<AreaCase> {};

// Plays one pair and compares the cells destroyed shortly after the expected moment with the area.
// The comparison is exact, so an extra cell fails just as a missing one does.
TEST_P(CombinationAreas, ClearExactlyTheirArea) {
  testsupport::TempDir dir;
  const AreaCase& c = GetParam();
  Trace t = Play(LevelFile(dir, 7, 7, c.marks), std::string("[{\"swap\": ") + c.swap + "}]");
  ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
  ASSERT_TRUE(t.Of("swap").at(0)["valid"].get<bool>());
  EXPECT_EQ(t.Final()["moveLeft"], 24);
  // The window grows with the delay: a pair that first grows for 0.3 s is read up to 0.45, while
  // 0.15 is enough for one that fires at once.
  EXPECT_EQ(t.DestroyedSoon(c.delay + 0.15), c.area) << c.name;
  // With no destroy event this stays at 1e9 and the timing check passes; the area comparison above
  // is what catches that case.
  double first = 1e9;
  for (const auto& e : t.Of("destroy")) first = std::min(first, e["t"].get<double>());
  // Nothing may go early: with a delay of 0.3 the first destroy must come no sooner than 0.29 s
  // after the swap.
  EXPECT_GE(first, t.SwapTime() + c.delay - 0.01) << c.name;
  // The cell is where the partner stands after the swap. When an X breaker moves right from (3,
  // 2), its partner from (3, 3) ends up at (3, 2).
  if (c.plainCookie) {
    bool changed = false;
    for (const auto& e : t.Of("change"))
      if (CellOf(e) == *c.plainCookie && e["type"] == kBlueCookie) changed = true;
    EXPECT_TRUE(changed) << c.name << ": the partner turns into a plain cookie";
  }
  EXPECT_EQ(t.Final()["state"], "WAITING_USER_SWAP");
}

// Pairs with an X breaker and a different partner are centred on the cell where the touched piece
// lands. A line breaker with a bomb is centred where the line breaker lands, whichever was
// touched: touching the bomb at (2, 2) moves the row breaker up to row 2, so rows 1 to 3 go. Two
// bombs or two X breakers fire from both cells.
INSTANTIATE_TEST_SUITE_P(
    Pairs, CombinationAreas,
    ::testing::Values(
        // The touched column breaker lands on (3, 3): its row and column; the other fires nothing.
        AreaCase{
            "two column breakers", {{3, 2, 'k'}, {3, 3, 'k'}}, "[3, 2, \"RIGHT\"]", Row(3, 7) + Column(3, 7)},
        AreaCase{"column and row breaker",
                 {{2, 3, 'k'}, {3, 3, 'r'}},
                 "[2, 3, \"BOTTOM\"]",
                 Row(3, 7) + Column(3, 7)},
        AreaCase{"two bombs",
                 {{3, 2, 'b'}, {3, 3, 'b'}},
                 "[3, 2, \"RIGHT\"]",
                 Square(3, 3, 7, 7) + Square(3, 2, 7, 7)},
        AreaCase{"two X breakers",
                 {{3, 2, 'x'}, {3, 3, 'x'}},
                 "[3, 2, \"RIGHT\"]",
                 Diagonals(3, 3, 7, 7) + Diagonals(3, 2, 7, 7)},
        AreaCase{"touched X breaker with a column breaker",
                 {{3, 2, 'x'}, {3, 3, 'k'}},
                 "[3, 2, \"RIGHT\"]",
                 Row(3, 7) + Column(3, 7) + Diagonals(3, 3, 7, 7),
                 0,
                 Cell{3, 2}},
        AreaCase{"touched column breaker with an X breaker",
                 {{3, 2, 'x'}, {3, 3, 'k'}},
                 "[3, 3, \"LEFT\"]",
                 Row(3, 7) + Column(2, 7) + Diagonals(3, 2, 7, 7),
                 0,
                 Cell{3, 3}},
        AreaCase{"touched bomb with an X breaker",
                 {{3, 2, 'b'}, {3, 3, 'x'}},
                 "[3, 2, \"RIGHT\"]",
                 Square(3, 3, 7, 7) + Diagonals(3, 3, 7, 7),
                 0,
                 Cell{3, 2}},
        AreaCase{"touched X breaker with a bomb",
                 {{3, 2, 'x'}, {3, 3, 'b'}},
                 "[3, 2, \"RIGHT\"]",
                 Square(3, 3, 7, 7) + Diagonals(3, 3, 7, 7),
                 0,
                 Cell{3, 2}},
        // The line breaker grows for changingTime (0.3 s) first; the bomb falls to its sweep as a
        // plain cookie, so the row above it (row 1) stays.
        AreaCase{"row breaker with a bomb",
                 {{2, 2, 'r'}, {3, 2, 'b'}},
                 "[2, 2, \"BOTTOM\"]",
                 Row(2, 7) + Row(3, 7) + Row(4, 7),
                 0.3,
                 Cell{2, 2}},
        AreaCase{"touched bomb with a row breaker",
                 {{2, 2, 'b'}, {3, 2, 'r'}},
                 "[2, 2, \"BOTTOM\"]",
                 Row(1, 7) + Row(2, 7) + Row(3, 7),
                 0.3,
                 Cell{3, 2}},
        AreaCase{"column breaker with a bomb",
                 {{3, 2, 'k'}, {3, 3, 'b'}},
                 "[3, 2, \"RIGHT\"]",
                 Column(2, 7) + Column(3, 7) + Column(4, 7),
                 0.3,
                 Cell{3, 2}}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter's test name, so the
      // spaces of the readable name are replaced.
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

class Combination : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
};

// The rainbow moves to (2, 3) and the cookie to (2, 2). The rainbow's destroy comes first; the
// blue pieces then follow in row-by-row order, the swapped cookie taking its turn among them.
TEST_F(Combination, RainbowWithACookieTakesEveryPieceOfItsColourOneByOne) {
  // Blue pieces: the swapped cookie, two more cookies, a rock candy and a gingerbread.
  LevelExtras extras;
  // The colour also counts on obstacles: both of these are blue and must be taken with the
  // cookies.
  extras.items = {{4, 1, "blue_rock_candy"}, {0, 5, "blue_gingerbread"}};
  auto level = LevelFile(dir, 6, 6, {{2, 2, '*'}, {2, 3, 'B'}, {0, 0, 'B'}, {5, 5, 'B'}}, extras);
  Trace t = Play(level, R"([{"swap": [2, 2, "RIGHT"]}])");
  ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
  const double t0 = t.SwapTime();
  std::vector<json> destroys;
  for (const auto& e : Until(t, BackToPlay))
    if (e["ev"] == "destroy") destroys.push_back(e);
  ASSERT_FALSE(destroys.empty());
  EXPECT_EQ(CellOf(destroys[0]), Cell(2, 3));
  EXPECT_EQ(destroys[0]["type"], kRainbow);
  EXPECT_NEAR(destroys[0]["t"].get<double>(), t0, 0.02) << "the rainbow goes at once";
  std::vector<Cell> order;
  for (std::size_t k = 1; k < destroys.size(); ++k) {
    order.push_back(CellOf(destroys[k]));
    // Pieces go at least about 0.1 s apart. The gap after the rainbow has a slightly looser bound
    // than the gaps between the pieces.
    EXPECT_GE(destroys[k]["t"].get<double>() - destroys[k - 1]["t"].get<double>(), k == 1 ? 0.09 : 0.099);
  }
  EXPECT_EQ(order, (std::vector<Cell>{{0, 0}, {0, 5}, {2, 2}, {4, 1}, {5, 5}}))
      << "board order, one at a time";
  auto states = t.Of("state");
  ASSERT_GE(states.size(), 2u);
  // The last change of state must be the return from DESTROYING_ITEMS to play, hence the entry
  // before the final one.
  EXPECT_EQ(states[states.size() - 2]["state"], "DESTROYING_ITEMS");
  EXPECT_EQ(t.Final()["state"], "WAITING_USER_SWAP");
}

TEST_F(Combination, RainbowWithABombTurnsItsColourIntoBombsThatFireOneAtATime) {
  auto level =
      LevelFile(dir, 7, 7, {{3, 3, '*'}, {3, 4, 'g'}, {0, 0, 'G'}, {0, 6, 'G'}, {6, 0, 'G'}, {6, 6, 'G'}});
  Trace t = Play(level, R"([{"swap": [3, 3, "RIGHT"]}])");
  ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
  const double t0 = t.SwapTime();
  // Listed in board order, because the firing check below uses this list by index.
  const std::vector<Cell> greens{{0, 0}, {0, 6}, {6, 0}, {6, 6}};
  Cells changed;
  // The narrow time window shows that the four cookies turn into bombs together, right after the
  // swap, before any of them fires.
  for (const auto& e : t.Of("change"))
    if (e["type"] == kGreenBomb && e["t"].get<double>() < t0 + 0.05) changed.insert(CellOf(e));
  EXPECT_EQ(changed, Cells(greens.begin(), greens.end()));

  // Each bomb fires, its hole is filled, and only then the next one fires.
  std::vector<double> fired;
  std::vector<int> refillsBefore;
  int refills = 0;
  for (const auto& e : Until(t, BackToPlay)) {
    if (e["ev"] == "spawn" && e["cause"] == "refill") ++refills;
    if (e["ev"] == "destroy" && e["type"] == kGreenBomb &&
        std::find(greens.begin(), greens.end(), CellOf(e)) != greens.end()) {
      // The number already fired is the index of the bomb due next, so this compares the order as
      // the events arrive.
      EXPECT_EQ(CellOf(e), greens[fired.size()]) << "board order";
      fired.push_back(e["t"].get<double>());
      // Remembers how many refills came before this bomb; a higher count at the next one proves
      // that new pieces dropped in between.
      refillsBefore.push_back(refills);
    }
  }
  ASSERT_EQ(fired.size(), 4u);
  // The changed bombs stay on the board for at least half a second before the first one fires.
  EXPECT_GE(fired[0], t0 + 0.5);
  for (std::size_t k = 1; k < fired.size(); ++k) {
    EXPECT_GE(fired[k] - fired[k - 1], 0.2);
    EXPECT_GT(refillsBefore[k], refillsBefore[k - 1]) << "a drop between bomb " << k << " and the next";
  }
  EXPECT_EQ(t.Final()["state"], "WAITING_USER_SWAP");
}

// Column c goes 0.2 * c seconds after the swap, so on six columns the sweep ends with column 5 at
// 1.0 s. The collectible in the corner must survive it.
TEST_F(Combination, TwoRainbowsSweepTheBoardColumnByColumn) {
  LevelExtras extras;
  extras.items = {{0, 5, "collectible_1"}};
  auto level = LevelFile(dir, 5, 6, {{2, 2, '*'}, {2, 3, '*'}}, extras);
  Trace t = Play(level, R"([{"swap": [2, 2, "RIGHT"]}])");
  ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
  const double t0 = t.SwapTime();
  Cells swept;
  for (const auto& e : t.Of("destroy")) {
    const double at = e["t"].get<double>() - t0;
    // The cut lies at 1.15 s, after the last column and before the time a seventh would have.
    if (at > 6 * 0.2 - 0.05) continue;  // the cascade after the sweep
    const Cell c = CellOf(e);
    swept.insert(c);
    // 54 is COLLECTIBLE_1.
    EXPECT_NE(e["type"], 54) << "the collectible stays";
    // The two rainbows are left out of the timing check, though their cells still count as swept.
    if (e["type"] != kRainbow) {
      EXPECT_NEAR(at, 0.2 * c.second, 0.04) << "column " << c.second;
    }
  }
  // The whole board except the collectible's cell: 5 * 6 - 1 = 29 cells.
  Cells all;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 6; ++j)
      if (Cell{i, j} != Cell{0, 5}) all.insert({i, j});
  EXPECT_EQ(swept, all);
  EXPECT_EQ(t.Final()["state"], "WAITING_USER_SWAP");
}

// Such a swap is refused: nothing is destroyed, the 25 moves remain and the rainbow is back at (2,
// 2).
TEST_F(Combination, RainbowWithAnObstacleOrACollectibleIsNoMove) {
  for (const char* partner : {"marshmallow", "collectible_1"}) {
    // A directory of its own for each partner keeps the two level files apart.
    testsupport::TempDir d;
    LevelExtras extras;
    extras.items = {{2, 3, partner}};
    Trace t = Play(LevelFile(d, 5, 5, {{2, 2, '*'}}, extras), R"([{"swap": [2, 2, "RIGHT"]}])");
    ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
    ASSERT_EQ(t.Of("swap").size(), 1u);
    EXPECT_FALSE(t.Of("swap")[0]["valid"].get<bool>()) << partner;
    EXPECT_TRUE(t.Of("destroy").empty()) << partner;
    EXPECT_EQ(t.Final()["moveLeft"], 25) << partner;
    EXPECT_EQ(t.Final()["grid"][2][2], kRainbow) << partner;
  }
}

// A second board-wide sequence starts while the first runs: a column breaker taken by the first
// one's sweep reaches another rainbow, which takes a random colour with it. However the two end,
// the board must come back to the state the first one found and decide the move once.
struct OverlapCase {
  const char* name;
  std::vector<Mark> marks;
  friend void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }
};

class OverlappingSequences : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(OverlappingSequences, ReturnToTheStateTheFirstFoundAndDecideTheMoveOnce) {
  const OverlapCase& c = GetParam();
  // One move makes the swap the last one, so the game must end; five moves leave play open, so the
  // second swap must be taken.
  for (int moves : {1, 5}) {
    testsupport::TempDir dir;
    LevelExtras extras;
    extras.properties["moves"] = std::to_string(moves);
    const std::string level = LevelFile(dir, 6, 6, c.marks, extras);
    Trace t = Play(level, R"([{"swap": [2, 2, "RIGHT"]}, {"swap": [5, 0, "RIGHT"]}])");
    ASSERT_EQ(t.result.exitStatus, 0) << c.name << ", " << moves << " moves: " << t.result.error;
    // Guards the test itself: unless the rainbow at (4, 5) goes before the return to play, no two
    // sequences overlapped and the checks below would prove nothing.
    bool second = false;  // the other rainbow went while the first sequence was running
    for (const auto& e : Until(t, BackToPlay))
      if (e["ev"] == "destroy" && CellOf(e) == Cell(4, 5) && e["type"] == kRainbow) second = true;
    EXPECT_TRUE(second) << c.name;
    std::vector<std::string> states;
    // A stop that never holds collects the state changes up to the end of the trace.
    for (const auto& e : Until(t, [](const json&) { return false; }))
      if (e["ev"] == "state") states.push_back(e["state"]);
    if (moves == 1) {
      // The last move: lost, through one decision taken in the play state.
      EXPECT_EQ(states, (std::vector<std::string>{"DESTROYING_ITEMS", "WAITING_USER_SWAP", "OPENING_POPUP"}))
          << c.name;
      EXPECT_EQ(t.Final()["state"], "OPENING_POPUP");
      EXPECT_EQ(t.Of("swap").size(), 1u);
    } else {
      // Just the first two states are fixed here, because the second swap can add states of its
      // own.
      ASSERT_GE(states.size(), 2u);
      EXPECT_EQ(states[0], "DESTROYING_ITEMS") << c.name;
      EXPECT_EQ(states[1], "WAITING_USER_SWAP") << c.name;
      EXPECT_EQ(t.Of("swap").size(), 2u) << c.name << ": the board takes the next swap";
      EXPECT_EQ(t.Final()["state"], "WAITING_USER_SWAP");
    }
  }
}

// Both boards keep the second rainbow at (4, 5), the cell the test looks for; moving it means
// changing that check too.
INSTANTIATE_TEST_SUITE_P(
    Overlaps, OverlappingSequences,
    ::testing::Values(
        // Same colour over blue: the column breaker at (0, 5) sweeps the rainbow at (4, 5).
        OverlapCase{"same colour during same colour", {{2, 2, '*'}, {2, 3, 'B'}, {0, 5, 'k'}, {4, 5, '*'}}},
        // Rainbow with a bomb: the blue cookie at (3, 5) becomes a bomb whose square holds (4, 5).
        OverlapCase{"same colour during changing", {{2, 2, '*'}, {2, 3, 'b'}, {3, 5, 'B'}, {4, 5, '*'}}}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

// Steps the live board to two moments, the start of the growth and the shot, and checks the
// breaker's effect, layer, lock and scale around them.
TEST_F(Combination, GrowingBreakerIsDrawnAboveTheBoardAndFiresWhenGrown) {
  LiveSession live(LevelFile(dir, 7, 7, {{3, 2, 'k'}, {3, 3, 'b'}}));
  ASSERT_TRUE(live.Started());
  live.Session().Apply({ScenarioAction::Kind::Swap, 3, 2, SWAP_DIRECTION::RIGHT, 0});
  auto& rt = live.Runtime();
  // The cell can be empty while the pieces move, so the piece is tested for null before its flag
  // is read.
  auto growing = [&] { return live.PieceAt(3, 3) && live.PieceAt(3, 3)->changing; };
  ASSERT_TRUE(rt.RunUntil(growing, 1));
  const double grew = rt.Now();
  Item* big = live.PieceAt(3, 3);
  EXPECT_EQ(big->effect, BREAKER_EFFECT::BIG_COLUMN_BREAKER);
  EXPECT_EQ(big->Sprite()->sortingLayerName, "Effect");
  EXPECT_FALSE(big->destroying);
  EXPECT_TRUE(live.GetBoard().lockSwap) << "no swap while it grows";
  // The piece may be gone once it has fired, so from here on it is reached through the reference
  // and not through `big`.
  engine::Ref<Item> ref(big);
  // Either sign counts as fired: the piece no longer exists, or it is marked as being destroyed.
  auto fired = [&] { return !ref.Get() || ref.Get()->destroying; };
  ASSERT_TRUE(rt.RunUntil(fired, 1));
  EXPECT_NEAR(rt.Now() - grew, 0.3, 0.02) << "changingTime";
  // The final scale can be read only if the piece still exists at this point.
  if (Item* it = ref.Get()) {
    EXPECT_FLOAT_EQ(it->Object().LocalScale().x, 2.5f);
  }
  // The board must also settle after the shot and become ready again.
  EXPECT_TRUE(live.Session().WaitReady(30));
}

}  // namespace
