/*
 * Checks how destroyed pieces count against the four target slots, the score and the stars. Most
 * tests write a small level with LevelFile, make one swap with Play and compare the "collect" or
 * "score" events of the trace with a worked-out list. The others keep a LiveSession open, destroy
 * pieces or set counts on the board directly, and run frames in between to see what the board and
 * its flying copies do. The lists hold only because the filler cannot match by itself and because
 * the early window ends before a refill can add matches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/LevelLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/board/ScenarioFixture.h"

using nlohmann::json;

namespace {

using namespace scenario;

using Collects = std::vector<std::pair<int, int>>;  // (slot, left) in trace order

// Keeps the trace order, so a result such as {1, 9}, {1, 8} also proves that the slot counted down
// one at a time. SwapTime() throws when the trace has no swap, so callers check the exit status
// first.
Collects CollectsSoon(const Trace& t, double window = 0.15) {
  Collects out;
  for (const auto& e : t.Of("collect"))
    if (e["t"].get<double>() <= t.SwapTime() + window)
      out.push_back({e["slot"].get<int>(), e["left"].get<int>()});
  return out;
}

// Splits a list by slot, so a test can fix the order within some slots without fixing how they
// interleave with the others.
Collects OfSlots(const Collects& all, std::initializer_list<int> slots) {
  Collects out;
  for (auto c : all)
    if (std::find(slots.begin(), slots.end(), c.first) != slots.end()) out.push_back(c);
  return out;
}

// Each string is one slot in the level file's form: "2,10,2" asks for ten cookies of colour 2. The
// slots left over must be written as "0", or the base level's own targets would stay in them. k
// runs on from the first loop, so one string given means slots 2 to 4 are cleared.
LevelExtras WithTargets(std::initializer_list<const char*> slots) {
  LevelExtras extras;
  int k = 1;
  for (const char* s : slots) extras.properties["target_" + std::to_string(k++)] = s;
  for (; k <= 4; ++k) extras.properties["target_" + std::to_string(k)] = "0";
  return extras;
}

class Targets : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
};

TEST_F(Targets, CookieTargetCountsOnlyItsColour) {
  for (char colour : {'B', 'G'}) {
    // Both passes write the same file name, so each gets a directory of its own.
    testsupport::TempDir d;
    const char other = colour == 'B' ? 'G' : 'B';
    auto level = LevelFile(d, 5, 5, {{2, 0, colour}, {2, 1, colour}, {2, 2, other}, {3, 2, colour}},
                           WithTargets({"2,10,2"}));
    // The piece at (3, 2) trades places with the one above it and completes row 2 with three of
    // the colour.
    Trace t = Play(level, R"([{"swap": [3, 2, "TOP"]}])");
    ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
    EXPECT_EQ(CollectsSoon(t), colour == 'G' ? (Collects{{1, 9}, {1, 8}, {1, 7}}) : Collects{})
        << "a line of " << colour;
  }
}

TEST_F(Targets, SlotsOfOneKindFillInOrderAndABreakerCountsAsABreaker) {
  // The column breaker at (4, 2) completes a blue line and sweeps three marshmallows above it.
  auto level = LevelFile(
      dir, 5, 5, {{4, 0, 'B'}, {4, 1, 'G'}, {3, 1, 'B'}, {4, 2, 'k'}, {0, 2, 'M'}, {1, 2, 'M'}, {2, 2, 'M'}},
      WithTargets({"3,2", "2,50,1", "3,5", "6,5"}));
  Trace t = Play(level, R"([{"swap": [3, 1, "BOTTOM"]}])");
  ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
  const Collects soon = CollectsSoon(t);
  // Slots 1 and 3 both want marshmallows. The three swept ones take slot 1 from 2 to 0, and the
  // third goes on to slot 3, from 5 to 4.
  EXPECT_EQ(OfSlots(soon, {1, 3}), (Collects{{1, 1}, {1, 0}, {3, 4}})) << "slot 1 first, then slot 3";
  EXPECT_EQ(OfSlots(soon, {2}), (Collects{{2, 49}, {2, 48}})) << "the two blue cookies, not the blue breaker";
  EXPECT_EQ(OfSlots(soon, {4}), (Collects{{4, 4}}));
}

TEST_F(Targets, FullSlotStaysAtZeroAndNothingMoreFlies) {
  // Three blue cookies go against a slot that wants one. Slot 2 still wants 50 of another colour,
  // so a target is open after slot 1 is full.
  auto level = LevelFile(dir, 5, 5, {{2, 0, 'B'}, {2, 1, 'B'}, {2, 2, 'G'}, {3, 2, 'B'}},
                         WithTargets({"2,1,1", "2,50,3"}));
  Trace t = Play(level, R"([{"swap": [3, 2, "TOP"]}])");
  ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
  // The huge window takes in the whole run, so later cascades may not count against the full slot
  // either.
  EXPECT_EQ(OfSlots(CollectsSoon(t, 1e9), {1}), (Collects{{1, 0}}));
  EXPECT_EQ(t.Final()["targetLeft"][0], 0);
}

TEST_F(Targets, ScoreDoublesInTheSecondCascade) {
  // The green column goes first (three pieces, x1); the blue above falls into row 4 and completes
  // a blue line there (three pieces, x2).
  auto level =
      LevelFile(dir, 5, 5, {{4, 0, 'B'}, {4, 1, 'B'}, {4, 2, 'G'}, {3, 2, 'G'}, {1, 2, 'B'}, {2, 3, 'G'}});
  Trace t = Play(level, R"([{"swap": [2, 3, "LEFT"]}])");
  ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
  // Score events carry the running total, so the differences give the value of each piece: 10, 20,
  // 30, 50, 70, 90 becomes 10, 10, 10, 20, 20, 20.
  std::vector<int> steps;
  int last = 0;
  for (const auto& e : t.Of("score")) {
    steps.push_back(e["score"].get<int>() - last);
    last = e["score"].get<int>();
  }
  // This must stop the test, since begin() + 6 below would run past the end of a shorter list.
  // Later steps depend on the refill and are not compared.
  ASSERT_GE(steps.size(), 6u);
  EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + 6), (std::vector<int>{10, 10, 10, 20, 20, 20}));
  EXPECT_EQ(t.Final()["score"], last);
}

TEST_F(Targets, ChocolateCountsAndScoresOncePerLayerAndPreWinPiecesScoreTheFinishingValue) {
  LevelExtras extras = WithTargets({"12,5"});
  extras.items = {{2, 2, "chocolate_3"}};
  // A config given here replaces the default one, so showHint has to be turned off again.
  LiveSession live(LevelFile(dir, 5, 5, {}, extras),
                   R"({"scoreItem": 10, "finishedScoreItem": 7, "showHint": false})");
  ASSERT_TRUE(live.Started());
  Board& b = live.GetBoard();
  b.dropTime = 1;
  for (int hit = 0; hit < 3; ++hit) {
    // Looked up afresh for each hit, which also shows that the cell still holds chocolate until
    // the third.
    Item* c = live.PieceAt(2, 2);
    ASSERT_NE(c, nullptr) << "hit " << hit;
    ASSERT_TRUE(c->IsChocolate());
    c->Destroy(false);
    live.Run(0.3);
  }
  EXPECT_EQ(live.PieceAt(2, 2), nullptr) << "three layers, three hits";
  EXPECT_EQ(b.target1Left, 2);
  EXPECT_EQ(b.score, 30);
  EXPECT_EQ(live.Events("collect").size(), 3u);

  b.SetState(GAME_STATE::PRE_WIN_AUTO_PLAYING);
  // An ordinary piece now adds finishedScoreItem instead of scoreItem: 30 + 7 = 37.
  live.PieceAt(0, 0)->Destroy(false);
  live.Run(0.3);
  EXPECT_EQ(b.score, 37);
}

TEST_F(Targets, CollectedPiecesFlyToTheirAnchorsOneAfterAnother) {
  // Two blue cookies, one on a waffle and one in a cage: four copies leave in the same frame.
  LevelExtras extras = WithTargets({"2,10,1", "4,5", "9,5"});
  extras.waffles = {{1, 1, "waffle_1"}};
  extras.cages = {{3, 3}};
  // Watched, the copies fly to their anchors; in a run nobody watches they stay where they left,
  // and everything else (their number, their time on the way, the counts) is the same.
  for (const bool seen : {true, false}) {
    SCOPED_TRACE(seen ? "watched" : "unseen");
    LiveSession live(LevelFile(dir, 5, 5, {{1, 1, 'B'}, {1, 3, 'B'}, {3, 3, 'B'}}, extras), kNoMoveCheck, 3,
                     seen);
    ASSERT_TRUE(live.Started());
    Board& b = live.GetBoard();
    engine::World& w = b.GetWorld();
    engine::GameObject* anchors[3];
    for (int k = 0; k < 3; ++k) {
      anchors[k] = w.CreateObject("Anchor " + std::to_string(k + 1));
      anchors[k]->SetPosition({-3.0f + 3.0f * static_cast<float>(k), 6.5f, 0});
    }
    // Target slots count from 1, the array from 0.
    for (int k = 0; k < 3; ++k) b.targets.SetAnchor(k + 1, anchors[k]->Handle());
    // The hit on (3, 3) yields only its cage, so three blue pieces give two cookies, one waffle
    // and one cage.
    for (auto [i, j] : {Cell{1, 1}, Cell{1, 3}, Cell{3, 3}}) live.PieceAt(i, j)->Destroy(false);

    struct Flight {
      // Keeps a handle and not a pointer, because the copy is gone from the world once it lands
      // and Get() then gives null.
      engine::ObjectHandle handle;
      std::string name;
      double born = 0, gone = -1;
      engine::Vec3 from, last;
    };
    std::vector<Flight> flights;
    auto& rt = live.Runtime();
    int most = 0;
    for (int frame = 0; frame < 120; ++frame) {
      rt.Frame();
      for (engine::GameObject* o : w.Roots()) {
        if (o->Name().rfind("Flying ", 0) != 0) continue;
        bool known = false;
        for (auto& f : flights) known = known || f.handle == o->Handle();
        if (known) continue;
        flights.push_back({o->Handle(), o->Name(), rt.Now(), -1, o->Position(), o->Position()});
        const auto* sprite = o->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->sortingLayerName, "ItemFly");
        EXPECT_EQ(o->Layer(), Board::kItemsFlyTargetLayer);
        const bool small = o->Name() == "Flying Waffle" || o->Name() == "Flying Cage";
        EXPECT_FLOAT_EQ(o->LocalScale().x, small ? 0.75f : 1.0f) << o->Name();
        if (o->Name() == "Flying Cookie") {
          EXPECT_EQ(sprite->sprite, "Sprites/Cookies/blue");
        }
      }
      // The last position is the one seen in the final frame the copy existed, so it must already
      // be at its end by then.
      for (auto& f : flights) {
        if (f.gone >= 0) continue;
        if (engine::GameObject* o = f.handle.Get())
          f.last = o->Position();
        else
          f.gone = rt.Now();
      }
      most = std::max(most, b.flyingItems);
    }
    std::vector<std::string> names;
    for (auto& f : flights) names.push_back(f.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"Flying Cage", "Flying Cookie", "Flying Cookie", "Flying Waffle"}));
    EXPECT_EQ(most, 4);
    EXPECT_EQ(b.flyingItems, 0);
    // Each copy waits one fixed step, then flies at speed 1.25 + 0.2 x the flights under way (its own
    // included) until 0.4 x speed has passed, ending on the next fixed step: 0.62 s for the first,
    // 0.08 s more for each one that left before it.
    std::vector<double> lasted;
    for (auto& f : flights) {
      ASSERT_GE(f.gone, 0) << f.name << " still flying";
      lasted.push_back(f.gone - f.born);
      const engine::GameObject* anchor = f.name == "Flying Cookie"   ? anchors[0]
                                         : f.name == "Flying Waffle" ? anchors[1]
                                                                     : anchors[2];
      const engine::Vec3 end = seen ? anchor->Position() : f.from;
      EXPECT_NEAR(f.last.x, end.x, 0.01) << f.name;
      EXPECT_NEAR(f.last.y, end.y, 0.01) << f.name;
      // Guards against a copy that started next to its anchor and would pass without moving.
      if (seen) {
        EXPECT_GT(std::abs(f.last.y - f.from.y), 1.0f) << f.name;
      }
    }
    std::sort(lasted.begin(), lasted.end());
    // The fourth copy has speed 1.25 + 0.2 x 4 = 2.05, so 0.82 s of flight and about 0.86 s in
    // all. The tolerance is half the 0.08 s between neighbours.
    for (std::size_t k = 0; k < lasted.size(); ++k)
      EXPECT_NEAR(lasted[k], 0.62 + 0.08 * static_cast<double>(k), 0.04) << k;
    EXPECT_EQ(b.target1Left, 8);
    EXPECT_EQ(b.target2Left, 4);
    EXPECT_EQ(b.target3Left, 4);
  }
}

TEST_F(Targets, CompletionTargetTextAndStars) {
  LevelExtras extras = WithTargets({"2,5,1"});
  extras.properties["score_1_star"] = "100";
  extras.properties["score_2_star"] = "200";
  extras.properties["score_3_star"] = "300";
  LiveSession live(LevelFile(dir, 5, 5, {}, extras));
  ASSERT_TRUE(live.Started());
  Board& b = live.GetBoard();
  EXPECT_EQ(b.GetString_TargetLeft(), "TargetLeft_5_0_0_0");
  EXPECT_FALSE(b.IsLevelCompleted());
  // Counts are set by hand, as completion depends on what is left and not on how it was collected.
  // Slot 3 had no target in the file, yet its count shows in the text.
  b.target1Left = 0;
  b.target3Left = 3;
  EXPECT_EQ(b.GetString_TargetLeft(), "TargetLeft_0_0_3_0");
  b.target3Left = 0;
  EXPECT_TRUE(b.IsLevelCompleted());
  // Each threshold is tried one point below and exactly on it: 199 is still one star, 200 is two.
  for (auto [score, stars] :
       {std::pair{0, 0}, {99, 0}, {100, 1}, {199, 1}, {200, 2}, {299, 2}, {300, 3}, {5000, 3}})
    EXPECT_EQ(b.StarOfScore(score), stars) << score;
}

}  // namespace
