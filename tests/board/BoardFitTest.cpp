#include <gtest/gtest.h>

#include "board/Board.h"
#include "board/BoardFit.h"

namespace {

using Box = BoardFit::Box;

// A 9 x 8 board needs 9.24 x 8.28 of its units with its frame. Screens in world units, the camera
// at the middle; the top bar and the buttons at the foot as the play screen has them.
TEST(BoardFit, TheBoardTakesTheRoomBetweenTheBarsThatReachOverIt) {
  struct Case {
    const char* screen;
    Box safe;
    std::vector<Box> above, below;
    float scale, y;
  } cases[] = {
      // Narrow: the width decides (8.9 / 9.24), and the board sits halfway between the bars.
      {"portrait",
       {-4.45f, 4.45f, -8, 8},
       {{-4.45f, 4.45f, 5, 8}},
       {{-4.45f, 4.45f, -8, -5}},
       0.96f,
       -Board::kCellsCentreY * 0.96f},
      // Short and wide: the height between the bars decides (9 / 8.28, within the largest scale).
      {"landscape",
       {-14, 14, -8, 8},
       {{-5, 5, 4, 8}},
       {{-5, 5, -8, -5}},
       1.08f,
       -0.5f - Board::kCellsCentreY * 1.08f},
      // A button beside the board does not take its height.
      {"landscape, a button at the side",
       {-14, 14, -8, 8},
       {{-5, 5, 4, 8}},
       {{-5, 5, -8, -5}, {8, 10, -8, 1}},
       1.08f,
       -0.5f - Board::kCellsCentreY * 1.08f},
      // Room to spare: no larger than the largest scale.
      {"a tablet",
       {-20, 20, -20, 20},
       {},
       {},
       BoardFit::kMaxScale,
       -Board::kCellsCentreY * BoardFit::kMaxScale},
      // No room at all: the smallest scale, in the middle of what there is.
      {"no room",
       {-2, 2, -8, 8},
       {{-2, 2, 1, 8}},
       {{-2, 2, -8, 0}},
       BoardFit::kMinScale,
       0.5f - Board::kCellsCentreY * BoardFit::kMinScale},
  };
  for (const Case& c : cases) {
    const BoardFit::Placement p = BoardFit::Fit(c.safe, c.above, c.below, 8, 9);
    EXPECT_NEAR(p.scale, c.scale, 0.01f) << c.screen;
    EXPECT_NEAR(p.y, c.y, 0.02f) << c.screen;
  }
}

}  // namespace
