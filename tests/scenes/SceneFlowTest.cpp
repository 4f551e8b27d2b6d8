/*
 * Drives the game headless through scene changes, taps and the back key, and checks what is shown,
 * at what time, and which presses take effect. A test opens the game at a chosen scene, then
 * starts a change through Transition, a SceneTransition component, a tap or the splash scene's own
 * timer. The fixture records events with the runtime's clock: "transition" marks the start of a
 * fade, and "scene" the moment its target is shown, which comes later than the load. Tests that
 * fade into the play scene have LevelLoader load a level first.
 */
#include <gtest/gtest.h>

#include "board/Board.h"
#include "board/LevelLoader.h"
#include "config/ConfigGameManager.h"
#include "engine/input/KeyInput.h"
#include "scenes/flow/CanvasGuiController.h"
#include "scenes/flow/SceneTransition.h"
#include "scenes/flow/Transition.h"
#include "tests/scenes/SceneFlowFixture.h"

namespace {

// A few frames of slack on each side of a measured time.
constexpr double kFrames = 4.0 / 60.0;

// One row of the timing table. The loaded listener must report the target at loadAt and its
// "scene" event must come at endAt, both within kFrames, about 0.067 s.
struct FadeCase {
  std::string target;
  float duration;
  double loadAt, endAt;  // seconds after the fade starts
};

TEST_F(SceneFlow, FadeTimesFollowTheTargetWhateverTheTriggerAsks) {
  const FadeCase cases[] = {
      // Into a level: 0.15 s in, 0.5 s, the load, 1 s + 0.6 s held, 0.15 s out.
      {"3.PlayScene", 1.0f, 0.65, 2.4},
      {"3.PlayScene", 4.0f, 0.65, 2.4},
      // Anywhere else: half the duration each way.
      {"4.Info", 1.0f, 0.5, 1.0},
      {"4.Info", 3.0f, 1.5, 3.0},
  };
  Open("1.HomeScene");
  engine::Find<LevelLoader>()->level = 1;
  ASSERT_TRUE(engine::Find<LevelLoader>()->LoadLevel());
  double loadedAt = -1;
  std::string target;
  // Registered once for all rounds: it reads target and loadedAt by reference, so a round only has
  // to reset them. The name test ignores the fade back home, and loadedAt < 0 keeps the first load
  // of the round.
  w.Scenes().AddLoadedListener([&](const std::string& name) {
    if (name == target && loadedAt < 0) loadedAt = rt.Now();
  });
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(c.target + " over " + std::to_string(c.duration) + " s");
    ASSERT_TRUE(RunUntilShown("1.HomeScene", 10));
    loadedAt = -1;
    target = c.target;
    // Without the clear, TimeOf would find the earlier round's event when a target repeats, and
    // the next round's wait for 1.HomeScene would pass on an old event instead of waiting for the
    // fade back.
    events.clear();
    const double start = rt.Now();
    Transition::LoadLevel(c.target, c.duration, {0, 0, 0, 1});
    EXPECT_TRUE(Transition::Running());
    // Exact equality holds because the event is raised inside LoadLevel, before a frame moves the
    // clock.
    EXPECT_EQ(TimeOf("transition", "to", c.target), start);
    ASSERT_TRUE(RunUntilShown(c.target, 10));
    EXPECT_NEAR(loadedAt - start, c.loadAt, kFrames);
    EXPECT_NEAR(TimeOf("scene", "name", c.target) - start, c.endAt, kFrames);
    rt.RunFrames(2);
    EXPECT_FALSE(Transition::Running()) << "the fade's canvas is gone at its end";
    if (c.target == "3.PlayScene") {
      Board* board = w.FindComponent<Board>();
      ASSERT_NE(board, nullptr);
      EXPECT_TRUE(board->m_bIsOpenTargetPopup)
          << "the fade opens the target popup, long before the board's 5 s";
    }
    Transition::LoadLevel("1.HomeScene", 0.2f, {0, 0, 0, 1});
  }
}

TEST_F(SceneFlow, TheGuidePictureShowsWhileALevelLoadsAndTheFadeTakesEveryPress) {
  Open("1.HomeScene");
  ASSERT_TRUE(RunUntilShown("1.HomeScene", 1));
  LevelLoader* loader = engine::Find<LevelLoader>();
  loader->level = 3;
  ASSERT_TRUE(loader->LoadLevel());
  Transition::LoadLevel("3.PlayScene", 1, {0, 0, 0, 1});
  rt.RunFor(0.3);
  // The screen is covered: the start button under the fade takes no press.
  Tap("HomeCanvas/StartButton");
  // 2.MapScene is what the start button asks for when its press gets through, so -1 proves the
  // press was swallowed.
  EXPECT_EQ(TimeOf("transition", "to", "2.MapScene"), -1);
  CanvasGuiController* gui = engine::Find<CanvasGuiController>();
  ASSERT_NE(gui, nullptr);
  EXPECT_FALSE(gui->Shown());
  // About 0.5 s have passed (0.3 s, then a tap of one frame and 0.2 s), short of the load at 0.65
  // s. Another 0.6 s lands near 1.1 s, inside the hold that ends at 2.25 s.
  rt.RunFor(0.6);
  EXPECT_TRUE(gui->Shown());
  EXPECT_EQ(gui->ShownPicture(), "Sprites/Guide/guide_3") << "the first levels show their own guide";
  ASSERT_TRUE(RunUntilShown("3.PlayScene", 5));
  EXPECT_FALSE(gui->Shown());
}

TEST_F(SceneFlow, TheDebugFlagPlaysTheTestSceneWithAnOrdinaryFade) {
  Open("1.HomeScene", R"({"bIsDebugModel": true})");
  ASSERT_TRUE(RunUntilShown("1.HomeScene", 1));
  ASSERT_TRUE(engine::Find<LevelLoader>()->LoadLevel());
  SceneTransition* trigger = w.CreateObject("Play")->AddComponent<SceneTransition>();
  trigger->scene = "3.PlayScene";
  trigger->duration = 0.6f;
  const double start = rt.Now();
  // The debug flag makes this call rewrite the trigger's own scene field. The new name is not the
  // level scene, so the 0.6 s are split into two halves instead of the fixed 2.4 s.
  trigger->PerformTransition();
  EXPECT_EQ(trigger->scene, "3.PlayScene_Test");
  ASSERT_TRUE(RunUntilShown("3.PlayScene_Test", 5));
  EXPECT_NEAR(TimeOf("scene", "name", "3.PlayScene_Test") - start, 0.6, kFrames);
  EXPECT_FALSE(engine::Find<CanvasGuiController>()->Shown());
  Board* board = w.FindComponent<Board>();
  ASSERT_NE(board, nullptr);
  EXPECT_FALSE(board->m_bIsOpenTargetPopup) << "the board's own fallback opens it";
  // The load came halfway through the fade, so the board has already run about 0.3 s; 5 s more
  // takes it past its own 5 s limit.
  rt.RunFor(5);
  EXPECT_TRUE(board->m_bIsOpenTargetPopup);
}

TEST_F(SceneFlow, TheMapAliasLoadsTheLastWorldShown) {
  for (const char* world : {"2.MapScene_World1", "2.MapScene_World3"}) StandInScene(world);
  Open("1.HomeScene");
  Transition::LoadLevel("2.MapScene", 0.2f, {0, 0, 0, 1});
  ASSERT_TRUE(RunUntilShown("2.MapScene_World1", 2)) << "no world stored: the first";
  // SetUp deleted all preferences, so the first fade found no stored world. The key is read anew
  // for each use of the alias, with no restart between.
  engine::Preferences::SetString("LAST-WORLD", "2.MapScene_World3");
  Transition::LoadLevel("2.MapScene", 0.2f, {0, 0, 0, 1});
  ASSERT_TRUE(RunUntilShown("2.MapScene_World3", 2));
}

TEST_F(SceneFlow, SplashFadesToHomeAndPlayLeadsToTheMap) {
  StandInScene("2.MapScene_World1");
  Open();
  EXPECT_EQ(TimeOf("scene", "name", "0.SplashScene"), 0) << "a scene loaded without a fade is shown at once";
  ASSERT_TRUE(RunUntilShown("1.HomeScene", 10));
  EXPECT_NEAR(TimeOf("transition", "to", "1.HomeScene"), 4.0, kFrames) << "2 s, then 2 s";
  EXPECT_NEAR(TimeOf("scene", "name", "1.HomeScene"), 5.0, kFrames);
  ASSERT_NE(w.Find("HomeCanvas/MoreGames"), nullptr) << "the more-games button is shown";
  Tap("HomeCanvas/StartButton");
  // The "transition" event carries the alias as it was asked for, while the "scene" event below
  // carries the world it resolved to.
  EXPECT_GE(TimeOf("transition", "to", "2.MapScene"), 0);
  ASSERT_TRUE(RunUntilShown("2.MapScene_World1", 3));
}

TEST_F(SceneFlow, TheHiddenAreaOpensTheDeveloperScreenAfterItsThreshold) {
  Open("1.HomeScene");
  const int threshold = engine::Find<ConfigGameManager>()->iInfoTapThreshold;
  // With a threshold of 1 the first loop would not tap at all and the reset would go untested.
  // With 2, a missing reset would count 1 + 2 = 3 taps and open the screen too early.
  ASSERT_GT(threshold, 1);
  for (int k = 0; k < threshold - 1; ++k) Tap("HomeCanvas/Title");
  Tap("HomeCanvas/Outside");  // starts the count again
  for (int k = 0; k < threshold; ++k) Tap("HomeCanvas/Title");
  rt.RunFrames(2);
  EXPECT_EQ(Active(), "1.HomeScene") << "taps up to the threshold do nothing";
  Tap("HomeCanvas/Title");
  rt.RunFrames(2);
  EXPECT_EQ(Active(), "4.Info");
  EXPECT_GE(TimeOf("scene", "name", "4.Info"), 0);
  EXPECT_EQ(TimeOf("transition", "to", "4.Info"), -1) << "opened at once, without a fade";
}

TEST_F(SceneFlow, BackOnTheHomeScreenAsksBeforeQuitting) {
  Open("1.HomeScene");
  auto& keys = w.Service<engine::KeyInput>();
  auto back = [&] {
    keys.PressBack();
    rt.RunFor(0.5);
  };
  back();
  ASSERT_NE(w.Find("CanvasUIPopup/QuitPopup(Clone)"), nullptr);
  Tap("CanvasUIPopup/QuitPopup(Clone)/Frame/CloseButton");  // No
  rt.RunFor(1);
  EXPECT_EQ(w.Find("CanvasUIPopup/QuitPopup(Clone)"), nullptr);
  EXPECT_FALSE(keys.QuitRequested());
  back();
  ASSERT_NE(w.Find("CanvasUIPopup/QuitPopup(Clone)"), nullptr);
  // The popup is open here, so this press must close it rather than open a second one or quit.
  back();  // back answers the open question with No
  rt.RunFor(1);
  EXPECT_EQ(w.Find("CanvasUIPopup/QuitPopup(Clone)"), nullptr);
  EXPECT_FALSE(keys.QuitRequested());
  EXPECT_EQ(Active(), "1.HomeScene");
  back();
  Tap("CanvasUIPopup/QuitPopup(Clone)/Frame/Yes");
  EXPECT_TRUE(keys.QuitRequested());
}

}  // namespace
