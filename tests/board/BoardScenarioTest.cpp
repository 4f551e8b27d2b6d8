#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/board/ScenarioFixture.h"

using nlohmann::json;

namespace {

using namespace scenario;

class BoardScenario : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
};

TEST_F(BoardScenario, ThreeInARowBySwapDestroysItAndUsesAMove) {
  auto level = LevelFile(dir, 5, 5, {{2, 0, 'B'}, {2, 1, 'B'}, {2, 2, 'G'}, {2, 3, 'B'}});
  Trace t = Play(level, R"([{"swap": [2, 3, "LEFT"]}])");
  ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
  ASSERT_EQ(t.Of("swap").size(), 1u);
  EXPECT_TRUE(t.Of("swap")[0]["valid"].get<bool>());
  EXPECT_EQ(t.DestroyedSoon(), (std::set<std::pair<int, int>>{{2, 0}, {2, 1}, {2, 2}}));
  EXPECT_TRUE(t.Of("next").empty());
  EXPECT_EQ(t.Final()["moveLeft"], 24);
  EXPECT_GE(t.Final()["score"].get<int>(), 30);
  EXPECT_EQ(t.Final()["state"], "WAITING_USER_SWAP");
  for (const auto& row : t.Final()["grid"])
    for (const auto& v : row) EXPECT_NE(v.get<int>(), 0) << "the board refills every storing cell";
}

// Which breaker a shape makes, and where. Cells as (row, column); the swap brings the last blue in.
struct ShapeCase {
  const char* name;
  std::vector<Mark> marks;
  const char* swap;
  std::pair<int, int> cell;
  int type;
  friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
};

class BreakerShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(BreakerShapes, MakeTheirBreakerAtTheRightCell) {
  testsupport::TempDir dir;
  const ShapeCase& c = GetParam();
  Trace t = Play(LevelFile(dir, 5, 5, c.marks), std::string("[{\"swap\": ") + c.swap + "}]");
  ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
  auto next = t.Of("next");
  ASSERT_FALSE(next.empty()) << c.name;
  EXPECT_EQ(next[0]["cell"], json::array({c.cell.first, c.cell.second})) << c.name;
  EXPECT_EQ(next[0]["type"], c.type) << c.name;
  EXPECT_NEAR(next[0]["t"].get<double>(), t.SwapTime(), 0.05) << c.name << ": made by the swap's own pass";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BreakerShapes,
    ::testing::Values(
        // The moved piece lands at the row's third cell: the column breaker goes there.
        ShapeCase{"four",
                  {{2, 0, 'B'}, {2, 1, 'B'}, {2, 2, 'G'}, {2, 3, 'B'}, {3, 2, 'B'}},
                  "[3, 2, \"TOP\"]",
                  {2, 2},
                  4},
        ShapeCase{"five",
                  {{2, 0, 'B'}, {2, 1, 'B'}, {2, 2, 'G'}, {2, 3, 'B'}, {2, 4, 'B'}, {3, 2, 'B'}},
                  "[3, 2, \"TOP\"]",
                  {2, 2},
                  2},
        ShapeCase{"vertical four",
                  {{0, 2, 'B'}, {1, 2, 'B'}, {2, 3, 'B'}, {3, 2, 'B'}, {2, 2, 'G'}},
                  "[2, 3, \"LEFT\"]",
                  {2, 2},
                  5},
        // L: a bomb at the corner.
        ShapeCase{"L",
                  {{0, 0, 'B'}, {1, 0, 'B'}, {2, 0, 'B'}, {2, 1, 'B'}, {2, 2, 'G'}, {3, 2, 'B'}},
                  "[3, 2, \"TOP\"]",
                  {2, 0},
                  6},
        // T: an X breaker at the crossing.
        ShapeCase{"T",
                  {{0, 1, 'B'}, {1, 1, 'B'}, {2, 0, 'B'}, {2, 1, 'B'}, {2, 2, 'G'}, {3, 2, 'B'}},
                  "[3, 2, \"TOP\"]",
                  {2, 1},
                  48},
        // Plus: an X breaker at the centre.
        ShapeCase{"plus",
                  {{1, 1, 'B'}, {3, 1, 'B'}, {2, 0, 'B'}, {2, 1, 'B'}, {2, 2, 'G'}, {3, 2, 'B'}},
                  "[3, 2, \"TOP\"]",
                  {2, 1},
                  48},
        // A T whose crossing lies on the top row has no cell above: a bomb instead.
        ShapeCase{"T on the top row",
                  {{0, 0, 'B'}, {0, 1, 'B'}, {1, 1, 'B'}, {2, 1, 'B'}, {0, 2, 'G'}, {1, 2, 'B'}},
                  "[1, 2, \"TOP\"]",
                  {0, 1},
                  6}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST_F(BoardScenario, FourInARowFallingIntoPlaceGetsItsBreakerAtTheFirstPiece) {
  // Three greens in column 2 go; the blue above falls into row 4 and completes B B B B there.
  auto level = LevelFile(
      dir, 5, 5, {{4, 0, 'B'}, {4, 1, 'B'}, {4, 2, 'G'}, {4, 3, 'B'}, {3, 2, 'G'}, {1, 2, 'B'}, {2, 3, 'G'}});
  Trace t = Play(level, R"([{"swap": [2, 3, "LEFT"]}])");
  ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
  auto next = t.Of("next");
  ASSERT_FALSE(next.empty());
  EXPECT_EQ(next[0]["cell"], json::array({4, 0}));
  EXPECT_EQ(next[0]["type"], 4);
  EXPECT_GT(next[0]["t"].get<double>(), t.SwapTime() + 0.2) << "made in the cascade, not by the swap";
}

TEST_F(BoardScenario, TwoSeparateLinesInOnePassMakeNoBreaker) {
  // The swap completes a blue column at (x, 2) and a green one at (x, 3): six lists in one pass,
  // which sends the pass to the crossing rule, and no piece lies on two lines.
  auto level =
      LevelFile(dir, 5, 5, {{0, 2, 'B'}, {1, 2, 'B'}, {2, 2, 'G'}, {0, 3, 'G'}, {1, 3, 'G'}, {2, 3, 'B'}});
  Trace t = Play(level, R"([{"swap": [2, 2, "RIGHT"]}])");
  ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
  EXPECT_EQ(t.DestroyedSoon(),
            (std::set<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}, {0, 3}, {1, 3}, {2, 3}}));
  for (const auto& n : t.Of("next")) EXPECT_GT(n["t"].get<double>(), t.SwapTime() + 0.2) << n.dump();
}

TEST_F(BoardScenario, InvalidSwapIsAnimatedBackOrStandsWithoutTheCheck) {
  // The filler offers no move at all: keep the no-move check from recolouring it.
  auto level = LevelFile(dir, 5, 5, {});
  const char* swap = R"([{"swap": [4, 4, "LEFT"]}])";
  Trace checked = Play(level, swap, R"({"showHint": false})");
  ASSERT_EQ(checked.result.exitStatus, 0) << checked.result.error;
  ASSERT_EQ(checked.Of("swap").size(), 1u);
  EXPECT_FALSE(checked.Of("swap")[0]["valid"].get<bool>());
  EXPECT_EQ(checked.Final()["moveLeft"], 25);
  EXPECT_EQ(checked.Final()["grid"][4][4], 11) << "the orange is back in its cell";
  EXPECT_EQ(checked.Final()["grid"][4][3], 19);

  Trace unchecked = Play(level, swap, R"({"checkSwap": false, "showHint": false})");
  ASSERT_EQ(unchecked.result.exitStatus, 0) << unchecked.result.error;
  EXPECT_TRUE(unchecked.Of("swap")[0]["valid"].get<bool>());
  EXPECT_EQ(unchecked.Final()["moveLeft"], 24);
  EXPECT_EQ(unchecked.Final()["grid"][4][3], 11) << "the pieces stay swapped";
  EXPECT_EQ(unchecked.Final()["grid"][4][4], 19);
}

TEST_F(BoardScenario, HoleUnderChocolateIsFilledByADiagonalSlide) {
  // The line under it takes one of the chocolate's two layers; the thinner one stays in place.
  auto level = LevelFile(dir, 5, 5, {{2, 2, 'D'}, {3, 0, 'G'}, {3, 1, 'G'}, {3, 2, 'B'}, {4, 2, 'G'}});
  Trace t = Play(level, R"([{"swap": [4, 2, "TOP"]}])");
  ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
  EXPECT_EQ(t.Final()["grid"][2][2], 35) << "the chocolate does not fall";
  bool slid = false;
  for (const auto& m : t.Of("move")) {
    EXPECT_NE(m["from"], json::array({2, 2}));
    if (m["to"] == json::array({3, 2}) &&
        (m["from"] == json::array({2, 1}) || m["from"] == json::array({2, 3})))
      slid = true;
  }
  EXPECT_TRUE(slid) << "the cell under the chocolate is fed from a diagonal";
  EXPECT_NE(t.Final()["grid"][3][2], 0);
}

TEST_F(BoardScenario, NewPiecesFallThroughPassThroughCells) {
  auto level = LevelFile(dir, 5, 5, {{0, 2, 'T'}, {1, 2, 'T'}, {2, 0, 'G'}, {2, 1, 'G'}, {2, 3, 'G'}});
  Trace t = Play(level, R"([{"swap": [2, 3, "LEFT"]}])");
  ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
  EXPECT_EQ(t.Final()["grid"][0][2], 0);
  EXPECT_EQ(t.Final()["grid"][1][2], 0);
  EXPECT_NE(t.Final()["grid"][2][2], 0);
  bool refilled = false;
  for (const auto& s : t.Of("spawn"))
    if (s["cell"] == json::array({2, 2}) && s["cause"] == "refill") refilled = true;
  EXPECT_TRUE(refilled);
}

TEST_F(BoardScenario, BreakersClearTheirAreaToTheBoardEdge) {
  // A column breaker in the corner clears its whole column; an X breaker in the corner its diagonal.
  auto column = LevelFile(dir, 5, 5, {{4, 0, 'k'}, {4, 1, 'B'}, {4, 2, 'G'}, {4, 3, 'B'}});
  Trace c = Play(column, R"([{"swap": [4, 3, "LEFT"]}])");
  ASSERT_EQ(c.result.exitStatus, 0) << c.result.error;
  auto hit = c.DestroyedSoon();
  for (int r = 0; r < 5; ++r) EXPECT_TRUE(hit.count({r, 0})) << "row " << r;

  testsupport::TempDir dir2;
  auto cross = LevelFile(dir2, 5, 5, {{0, 0, 'x'}, {0, 1, 'B'}, {0, 2, 'G'}, {1, 2, 'B'}});
  Trace x = Play(cross, R"([{"swap": [1, 2, "TOP"]}])");
  ASSERT_EQ(x.result.exitStatus, 0) << x.result.error;
  auto diag = x.DestroyedSoon();
  for (int k = 1; k < 5; ++k) EXPECT_TRUE(diag.count({k, k})) << k;
  EXPECT_FALSE(diag.count({1, 0}));
  EXPECT_FALSE(diag.count({2, 1}));
}

// A sequence started at the end of a move (as a gingerbread step starts one) opens the board before
// its last 0.2 s wait; a swap made in that wait keeps its lock until its own move is resolved.
TEST_F(BoardScenario, ASwapMadeWhileAnEarlierSequenceEndsKeepsItsLock) {
  ScenarioOptions o;
  o.level = LevelFile(dir, 5, 5, {{2, 0, 'B'}, {2, 1, 'B'}, {2, 2, 'G'}, {2, 3, 'B'}});
  o.configJson = kNoMoveCheck;
  o.trace = false;
  PlaySession session;
  std::string error;
  ASSERT_TRUE(session.Start(o, nullptr, error)) << error;
  ASSERT_TRUE(session.WaitReady(30));
  Board& board = session.GetBoard();
  engine::HeadlessRuntime& rt = session.Runtime();
  board.FindMatches();
  for (int k = 0; k < 600 && board.matching > 0; ++k) rt.Frame();
  ASSERT_EQ(board.matching, 0);
  ASSERT_TRUE(board.AcceptsInput()) << "the board is open while the sequence waits out its end";
  session.Apply({.kind = ScenarioAction::Kind::Swap, .i = 2, .j = 3, .direction = SWAP_DIRECTION::LEFT});
  rt.RunFor(0.25);  // past the moment the earlier sequence ends
  EXPECT_TRUE(board.lockSwap) << "the earlier sequence took the swap's lock away";
  EXPECT_FALSE(board.AcceptsInput());
  ASSERT_TRUE(session.WaitReady(30));
  EXPECT_EQ(board.moveLeft, 24);
}

TEST_F(BoardScenario, SameSeedLevelAndActionsGiveTheSameTrace) {
  const std::string level = (engine::Resources::Root() / "Levels/0.json").string();
  const char* actions =
      R"([{"swap": [2, 3, "RIGHT"]}, {"swap": [4, 4, "LEFT"]}, {"swap": [6, 2, "TOP"]}, {"swap": [1, 1, "BOTTOM"]}])";
  Trace a = Play(level, actions, "", 11), b = Play(level, actions, "", 11), c = Play(level, actions, "", 12);
  ASSERT_EQ(a.result.exitStatus, 0) << a.result.error;
  EXPECT_EQ(std::hash<std::string>{}(a.text), std::hash<std::string>{}(b.text));
  EXPECT_EQ(a.text, b.text);
  EXPECT_NE(a.text, c.text);
}

TEST(ScenarioActions, BadActionsAreRefusedWithAReason) {
  for (const char* bad : {"{}", "[{\"swap\": [1, 2]}]", "[{\"swap\": [1, 2, \"UP\"]}]", "[{\"tap\": [1]}]",
                          "[{\"wait\": -1}]", "[{\"jump\": 1}]", "[1,"}) {
    std::string error;
    EXPECT_FALSE(ParseScenarioActions(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  std::string error;
  auto ok = ParseScenarioActions(R"([{"swap": [1, 2, "LEFT"]}, {"tap": [0, 0]}, {"wait": 0.5}])", error);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(ok->size(), 3u);
}

}  // namespace
