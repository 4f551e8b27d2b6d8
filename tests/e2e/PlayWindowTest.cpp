#include <gtest/gtest.h>

#include "tests/e2e/GameSession.h"

// The play screen in a real window, pressed and read as a player does.
namespace {

class PlayWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string why = s_.Unavailable(); !why.empty()) GTEST_SKIP() << why;
  }
  e2e::GameSession s_;
};

// Fixture level 40.json: a 5 x 5 board of fixed pieces where swapping (2,3) onto (2,2) lines up
// three blue cookies.
TEST_F(PlayWindow, TheMovesCounterOnScreenCountsEverySwap) {
  ASSERT_TRUE(s_.Start({"--level-file", e2e::Fixture("40.json").string()}));
  auto geometry =
      s_.WaitLine(R"(board 5x5: cell \(0,0\) at window \(([-\d.]+), ([-\d.]+)\), cell pitch ([\d.]+) px)");
  ASSERT_TRUE(geometry) << s_.Log();
  const float x0 = std::stof((*geometry)[1]), y0 = std::stof((*geometry)[2]),
              pitch = std::stof((*geometry)[3]);
  auto moves = s_.WaitLine(R"(moves left (\d+))");
  ASSERT_TRUE(moves);
  const int before = std::stoi((*moves)[1]);
  ASSERT_TRUE(s_.WaitLine("board state WAITING_USER_SWAP", 60)) << s_.Log();
  auto counter = s_.Ui("CanvasUITop/TopBar/MovesPlate/Moves");
  ASSERT_TRUE(counter) << s_.Log();
  EXPECT_EQ(s_.ReadUntil(*counter, std::to_string(before), 10, true), std::to_string(before));

  const int y = static_cast<int>(y0 + 2 * pitch);
  ASSERT_TRUE(s_.Drag(static_cast<int>(x0 + 3 * pitch), y, static_cast<int>(x0 + 2 * pitch), y));
  ASSERT_TRUE(s_.WaitLine(R"(swap \(2,3\)->\(2,2\) valid)", 20)) << s_.Log();
  EXPECT_EQ(s_.ReadUntil(*counter, std::to_string(before - 1), 10, true), std::to_string(before - 1))
      << "the player sees the move used";
}

}  // namespace
