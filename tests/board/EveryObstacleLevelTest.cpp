#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "board/Board.h"
#include "board/BoardObserver.h"
#include "board/Item.h"
#include "board/LevelLoader.h"
#include "board/Node.h"
#include "config/ConfigGameManager.h"
#include "engine/backend/headless/HeadlessRuntime.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "sim/LegalSwaps.h"
#include "sim/ScenarioRunner.h"
#include "tests/board/LevelFixtures.h"

// One level holds every obstacle (waffles of one to three layers, cages, marshmallows, chocolate,
// rock candy, gingerbread, collectibles with column and cell exits, pass-through and empty cells)
// and breakers and a rainbow. A level has four target slots, so the thirteen target kinds are
// spread over four target sets; seed s plays set s % 4. Random legal swaps, special pairs
// included, until the level ends.
//
// The default is 100 seeds. TELLIMOOR_EVERY_OBSTACLE_SEEDS=<n> plays another number, e.g.
//   TELLIMOOR_EVERY_OBSTACLE_SEEDS=1000 ./tests/board_tests --gtest_filter='EveryObstacleLevel.*'

namespace {

using nlohmann::json;

constexpr std::array<std::array<const char*, 4>, 4> kTargetSets{{
    {"2,30,1", "3,4", "4,8", "5,2,1"},   // cookie, marshmallow, waffle, collectible 1
    {"6,3", "7,2", "8,1", "9,4"},        // column or row breaker, bomb, X breaker, cage
    {"10,1", "11,3", "12,6", "13,2"},    // rainbow, gingerbread, chocolate, rock candy
    {"1,3000", "5,1,2", "11,2", "3,2"},  // score, collectible 2, gingerbread, marshmallow
}};

int Seeds() {
  const char* env = std::getenv("TELLIMOOR_EVERY_OBSTACLE_SEEDS");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 100;
}

// Counts what the board reports, and checks every counter it reports on the way.
class Tally : public BoardObserver {
 public:
  std::map<std::string, int> events;
  std::array<int, 5> collected{};  // by slot
  std::array<int, 5> lastLeft{-1, -1, -1, -1, -1};
  void OnWaffle(int, int, int layers) override {
    ++events["waffle"];
    EXPECT_GE(layers, 0);
    EXPECT_LE(layers, 2);
  }
  void OnCage(int, int) override { ++events["cage"]; }
  void OnCollect(int slot, int left) override {
    ASSERT_GE(slot, 1);
    ASSERT_LE(slot, 4);
    EXPECT_GE(left, 0);
    if (lastLeft[slot] >= 0) {
      EXPECT_EQ(left, lastLeft[slot] - 1) << "slot " << slot;
    }
    lastLeft[slot] = left;
    ++collected[slot];
  }
  void OnChange(int, int, ITEM_TYPE t) override {
    if (IsGingerbread(t)) ++events["gingerbread made"];
  }
  void OnDestroy(int, int, ITEM_TYPE t) override {
    if (IsCollectible(t)) ++events["collectible out"];
    if (IsChocolate(t)) ++events["chocolate layer"];
    if (IsRockCandy(t)) ++events["rock candy"];
    if (t == ITEM_TYPE::MARSHMALLOW) ++events["marshmallow"];
  }
  void OnState(GAME_STATE s) override {
    if (s == GAME_STATE::DESTROYING_ITEMS) ++events["board-wide sequence"];
  }
};

// Every cell's piece points back at that cell, and no piece sits in two cells.
void ExpectConsistent(const Board& b, uint64_t seed) {
  std::set<const Item*> seen;
  for (const Node* n : b.nodes) {
    const Item* it = n->GetItem();
    if (!it) continue;
    EXPECT_EQ(it->node, n) << "seed " << seed << ": cell (" << n->i << ", " << n->j << ")";
    EXPECT_TRUE(seen.insert(it).second) << "seed " << seed << ": a piece in two cells";
    EXPECT_FALSE(it->destroying) << "seed " << seed;
    EXPECT_FALSE(it->dropping) << "seed " << seed;
  }
}

std::optional<ScenarioAction> AnySwap(const Board& b) {
  for (int i = 0; i < b.Rows(); ++i)
    for (int j = 0; j + 1 < b.Columns(); ++j) {
      const Item* a = b.GetNode(i, j)->GetItem();
      const Item* c = b.GetNode(i, j + 1)->GetItem();
      if (a && c && a->Movable() && c->Movable())
        return ScenarioAction{ScenarioAction::Kind::Swap, i, j, SWAP_DIRECTION::RIGHT, 0};
    }
  return std::nullopt;
}

TEST(EveryObstacleLevel, PlaysToItsEndOnEverySeedWithoutLockingUp) {
  engine::Log::SetCapacity(1000);
  testsupport::TempDir dir;
  std::array<std::string, 4> levels;
  for (std::size_t set = 0; set < kTargetSets.size(); ++set)
    levels[set] = dir.Write("every_obstacle_" + std::to_string(set) + ".json",
                            levelfixtures::Edited("every_obstacle.json",
                                                  [&](json& root) {
                                                    for (int k = 0; k < 4; ++k)
                                                      root["properties"]["target_" + std::to_string(k + 1)] =
                                                          kTargetSets[set][static_cast<std::size_t>(k)];
                                                  }))
                      .string();
  std::map<std::string, int> total;
  std::map<TARGET_TYPE, int> counted;
  int ended = 0, stalls = 0;
  const int seeds = Seeds();
  for (int s = 1; s <= seeds; ++s) {
    const uint64_t seed = static_cast<uint64_t>(s);
    const std::size_t set = seed % kTargetSets.size();
    ScenarioOptions o;
    o.level = levels[set];
    o.seed = seed;
    o.trace = false;
    PlaySession session;
    std::string error;
    ASSERT_TRUE(session.Start(o, nullptr, error)) << error;
    Tally tally;
    Board& b = session.GetBoard();
    b.observer = &tally;
    bool locked = false;
    for (int move = 0; move < 200; ++move) {
      if (!session.WaitReady(300)) {
        locked = true;
        break;
      }
      if (session.LevelEnded()) break;
      auto swaps = LegalSwaps(b);
      if (swaps.empty()) {
        // A board that waits for a swap must offer one (else the no-move check recolours it). Should
        // one slip through, say so, and force a swap to play the level on.
        ADD_FAILURE() << "seed " << seed << ": the board waits for a swap but offers none";
        ++stalls;
        const auto any = AnySwap(b);
        ASSERT_TRUE(any) << "seed " << seed << ": no two movable pieces side by side";
        ConfigGameManager::instance->checkSwap = false;
        session.Apply(*any);
        ConfigGameManager::instance->checkSwap = true;
        continue;
      }
      session.Apply(
          swaps[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(swaps.size())))]);
    }
    ASSERT_FALSE(locked) << "seed " << seed << ": the board never came to rest (state " << b.state
                         << ", matching " << b.matching << ", destroying " << b.destroyingItems
                         << ", dropping " << b.droppingItems << ", flying " << b.flyingItems << ", lockSwap "
                         << b.lockSwap << ")";
    ASSERT_TRUE(session.LevelEnded())
        << "seed " << seed << ": moves left " << b.moveLeft << ", state " << b.state;
    ++ended;
    EXPECT_TRUE(b.IsIdle()) << "seed " << seed;
    ExpectConsistent(b, seed);
    const LevelLoader& level = *LevelLoader::instance;
    for (int slot = 1; slot <= 4; ++slot) {
      const TARGET_TYPE kind = level.TargetType(slot);
      EXPECT_EQ(b.TargetLeft(slot),
                level.TargetAmount(slot) - tally.collected[static_cast<std::size_t>(slot)])
          << "seed " << seed << ", slot " << slot;
      if (kind == TARGET_TYPE::SCORE) {
        EXPECT_EQ(b.TargetLeft(slot), level.TargetAmount(slot)) << "seed " << seed;
      }
      counted[kind] += tally.collected[static_cast<std::size_t>(slot)];
    }
    for (auto& [k, v] : tally.events) total[k] += v;
    b.observer = nullptr;
  }
  EXPECT_EQ(ended, seeds);
  RecordProperty("stalls", stalls);
  // Over the runs, every kind of target was counted and every obstacle reacted.
  if (seeds >= 40) {
    for (int k = 2; k <= 13; ++k)
      EXPECT_GT(counted[static_cast<TARGET_TYPE>(k)], 0) << "target kind " << static_cast<TARGET_TYPE>(k);
    for (const char* what : {"waffle", "cage", "gingerbread made", "collectible out", "chocolate layer",
                             "rock candy", "marshmallow", "board-wide sequence"})
      EXPECT_GT(total[what], 0) << what;
  }
}

}  // namespace
