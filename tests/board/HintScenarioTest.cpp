#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "tests/board/ScenarioFixture.h"

using nlohmann::json;
using namespace scenario;

namespace {

// An invalid swap in the corner shows the hint at no cost; the trace's "hint" event lists its cells.
constexpr const char* kInvalidSwap = R"([{"swap": [4, 4, "LEFT"]}])";

json HintCells(const Trace& t) {
  auto hints = t.Of("hint");
  return hints.empty() ? json() : hints.back()["cells"];
}

TEST(Hints, ShowTheMoveOfEachKind) {
  struct Case {
    const char* name;
    std::vector<Mark> marks;
    json cells;
  };
  const std::vector<Case> cases = {
      {"a rainbow next to cookies", {{0, 0, '*'}}, json::array({json::array({0, 0})})},
      {"two neighbouring breakers",
       {{2, 2, 'k'}, {2, 3, 'r'}},
       json::array({json::array({2, 3}), json::array({2, 2})})},
      // B B x B: x swaps with the last blue (pattern of a piece moving into the row's end).
      {"two of a colour, another piece, the third",
       {{2, 0, 'B'}, {2, 1, 'B'}, {2, 3, 'B'}},
       json::array({json::array({2, 3}), json::array({2, 1}), json::array({2, 0})})},
  };
  for (const Case& c : cases) {
    testsupport::TempDir dir;
    Trace t = Play(LevelFile(dir, 5, 5, c.marks), kInvalidSwap);
    ASSERT_EQ(t.result.exitStatus, 0) << c.name << ": " << t.result.error;
    EXPECT_FALSE(t.Of("swap").at(0)["valid"].get<bool>()) << c.name;
    EXPECT_EQ(HintCells(t), c.cells) << c.name;
    EXPECT_TRUE(t.Of("regenerate").empty()) << c.name << ": the board had a move";
    EXPECT_EQ(t.Final()["moveLeft"], 25) << c.name;
  }
}

TEST(Hints, ABoardWithoutAMoveIsRecolouredUntilItHasOne) {
  testsupport::TempDir dir;
  // The only move needs the caged blue: the cage hides it, so the board has none.
  Trace t = Play(
      LevelFile(dir, 5, 5, {{2, 0, 'B'}, {2, 1, 'B'}, {2, 3, 'B'}}, LevelExtras{.cages = {{2, 3}}}), "[]");
  ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
  ASSERT_FALSE(t.Of("regenerate").empty());
  std::vector<std::string> states;
  for (const auto& e : t.Of("state")) states.push_back(e["state"]);
  const std::vector<std::string> expected{"PREPARING_LEVEL", "OPENING_POPUP", "WAITING_USER_SWAP",
                                          "NO_MATCHES_REGENERATING", "WAITING_USER_SWAP"};
  ASSERT_GE(states.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(states.begin(), states.begin() + 5), expected);
  EXPECT_EQ(t.Final()["state"], "WAITING_USER_SWAP");
  EXPECT_EQ(t.Final()["moveLeft"], 25) << "regeneration uses no move";
  EXPECT_EQ(t.Final()["grid"][2][3], 3) << "the caged cookie keeps its colour";
  // The board slides out and back: at least 0.5 + 0.5 + 1.5 s of regeneration.
  const double regenerating = t.Of("state")[3]["t"].get<double>();
  EXPECT_GE(t.Of("state")[4]["t"].get<double>() - regenerating, 2.5 - 1e-6);
}

// Chocolate everywhere but the cookies drawn: '.' cells get a random colour at every recolouring.
std::vector<Mark> ChocolateBut(int rows, int cols, const std::vector<Cell>& cookies) {
  std::vector<Mark> marks;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j)
      marks.push_back(
          {i, j, std::find(cookies.begin(), cookies.end(), Cell{i, j}) != cookies.end() ? '.' : 'C'});
  return marks;
}

TEST(Hints, RegenerationEndsOnABoardWhereRecolouringRarelyOrNeverGivesAMove) {
  struct Case {
    const char* name;
    std::vector<Cell> cookies;
    bool canMove;
  };
  const std::vector<Case> cases = {
      // One swap shape only: (1,2) up into (0,2) beside (0,0) and (0,1). Random colours give it
      // about one time in 36; the check makes it on purpose once its tries are spent.
      {"a single possible line", {{0, 0}, {0, 1}, {0, 2}, {1, 2}}, true},
      // Three cookies apart from each other: no swap can ever line three up.
      {"cookies that can never line up", {{0, 0}, {2, 2}, {4, 4}}, false},
  };
  for (const Case& c : cases) {
    testsupport::TempDir dir;
    engine::Log::Clear();
    Trace t = Play(LevelFile(dir, 5, 5, ChocolateBut(5, 5, c.cookies)), "[]");
    ASSERT_EQ(t.result.exitStatus, 0) << c.name << ": " << t.result.error;
    ASSERT_FALSE(t.Of("regenerate").empty()) << c.name;
    const bool ended = engine::Log::Contains("no swap of the cookies left on the board can form a line");
    EXPECT_EQ(ended, !c.canMove) << c.name;
    if (c.canMove) {
      EXPECT_EQ(t.Final()["state"], "WAITING_USER_SWAP") << c.name;
      EXPECT_EQ(t.Final()["moveLeft"], 25) << c.name;
    } else {
      // The level cannot go on: it ends as when the moves run out.
      EXPECT_EQ(t.Final()["moveLeft"], 0) << c.name;
      ASSERT_EQ(t.Of("end").size(), 1u) << c.name;
      EXPECT_EQ(t.Of("end")[0]["result"], "lose") << c.name;
    }
  }
}

TEST(Hints, ARainbowCountsAsAMoveOnlyBesideAPieceItMaySwapWith) {
  // Chocolate everywhere but a rainbow at (2, 2) and its one movable neighbour at (2, 3): the
  // board's only move, if it is one, is that pair. Without cookies to recolour, a board without a
  // move ends the level.
  struct Case {
    const char* name;
    char mark;         // the neighbour as a drawn mark, or 0
    const char* item;  // else as a tile name
    bool isMove;
  };
  const std::vector<Case> cases = {
      {"a plain cookie", 'B', "", true},
      {"a bomb", 'b', "", true},
      {"a marshmallow", 'M', "", false},
      {"a gingerbread", 0, "blue_gingerbread", false},
      {"a collectible", 0, "collectible_1", false},
  };
  for (const Case& c : cases) {
    testsupport::TempDir dir;
    std::vector<Mark> marks = ChocolateBut(5, 5, {});
    marks.push_back({2, 2, '*'});
    LevelExtras extras;
    if (c.mark)
      marks.push_back({2, 3, c.mark});
    else
      extras.items = {{2, 3, c.item}};
    Trace t = Play(LevelFile(dir, 5, 5, marks, extras), "[]");
    ASSERT_EQ(t.result.exitStatus, 0) << c.name << ": " << t.result.error;
    if (c.isMove) {
      EXPECT_TRUE(t.Of("regenerate").empty()) << c.name;
      EXPECT_EQ(t.Final()["state"], "WAITING_USER_SWAP") << c.name;
      EXPECT_EQ(t.Final()["moveLeft"], 25) << c.name;
    } else {
      EXPECT_FALSE(t.Of("regenerate").empty()) << c.name << ": the pair is no move";
      const auto end = t.Of("end");
      EXPECT_TRUE(end.size() == 1 && end[0]["result"] == "lose") << c.name;
    }
  }
}

TEST(Hints, NoCheckRunsWhenHintsAreOff) {
  testsupport::TempDir dir;
  Trace t = Play(LevelFile(dir, 5, 5, {}), kInvalidSwap, R"({"showHint": false})");
  ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
  EXPECT_TRUE(t.Of("regenerate").empty());
  EXPECT_TRUE(t.Of("hint").empty());
}

}  // namespace
