/*
 * Plays small hand-made boards and checks how marshmallows, chocolate, rock candy, waffles, cages,
 * collectibles and gingerbread behave. LevelFile writes a level from a few placed pieces plus
 * extras, and the test then works in one of two ways. Play runs a script of swaps to its end and
 * returns a Trace of timed events and the final board. LiveSession keeps the board at hand, so a
 * test can read it between actions, call its methods or change its counters. Cells are given as
 * row and column from the top left, and events carry piece types as numbers.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board/LevelLoader.h"
#include "engine/core/Random.h"
#include "sim/LegalSwaps.h"
#include "tests/board/ScenarioFixture.h"

using nlohmann::json;

namespace {

using namespace scenario;

constexpr int kMarshmallow = 27;
// Events and the final grid hold types as integers, so the constants have to follow the values of
// ITEM_TYPE. Chocolate with n layers is 34 + n.
constexpr int kChocolate1 = 35;
constexpr int kGingerbreadBlue = 29;
// Collectible number n is 53 + n, so number 2 is 55.
constexpr int kCollectible2 = 55;

// Six numbers, one for each colour.
bool IsGingerbreadType(int t) {
  return t >= 29 && t <= 34;
}
// Twenty numbers, for collectibles 1 to 20.
bool IsCollectibleType(int t) {
  return t >= 54 && t <= 73;
}

// Levels whose refills seldom bring blue and never green, so a blue gingerbread is unlikely to be
// taken by a line of new pieces.
LevelExtras RarelyBlue(LevelExtras extras = {}) {
  // Both lists go by colour, blue first and green second. Green is switched off, and blue has 1 of
  // the 41 parts of weight. These two properties replace whatever the caller passed for them.
  extras.properties["cookies"] = "1,0,1,1,1,1";
  extras.properties["cookies_weight"] = "1,0,10,10,10,10";
  return extras;
}

// gtest builds a new fixture object for each test, so every test has a folder object of its own
// for its level files.
class Obstacles : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
};

TEST_F(Obstacles, DestroyedCookieTakesANeighbouringMarshmallowAndOneChocolateLayer) {
  // Blue line in row 2 (the swap brings the last blue in); a marshmallow above (2, 0) and a
  // two-layer chocolate above (2, 2).
  auto level =
      LevelFile(dir, 5, 5, {{2, 0, 'B'}, {2, 1, 'B'}, {2, 2, 'G'}, {3, 2, 'B'}, {1, 0, 'M'}, {1, 2, 'D'}});
  // The cookie at row 3, column 2 trades places with the one above it, which puts a third blue at
  // (2, 2).
  Trace t = Play(level, R"([{"swap": [3, 2, "TOP"]}])");
  ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
  EXPECT_EQ(t.DestroyedSoon(), (Cells{{2, 0}, {2, 1}, {2, 2}, {1, 0}, {1, 2}}));
  // Losing a layer shows up as two events at the same cell: a destroy of the thicker chocolate,
  // then a spawn with cause "layer" of the thinner one. That is why (1, 2) is also in the
  // destroyed set above.
  bool thinner = false;
  for (const auto& e : t.Of("spawn"))
    if (CellOf(e) == Cell(1, 2) && e["cause"] == "layer" && e["type"] == kChocolate1) thinner = true;
  EXPECT_TRUE(thinner) << "the chocolate loses one of its two layers";
}

TEST_F(Obstacles, ObstaclesNeverDamageEachOther) {
  // The column breaker's sweep takes the marshmallow at (1, 2); the chocolate beside it is next to
  // no other destroyed piece.
  auto level =
      LevelFile(dir, 5, 5, {{4, 0, 'B'}, {4, 1, 'G'}, {3, 1, 'B'}, {4, 2, 'k'}, {1, 2, 'M'}, {1, 1, 'C'}});
  // The blue at (3, 1) moves down between the blue at (4, 0) and the blue column breaker at (4,
  // 2). The line sets off the breaker, which sweeps column 2 up to the marshmallow.
  Trace t = Play(level, R"([{"swap": [3, 1, "BOTTOM"]}])");
  ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
  // Only destructions soon after the swap count. Later falls and refills may form lines beside the
  // chocolate, and those may damage it rightly.
  const Cells hit = t.DestroyedSoon();
  EXPECT_TRUE(hit.count({1, 2})) << "the marshmallow is in the sweep";
  EXPECT_FALSE(hit.count({1, 1})) << "a destroyed marshmallow does not touch the chocolate";
}

// The rock candy sits above the middle of the line and is blue in both rounds, so only the colour
// of the line differs.
TEST_F(Obstacles, RockCandyGoesOnlyWithAPieceOfItsColour) {
  for (char colour : {'B', 'G'}) {
    testsupport::TempDir d;
    // The cell to be filled starts with the opposite colour, so there is no line before the swap.
    const char other = colour == 'B' ? 'G' : 'B';
    LevelExtras extras;
    extras.items = {{1, 1, "blue_rock_candy"}};
    auto level = LevelFile(d, 5, 5, {{2, 0, colour}, {2, 1, colour}, {2, 2, other}, {3, 2, colour}}, extras);
    Trace t = Play(level, R"([{"swap": [3, 2, "TOP"]}])");
    ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
    EXPECT_EQ(t.DestroyedSoon().count({1, 1}), colour == 'B' ? 1u : 0u) << "line of " << colour;
  }
}

TEST_F(Obstacles, BombWearsOneWaffleLayerUnderEachDestroyedCookieButNotUnderAMarshmallow) {
  // The waffles cover rows 1 to 3 and columns 0 to 3, one column more than the blast reaches. A
  // waffle worn at (1, 0) or (3, 0) would then show as an unexpected entry.
  LevelExtras extras;
  for (int i = 1; i <= 3; ++i)
    for (int j = 0; j <= 3; ++j) extras.waffles.push_back({i, j, "waffle_3"});
  extras.items = {{3, 2, "blue_bomb_breaker"}};
  // The swap brings the bomb into the blue line at (2, 2); its square is rows 1-3, columns 1-3.
  auto level = LevelFile(dir, 6, 6, {{2, 0, 'B'}, {2, 1, 'B'}, {2, 2, 'G'}, {1, 2, 'M'}}, extras);
  Trace t = Play(level, R"([{"swap": [3, 2, "TOP"]}])");
  ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
  // Each cell keeps a list of the layers left after each hit. (2, 1) lies both in the line and in
  // the blast; if it were worn twice, its list would be 2, 1 and not just 2.
  std::map<Cell, std::vector<int>> layers;
  // The short window after the swap leaves out waffles worn by later lines in the cascade.
  for (const auto& e : t.Of("waffle"))
    if (e["t"].get<double>() <= t.SwapTime() + 0.15) layers[CellOf(e)].push_back(e["layers"].get<int>());
  // Nine cells: the blast's nine plus (2, 0) from the line, less the marshmallow's. Each goes from
  // three layers to two.
  const std::map<Cell, std::vector<int>> expected{{{2, 0}, {2}}, {{2, 1}, {2}}, {{2, 2}, {2}},
                                                  {{1, 1}, {2}}, {{1, 3}, {2}}, {{2, 3}, {2}},
                                                  {{3, 1}, {2}}, {{3, 2}, {2}}, {{3, 3}, {2}}};
  EXPECT_EQ(layers, expected) << "one layer each; none under the marshmallow at (1, 2)";
  EXPECT_TRUE(t.DestroyedSoon().count({1, 2})) << "the marshmallow itself goes";
}

TEST_F(Obstacles, CageTakesTheHitAndItsCookieStaysToBeMatchedLater) {
  LevelExtras extras;
  extras.cages = {{2, 1}, {0, 4}};
  // The target asks for one cage more than the board holds, so breaking a cage cannot finish the
  // level during the test.
  extras.properties["target_1"] = "9,3";  // three cages
  LiveSession live(LevelFile(dir, 5, 5, {{2, 0, 'B'}, {2, 1, 'B'}, {2, 2, 'G'}, {3, 2, 'B'}}, extras));
  ASSERT_TRUE(live.Started());
  Board& b = live.GetBoard();
  const Item* caged = live.PieceAt(2, 1);
  ASSERT_NE(caged, nullptr);
  // Not movable does not mean not matchable: this cookie cannot be dragged, yet below it still
  // completes the blue line.
  EXPECT_FALSE(caged->Movable());
  // A caged piece cannot be dragged: no swap starts.
  live.Session().Apply({ScenarioAction::Kind::Swap, 0, 4, SWAP_DIRECTION::LEFT, 0});
  // Waits for the board to settle even though nothing should happen, so a swap that did start
  // would be recorded before the check.
  ASSERT_TRUE(live.Session().WaitReady(10));
  EXPECT_TRUE(live.Events("swap").empty());

  live.Session().Apply({ScenarioAction::Kind::Swap, 3, 2, SWAP_DIRECTION::TOP, 0});
  ASSERT_TRUE(live.Session().WaitReady(30));
  auto cages = live.Events("cage");
  ASSERT_EQ(cages.size(), 1u);
  EXPECT_EQ(CellOf(cages[0]), Cell(2, 1));
  Cells destroyed;
  // The refused drag left no swap event, so the first one is the swap at (3, 2).
  const double swap = live.Events("swap").at(0)["t"].get<double>();
  for (const auto& e : live.Events("destroy"))
    if (e["t"].get<double>() <= swap + 0.15) destroyed.insert(CellOf(e));
  EXPECT_EQ(destroyed, (Cells{{2, 0}, {2, 2}})) << "the caged cookie is not destroyed";
  EXPECT_EQ(b.GetNode(2, 1)->GetCage(), nullptr);
  // Three wanted, one broken.
  EXPECT_EQ(b.target1Left, 2);
  // The piece is looked up again after the move instead of relying on the earlier pointer.
  Item* freed = live.PieceAt(2, 1);
  ASSERT_NE(freed, nullptr);
  EXPECT_EQ(freed->type, ITEM_TYPE::COOKIE_1);
  // The hit was spent on the cage. A cookie left marked as destroying would be passed over by the
  // search for lines and stay on the board for good.
  EXPECT_FALSE(freed->destroying) << "it can be hit again";
  EXPECT_TRUE(freed->Movable());
}

TEST_F(Obstacles, NoNeighbourDamageDuringThePreWinPlay) {
  LiveSession live(LevelFile(dir, 5, 5, {{2, 2, 'B'}, {1, 2, 'M'}, {2, 3, 'C'}}));
  ASSERT_TRUE(live.Started());
  // The state has to be set before the cookie is destroyed. In ordinary play, a cookie destroyed
  // here would take the marshmallow above it and the chocolate to its right.
  live.GetBoard().SetState(GAME_STATE::PRE_WIN_AUTO_PLAYING);
  live.PieceAt(2, 2)->Destroy(false);
  live.Run(0.5);
  EXPECT_EQ(live.PieceAt(1, 2)->type, ITEM_TYPE::MARSHMALLOW);
  EXPECT_EQ(live.PieceAt(2, 3)->type, ITEM_TYPE::CHOCOLATE_1_LAYER);
}

// Collectibles leave at the exits, one per call of the cascade, only while their slot is open.
TEST_F(Obstacles, CollectiblesLeaveOnePerDropAndStayWhenTheirSlotIsFull) {
  LevelExtras extras;
  extras.items = {
      {4, 0, "collectible_1"}, {4, 1, "collectible_1"}, {3, 4, "collectible_2"}, {4, 4, "collectible_2"}};
  // Columns 0, 1 and 4 have exits. The collectible that starts at (3, 4) is not at its exit until
  // the one below it has left.
  extras.properties["collectible_collect_marker"] = "0,1,4";
  // The parts are type, amount and number: slot 1 wants two of collectible 1, and slot 2 wants one
  // of collectible 2.
  extras.properties["target_1"] = "5,2,1";
  extras.properties["target_2"] = "5,1,2";
  extras.properties["target_3"] = "2,50,3";  // keeps the level going
  auto level = LevelFile(dir, 5, 5, {{1, 1, 'B'}, {1, 2, 'B'}, {1, 3, 'G'}, {2, 3, 'B'}}, extras);
  Trace t = Play(level, R"([{"swap": [2, 3, "TOP"]}])");
  ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
  std::vector<std::pair<Cell, double>> left;
  for (const auto& e : t.Of("destroy"))
    if (IsCollectibleType(e["type"].get<int>())) left.push_back({CellOf(e), e["t"].get<double>()});
  ASSERT_EQ(left.size(), 3u);
  // Board order: (4, 0), then (4, 1) after the next drop; of the two number-2 collectibles the
  // lower one leaves, the other falls into the exit and stays there.
  EXPECT_EQ(left[0].first, Cell(4, 0));
  EXPECT_EQ(left[1].first, Cell(4, 1));
  EXPECT_EQ(left[2].first, Cell(4, 4));
  for (std::size_t k = 1; k < left.size(); ++k) {
    // Times are in seconds. Collectibles leaving in the same call would have almost equal times
    // and fail here.
    EXPECT_GE(left[k].second - left[k - 1].second, 0.2);
    bool dropped = false;
    for (const auto& e : t.Of("move"))
      if (e["t"].get<double>() > left[k - 1].second && e["t"].get<double>() <= left[k].second) dropped = true;
    EXPECT_TRUE(dropped) << "a drop before collectible " << k << " leaves";
  }
  std::vector<std::pair<int, int>> collects;
  // Slot 3 counts cookies, which are collected all through the cascade, so it is left out.
  for (const auto& e : t.Of("collect"))
    if (e["slot"] != 3) collects.push_back({e["slot"].get<int>(), e["left"].get<int>()});
  // Pairs of slot and amount still wanted: slot 1 goes from 2 to 1 to 0, then slot 2 from 1 to 0.
  EXPECT_EQ(collects, (std::vector<std::pair<int, int>>{{1, 1}, {1, 0}, {2, 0}}));
  // Slot 2 was full by the time this collectible reached the exit, so it stays on the board.
  EXPECT_EQ(t.Final()["grid"][4][4], kCollectible2);
  EXPECT_EQ(t.Final()["targetLeft"][0], 0);
  EXPECT_EQ(t.Final()["targetLeft"][1], 0);
}

TEST_F(Obstacles, FeedsAskForWhatTheSlotsStillWant) {
  LevelExtras extras;
  extras.items = {{0, 0, "collectible_1"}, {0, 4, "marshmallow"}};
  extras.properties["target_1"] = "5,3,1";
  extras.properties["target_2"] = "5,1,2";
  extras.properties["target_3"] = "3,2";
  extras.properties["collectible_max_on_board"] = "5";
  extras.properties["marshmallow_more_than_target"] = "1";
  LiveSession live(LevelFile(dir, 5, 5, {}, extras));
  ASSERT_TRUE(live.Started());
  Board& b = live.GetBoard();
  // The board reads its limits from this shared object, so changing them here affects the next
  // check at once.
  LevelLoader& level = *LevelLoader::instance;
  // The answer is what is wanted less what already lies on the board: three of number 1 with one
  // present gives two, and one of number 2 with none present gives one.
  EXPECT_EQ(
      b.CheckGenerateCollectible(),
      (std::vector<ITEM_TYPE>{ITEM_TYPE::COLLECTIBLE_1, ITEM_TYPE::COLLECTIBLE_1, ITEM_TYPE::COLLECTIBLE_2}));
  b.target1Left = 1;
  // The one number 1 still wanted is already on the board, so only number 2 is asked for.
  EXPECT_EQ(b.CheckGenerateCollectible(), (std::vector<ITEM_TYPE>{ITEM_TYPE::COLLECTIBLE_2}));
  level.collectibleMaxOnBoard = 1;
  EXPECT_TRUE(b.CheckGenerateCollectible().empty()) << "the board holds as many as it may";
  // One on the board is fewer than 2 + 1 = 3, so another may come. Below, the limit is 1 + 0 = 1
  // and is already met.
  EXPECT_TRUE(b.CheckGenerateMarshmallow()) << "one on the board, two wanted plus one more";
  level.marshmallowMoreThanTarget = 0;
  b.target3Left = 1;
  EXPECT_FALSE(b.CheckGenerateMarshmallow());
  EXPECT_EQ(BoardObstacles::ColorToCollectible(20), ITEM_TYPE::COLLECTIBLE_20);
  EXPECT_EQ(BoardObstacles::ColorToCollectible(21), ITEM_TYPE::NONE);
  EXPECT_EQ(BoardObstacles::ColorToCollectible(0), ITEM_TYPE::NONE);
}

TEST_F(Obstacles, CollectiblesEnterOnlyAtTheTopOfTheirColumnsAndUpToTheMaximum) {
  LevelExtras extras;
  extras.properties["target_1"] = "5,9,3";
  // Column 2 is both the entrance and the exit, so a collectible can fall straight through and
  // make room for the next.
  extras.properties["collectible_generate_marker"] = "2";
  extras.properties["collectible_max_on_board"] = "1";
  extras.properties["collectible_collect_marker"] = "2";
  int entered = 0;
  for (uint64_t seed : {1, 2, 3}) {
    testsupport::TempDir d;
    LiveSession live(LevelFile(d, 6, 6, {}, extras), "", seed);
    ASSERT_TRUE(live.Started());
    // Plays up to eight legal swaps chosen at random. The loop ends early if the board takes no
    // more input or has no legal swap left.
    for (int move = 0; move < 8 && live.GetBoard().AcceptsInput(); ++move) {
      auto swaps = LegalSwaps(live.GetBoard());
      if (swaps.empty()) break;
      live.Session().Apply(
          swaps[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(swaps.size())))]);
      ASSERT_TRUE(live.Session().WaitReady(60));
    }
    int onBoard = 0;
    // Replays the events in order to keep a running count. The level starts without collectibles,
    // so the count begins at 0.
    for (const auto& e : live.Events()) {
      // Events without a type get 0, which is outside the collectible range and is skipped.
      const int type = e.contains("type") ? e["type"].get<int>() : 0;
      if (!IsCollectibleType(type)) continue;
      if (e["ev"] == "spawn") {
        ++onBoard;
        ++entered;
        EXPECT_EQ(CellOf(e), Cell(0, 2)) << "seed " << seed;
      } else if (e["ev"] == "destroy") {
        --onBoard;
      }
      EXPECT_LE(onBoard, 1) << "seed " << seed;
    }
  }
  // The checks in the loop would also pass if no collectible ever appeared, so at least one must
  // have entered.
  EXPECT_GT(entered, 0);
}

TEST_F(Obstacles, GingerbreadClimbsOneCellAtTheEndOfAMove) {
  LevelExtras extras = RarelyBlue();
  extras.items = {{4, 2, "blue_gingerbread"}};
  extras.properties["target_1"] = "11,5";
  // The gingerbread already placed fills this limit, so any gingerbread seen later is the same
  // one.
  extras.properties["gingerbread_max_on_board"] = "1";  // no new one
  extras.properties["gingerbread_generate_marker"] = "0";
  auto level = LevelFile(dir, 5, 5, {{0, 0, 'B'}, {0, 1, 'B'}, {0, 2, 'G'}, {1, 2, 'B'}}, extras);
  Trace t = Play(level, R"([{"swap": [1, 2, "TOP"]}])");
  ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
  auto moves = t.Of("move");
  bool climbed = false;
  // A climb is an exchange and gives two move events in a row, the gingerbread up and its
  // neighbour down. Comparing k + 1 with the size, and not k with size - 1, keeps an empty list
  // from wrapping round to a huge unsigned number.
  for (std::size_t k = 0; k + 1 < moves.size(); ++k)
    if (moves[k]["from"] == json::array({4, 2}) && moves[k]["to"] == json::array({3, 2}) &&
        moves[k + 1]["from"] == json::array({3, 2}) && moves[k + 1]["to"] == json::array({4, 2}))
      climbed = true;
  EXPECT_TRUE(climbed);
  EXPECT_EQ(t.Final()["grid"][3][2], kGingerbreadBlue);
  // The old cell is checked as well, so a copy left behind would not pass for a climb.
  EXPECT_NE(t.Final()["grid"][4][2], kGingerbreadBlue);
}

TEST_F(Obstacles, AGingerbreadThatClimbedAndFellBackSwapsOnlyWithTheNeighbourItIsDraggedTo) {
  // The first move's blue line in row 0 lets the green gingerbread at (4, 2) climb; the blue it
  // exchanges with lands between the two blues of row 4 and goes, so the gingerbread falls back.
  // Dragged then to the bottom edge or towards the caged piece at (4, 3), it has no partner: the
  // drag ends and no move is used.
  LevelExtras extras = RarelyBlue();
  extras.items = {{4, 2, "green_gingerbread"}};
  extras.cages = {{4, 3}};
  extras.properties["target_1"] = "11,5";
  extras.properties["gingerbread_max_on_board"] = "1";  // no new one
  extras.properties["gingerbread_generate_marker"] = "0";
  auto level = LevelFile(
      dir, 5, 5, {{0, 0, 'B'}, {0, 1, 'B'}, {0, 2, 'G'}, {1, 2, 'B'}, {3, 2, 'B'}, {4, 0, 'B'}, {4, 1, 'B'}},
      extras);
  constexpr int kGingerbreadGreen = kGingerbreadBlue + 1;
  for (const char* drag : {R"({"swap": [4, 2, "BOTTOM"]})", R"({"swap": [4, 2, "RIGHT"]})"}) {
    // The script is one JSON array: the move that makes the gingerbread climb and fall, then the
    // drag under test.
    Trace t = Play(level, std::string(R"([{"swap": [1, 2, "TOP"]}, )") + drag + "]", kNoMoveCheck);
    ASSERT_EQ(t.result.exitStatus, 0) << drag << ": " << t.result.error;
    bool climbed = false, fell = false;
    for (const auto& e : t.Of("move")) {
      climbed |= e["from"] == json::array({4, 2}) && e["to"] == json::array({3, 2});
      // A fall counts only once a climb has been seen, so the same pair of cells in the opposite
      // order does not pass.
      fell |= climbed && e["from"] == json::array({3, 2}) && e["to"] == json::array({4, 2});
    }
    // Without the climb and the fall, the drag would not be testing the situation it is meant for,
    // so the round stops here.
    ASSERT_TRUE(climbed && fell) << drag;
    EXPECT_EQ(t.Of("swap").size(), 1u) << drag << ": only the first move swapped";
    EXPECT_EQ(t.Final()["grid"][4][2], kGingerbreadGreen) << drag;
    // This is the count after the first move alone. A drag that cost a move would leave 23.
    EXPECT_EQ(t.Final()["moveLeft"], 24) << drag;
  }
}

TEST_F(Obstacles, GingerbreadAtTheTopEscapesAsACookieAndNoneIsMadeThatMove) {
  LevelExtras extras = RarelyBlue();
  extras.items = {{0, 4, "blue_gingerbread"}};
  extras.properties["target_1"] = "11,5";
  extras.properties["gingerbread"] = "1,0,0,0,0,0";
  extras.properties["gingerbread_weight"] = "10,0,0,0,0,0";
  // The limit and the markers leave plenty of room for a new gingerbread, so the lack of one is
  // not due to them.
  extras.properties["gingerbread_max_on_board"] = "5";
  extras.properties["gingerbread_generate_marker"] = "0,1,2,3,4";
  auto level = LevelFile(dir, 5, 5, {{2, 0, 'B'}, {2, 1, 'B'}, {2, 2, 'G'}, {3, 2, 'B'}}, extras);
  // Making gingerbread depends on chance, so one seed without it would prove little.
  for (uint64_t seed : {1, 2, 3, 4}) {
    Trace t = Play(level, R"([{"swap": [3, 2, "TOP"]}])", "", seed);
    ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
    bool escaped = false;
    for (const auto& e : t.Of("change")) {
      // New gingerbread would appear as a change event with a type from 29 to 34. The escape is a
      // change too, but to a cookie at (0, 4).
      EXPECT_FALSE(IsGingerbreadType(e["type"].get<int>())) << "seed " << seed << ": " << e.dump();
      if (CellOf(e) == Cell(0, 4)) escaped = true;
    }
    EXPECT_TRUE(escaped) << "seed " << seed;
    const int top = t.Final()["grid"][0][4].get<int>();
    EXPECT_FALSE(IsGingerbreadType(top)) << "seed " << seed;
    EXPECT_EQ(t.Final()["targetLeft"][0], 5) << "an escape counts for nothing";
  }
}

TEST_F(Obstacles, GingerbreadChanceRefusedTwiceIsForcedTheThirdTime) {
  LevelExtras extras;
  extras.properties["target_1"] = "11,50";
  extras.properties["gingerbread"] = "1,1,0,0,0,0";
  extras.properties["gingerbread_weight"] = "10,10,0,0,0,0";
  extras.properties["gingerbread_max_on_board"] = "99";
  extras.properties["gingerbread_generate_marker"] = "0,1,2,3,4";
  LiveSession live(LevelFile(dir, 5, 5, {}, extras));
  ASSERT_TRUE(live.Started());
  Board& b = live.GetBoard();
  std::vector<bool> made;
  int forced = 0, refusedOnce = 0;
  for (int call = 0; call < 200; ++call) {
    // A chance is taken at most once per move, so without this every call after the first would be
    // refused.
    b.gingerbread.NewMove();  // a new player move
    // The count before the call decides what is allowed: with 0 or 1 skipped the call may refuse,
    // with 2 it must make one. The longest run is refuse (1), refuse (2), made (0).
    const int before = b.gingerbread.SkippedChances();
    const bool r = b.GenerateGingerbread();
    made.push_back(r);
    if (r) {
      EXPECT_EQ(b.gingerbread.SkippedChances(), 0);
      if (before == 2) ++forced;
    } else {
      EXPECT_LT(before, 2) << "call " << call << ": a third refusal in a row";
      EXPECT_EQ(b.gingerbread.SkippedChances(), before + 1);
      if (before == 0 && call + 1 < 200) ++refusedOnce;
    }
  }
  // Shows that the third chance really came up in the 200 calls; otherwise the rule would hold
  // without having been tried.
  EXPECT_GT(forced, 0) << "some third chances were forced";
  EXPECT_GT(refusedOnce, 0);
  for (int j = 0; j < 5; ++j) EXPECT_TRUE(live.PieceAt(4, j)->IsGingerbread()) << "bottom row, column " << j;
  // Each chance is taken once per move, and never with gingerbread enough on the board.
  EXPECT_FALSE(b.GenerateGingerbread()) << "already made this move";
  b.gingerbread.NewMove();
  // The limit is set to what the board holds now, after NewMove, so the refusal below does not
  // come from the once-per-move rule.
  LevelLoader::instance->maxGingerbread = static_cast<int>(b.GingerbreadOnBoard().size());
  EXPECT_FALSE(b.GenerateGingerbread());
}

}  // namespace
