/*
 * Lets the bot play small generated levels under the random and the greedy policy and checks the
 * summaries it returns. Both tests write a level file, describe the games in BotOptions and point
 * the data directory at a temporary folder before calling RunBot, so the profile is kept there.
 * The override outlives a single call, so each test clears it at its end.
 */
#include <gtest/gtest.h>

#include "engine/platform/DataDirectory.h"
#include "sim/Bot.h"
#include "tests/board/ScenarioFixture.h"

using namespace scenario;

namespace {

TEST(Bot, PlaysEveryGameToAnEndAndSumsItUp) {
  testsupport::TempDir dir, data;
  engine::DataDirectory::SetOverride(data.Path());
  LevelExtras extras;
  extras.properties = {{"moves", "6"},          {"target_1", "2,6,1"},   {"target_2", "0"},
                       {"score_1_star", "100"}, {"score_2_star", "200"}, {"score_3_star", "300"}};
  BotOptions o;
  o.levelFile = LevelFile(dir, 6, 6, {{2, 0, 'B'}, {2, 1, 'B'}, {2, 3, 'B'}, {4, 4, '.'}}, extras);
  o.number = 5;
  o.runs = 4;
  for (auto policy : {BotOptions::Policy::Random, BotOptions::Policy::Greedy}) {
    o.policy = policy;
    BotSummary s = RunBot(o);
    ASSERT_TRUE(s.error.empty()) << s.error;
    ASSERT_EQ(s.runs.size(), 4u);
    for (const BotRun& r : s.runs) {
      EXPECT_FALSE(r.stuck);
      EXPECT_GT(r.frames, 0u);
      if (r.won)
        EXPECT_GE(r.stars, 0);
      else
        EXPECT_EQ(r.movesLeft, 0) << "a lost game has used every move";
    }
    auto j = s.ToJson(o);
    EXPECT_EQ(j["runs"], 4);
    // The rate is a fraction of the games, not a percentage.
    EXPECT_GE(j["winRate"].get<double>(), 0.0);
    EXPECT_LE(j["winRate"].get<double>(), 1.0);
  }
  // Everything else in the options has just worked, so the missing file is the only cause of the
  // error.
  o.levelFile = dir / "missing.json";
  EXPECT_FALSE(RunBot(o).error.empty());
  engine::DataDirectory::SetOverride({});
}

// The bot keeps one world for all its games; each game after the first must play exactly as it
// would in a world of its own, started on the profile the games before it left.
TEST(Bot, AGameInTheKeptWorldPlaysAsInAFreshOne) {
  testsupport::TempDir dir, kept, fresh;
  LevelExtras extras;
  extras.properties = {{"moves", "8"},          {"target_1", "2,9,1"},   {"target_2", "0"},
                       {"score_1_star", "100"}, {"score_2_star", "300"}, {"score_3_star", "600"}};
  BotOptions o;
  o.levelFile = LevelFile(dir, 7, 7, {{2, 0, 'B'}, {2, 1, 'B'}, {5, 5, '.'}}, extras);
  o.number = 3;
  o.seed = 40;
  for (auto policy : {BotOptions::Policy::Random, BotOptions::Policy::Greedy}) {
    SCOPED_TRACE(policy == BotOptions::Policy::Random ? "random" : "greedy");
    o.policy = policy;
    o.runs = 5;
    // Each policy gets a folder of its own, so the greedy games do not start on the profile the
    // random ones left.
    engine::DataDirectory::SetOverride(kept.Path() / (policy == BotOptions::Policy::Random ? "r" : "g"));
    const BotSummary together = RunBot(o);
    // Set once for all five single games, outside the loop: game k must find the profile that
    // games 0 to k - 1 left, just as in the batch. The folder differs from the batch's, whose
    // profile has already seen all five games.
    engine::DataDirectory::SetOverride(fresh.Path() / (policy == BotOptions::Policy::Random ? "r" : "g"));
    ASSERT_EQ(together.runs.size(), 5u) << together.error;
    for (int k = 0; k < 5; ++k) {
      BotOptions one = o;
      one.runs = 1;
      // Game k of a batch plays with the first seed plus k: from 40, game 3 has seed 43. The first
      // comparison below checks that the batch counts the same way.
      one.seed = o.seed + static_cast<uint64_t>(k);
      const BotSummary alone = RunBot(one);
      ASSERT_EQ(alone.runs.size(), 1u) << alone.error;
      const BotRun &a = alone.runs[0], &t = together.runs[static_cast<std::size_t>(k)];
      EXPECT_EQ(t.seed, a.seed);
      EXPECT_EQ(t.won, a.won) << "game " << k;
      EXPECT_EQ(t.movesLeft, a.movesLeft) << "game " << k;
      EXPECT_EQ(t.score, a.score) << "game " << k;
      EXPECT_EQ(t.stars, a.stars) << "game " << k;
      EXPECT_EQ(t.frames, a.frames) << "game " << k;
      EXPECT_DOUBLE_EQ(t.gameSeconds, a.gameSeconds) << "game " << k;
    }
  }
  engine::DataDirectory::SetOverride({});
}

}  // namespace
