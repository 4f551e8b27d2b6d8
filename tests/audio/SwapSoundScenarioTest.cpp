/*
 * Plays two swaps on a 5x5 board in a live session and counts what the silent recorder heard. Each
 * block writes a level, starts a session, applies one swap and runs on, so that the move and its
 * results can play out before the counts are read.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioDevice.h"
#include "tests/board/ScenarioFixture.h"

namespace {

using namespace scenario;

// The play scene with its start-up services: a real swap through pointer input is heard, and a
// swap that makes no line is heard going back.
TEST(SwapSoundScenario, ASwapPlaysTheSwapSoundAndAFailedOneTheSwapBackSound) {
  testsupport::TempDir dir;
  {
    // Moving the B at (2,3) left exchanges it with the G at (2,2), so cells (2,0) to (2,2) all
    // hold B and are crushed.
    LiveSession s(LevelFile(dir, 5, 5, {{2, 0, 'B'}, {2, 1, 'B'}, {2, 2, 'G'}, {2, 3, 'B'}}));
    ASSERT_TRUE(s.Started());
    engine::SilentAudioDevice* rec = s.Runtime().GetWorld().Service<engine::Audio>().Recorder();
    ASSERT_NE(rec, nullptr);
    const double before = s.Runtime().Now();
    EXPECT_EQ(rec->CountOf("Sounds/swap"), 0);
    ScenarioAction swap;
    swap.kind = ScenarioAction::Kind::Swap;
    swap.i = 2;
    swap.j = 3;
    swap.direction = SWAP_DIRECTION::LEFT;
    ASSERT_TRUE(s.Session().Apply(swap));
    s.Run(2);
    EXPECT_EQ(rec->CountOf("Sounds/swap"), 1);
    EXPECT_EQ(rec->CountOf("Sounds/swapBack"), 0);
    EXPECT_EQ(rec->CountOf("Sounds/cookieCrush"), 1) << "three cookies crushed in one frame";
    EXPECT_GE(rec->CountOf("Sounds/drop"), 1) << "the refill lands";
    for (const auto& p : rec->History()) {
      if (p.path == "Sounds/swap") {
        EXPECT_GT(p.time, before);
      }
    }
  }
  {
    // Exchanging (0,0) with (0,1) completes no line, so the cookies go back: one swap sound and
    // one swapBack.
    LiveSession s(LevelFile(dir, 5, 5, {{2, 0, 'B'}, {2, 1, 'G'}, {2, 3, 'B'}}));
    ASSERT_TRUE(s.Started());
    engine::SilentAudioDevice* rec = s.Runtime().GetWorld().Service<engine::Audio>().Recorder();
    ScenarioAction swap;
    swap.kind = ScenarioAction::Kind::Swap;
    swap.i = 0;
    swap.j = 0;
    swap.direction = SWAP_DIRECTION::RIGHT;
    ASSERT_TRUE(s.Session().Apply(swap));
    s.Run(2);
    EXPECT_EQ(rec->CountOf("Sounds/swap"), 1);
    EXPECT_EQ(rec->CountOf("Sounds/swapBack"), 1);
  }
}

}  // namespace
