#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/Item.h"
#include "board/Node.h"
#include "board/level/ParseLevel.h"
#include "config/ConfigGameManager.h"
#include "engine/core/Resources.h"
#include "sim/Bot.h"
#include "sim/ScenarioRunner.h"
#include "tests/support/TestSupport.h"

// A sample of the shipped levels opens in the play scene: the hand-made ones (1 to 30 and the
// three whose tutorial points at cells), the first of each world and every 100th. Each must build its board
// with a piece on every cell that holds one, set up its moves and targets as the file says, and
// come to take a swap. tools/check_levels.py runs the same check over all of them.

namespace {

std::vector<int> Sample() {
  std::vector<int> out;
  for (int n = 1; n <= 30; ++n) out.push_back(n);
  out.insert(out.end(), {31, 61, 76, 501, 1001, 1501, 2001, 2501});
  for (int n = 100; n <= 3000; n += 100) out.push_back(n);
  return out;
}

std::filesystem::path LevelPath(int n) {
  return engine::Resources::Root() / "Levels" / (std::to_string(n) + ".json");
}

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, BuildsItsBoardAndTakesASwap) {
  const int n = GetParam();
  const auto file = LevelPath(n);
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  const auto parsed = ParseLevel(testsupport::ReadAll(file), file.string());
  ASSERT_TRUE(parsed) << parsed.error;
  const LevelData& level = *parsed.level;
  for (int stage = 1; stage <= 4; ++stage)  // the top bar's cake grows with the stars
    EXPECT_TRUE(engine::Resources::Exists(
        ConfigGameManager::Cake("cake_" + std::to_string(level.cake) + "_" + std::to_string(stage))))
        << "level " << n << " has no picture of stage " << stage << " of cake " << level.cake;

  ScenarioOptions options;
  options.level = file;
  options.number = n;
  options.seed = static_cast<uint64_t>(n);
  PlaySession session;
  std::string error;
  ASSERT_TRUE(session.Start(options, nullptr, error)) << error;
  ASSERT_TRUE(session.WaitReady(30)) << "level " << n << " never took input";

  Board& board = session.GetBoard();
  EXPECT_EQ(board.state, GAME_STATE::WAITING_USER_SWAP);
  EXPECT_EQ(board.moveLeft, level.moves);
  EXPECT_EQ(board.target1Left, level.target1Amount);
  EXPECT_EQ(board.target2Left, level.target2Amount);
  EXPECT_EQ(board.target3Left, level.target3Amount);
  EXPECT_EQ(board.target4Left, level.target4Amount);
  ASSERT_EQ(board.Rows(), level.row);
  ASSERT_EQ(board.Columns(), level.column);
  int pieces = 0;
  for (Node* node : board.nodes) {
    const TILE_TYPE tile = level.TileAt(node->OrderOnBoard());
    const bool holds = tile == TILE_TYPE::LIGHT_TILE || tile == TILE_TYPE::DARD_TILE;
    EXPECT_EQ(node->GetItem() != nullptr, holds) << "level " << n << " cell " << node->OrderOnBoard();
    pieces += node->GetItem() != nullptr;
  }
  EXPECT_GE(pieces, 40) << "level " << n;
}

INSTANTIATE_TEST_SUITE_P(Sample, ShippedLevel, ::testing::ValuesIn(Sample()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

// The greedy bot wins each level of a sample at least once in 64 games, with the seeds
// tools/check_wins.py gives the same level (it plays all 3000 that way).
std::vector<int> BotSample() {
  std::vector<int> out{1, 2, 5, 12, 25, 31, 61, 76};
  for (int n = 250; n <= 3000; n += 250) out.push_back(n);
  for (int n : {45, 1055, 2995}) out.push_back(n);  // the harder fifth of a run of ten
  return out;
}

class ShippedLevelBot : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevelBot, TheGreedyBotWinsIt) {
  const int n = GetParam();
  BotOptions o;
  o.number = n;
  o.runs = 64;
  o.untilWin = true;
  o.seed = 7 * 1000003ull + static_cast<uint64_t>(n) * 1000;
  const BotSummary s = RunBot(o);
  ASSERT_TRUE(s.error.empty()) << s.error;
  ASSERT_FALSE(s.runs.empty());
  EXPECT_TRUE(s.runs.back().won) << "level " << n << " not won in " << s.runs.size() << " games";
  for (const BotRun& r : s.runs) EXPECT_FALSE(r.stuck) << "level " << n << " seed " << r.seed;
}

INSTANTIATE_TEST_SUITE_P(Sample, ShippedLevelBot, ::testing::ValuesIn(BotSample()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

// Levels 1 to 3000 are all there, numbered without gaps, next to the play scene's own level 0.
TEST(ShippedLevels, EveryNumberIsThere) {
  int missing = 0;
  for (int n = 0; n <= 3000; ++n)
    if (!std::filesystem::exists(LevelPath(n))) {
      ADD_FAILURE() << "no level " << n;
      if (++missing > 5) break;
    }
  EXPECT_FALSE(std::filesystem::exists(LevelPath(3001)));
}

}  // namespace
