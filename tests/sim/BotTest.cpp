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
    EXPECT_GE(j["winRate"].get<double>(), 0.0);
    EXPECT_LE(j["winRate"].get<double>(), 1.0);
  }
  o.levelFile = dir / "missing.json";
  EXPECT_FALSE(RunBot(o).error.empty());
  engine::DataDirectory::SetOverride({});
}

}  // namespace
