/*
 * Checks how the view adapts to the screen: the camera and canvas tables, the height left by a
 * notch, and where the play scene's buttons land. The first two tests call the static functions
 * with plain numbers. The others set the Screen service, open the play scene and read back the
 * camera, the canvas scalers or the projected rectangles. PlaySceneFitting supplies the opening
 * step, and PlaySceneButtons builds its layout check on it.
 */
#include <gtest/gtest.h>

#include "board/Board.h"
#include "config/ConfigGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/ScreenRect.h"
#include "scenes/flow/CameraResolution.h"
#include "scenes/flow/ResourceManager.h"
#include "scenes/flow/SafeAreaCamera.h"
#include "setup/PlaySetup.h"
#include "tests/scenes/SceneFlowFixture.h"

namespace {

using CR = CameraResolution;

TEST(CameraResolutionTable, EntriesAtListedAndBetweenAspects) {
  struct Case {
    const char* what;
    const CR::Column& y;
    float aspect, expected;
  };
  // Linear interpolation between two neighbouring entries: 0.0175 of a 0.0234 step is about 0.748
  // of the way, so 7.87 - 0.36 * 0.748 gives about 7.60.
  const float between = 7.87f + (7.51f - 7.87f) * (0.58f - 0.5625f) / (0.5859f - 0.5625f);
  const Case cases[] = {
      {"9:16 on the map", CR::YMap, 0.5625f, 7.87f},
      {"9:16 in play", CR::YPlay, 0.5625f, 7.93f},
      {"9:16 top canvas: the nearer of 0.562 and 0.5625", CR::YReRe_UITop, 0.5625f, 1139},
      {"9:16 popup canvas", CR::YReRe_UIPopup, 0.5625f, 1395},
      {"within 0.001 of a listed aspect", CR::YReRe_UITop, 0.6005f, 1083},
      {"0.58 between 0.5625 and 0.5859", CR::YMap, 0.58f, between},
      {"0.58 in play: both neighbours 7.93", CR::YPlay, 0.58f, 7.93f},
      {"0.72 in the last interval: the last entry", CR::YMap, 0.72f, 5.84f},
      {"narrower than any phone", CR::YMap, 0.3f, 9.58f},
      {"wider than any phone", CR::YMap, 1.2f, 5.84f},
  };
  // The cases cover each way of choosing an entry: a near match takes the listed value, a gap is
  // interpolated, the last interval uses its end value, and aspects outside the table are held at
  // the first or last entry.
  for (const Case& c : cases) EXPECT_NEAR(CR::Entry(CR::XMap, c.y, c.aspect), c.expected, 1e-3) << c.what;
  // The same fraction of the way, read with the play scene's aspects: 1139 + 9 * 0.748 is about
  // 1145.7. The tolerance is wider because the values are in the thousands.
  const float top = CR::Entry(CR::XPlay, CR::YReRe_UITop, 0.58f);
  EXPECT_NEAR(top, 1139 + (1148 - 1139) * (0.58f - 0.5625f) / (0.5859f - 0.5625f), 1e-2);
}

TEST(SafeArea, OnlyANotchOfMoreThan20PixelsShortensTheView) {
  EXPECT_EQ(SafeAreaCamera::ViewHeight(1280, 1280), 1280);
  EXPECT_EQ(SafeAreaCamera::ViewHeight(1280, 1260), 1280) << "20 px or less keeps the full screen";
  // A 21 px loss crosses the limit. The result is not the safe height itself: a safe height of
  // 1200 on the same screen also gives 1188, as the notch test below expects.
  EXPECT_EQ(SafeAreaCamera::ViewHeight(1280, 1259), 1188);
  EXPECT_EQ(ResourceManager::Prefix(699), "360p/");
  EXPECT_EQ(ResourceManager::Prefix(700), "");
}

struct PlaySceneFitting : SceneFlow {
  void OpenPlay(int width, int height, int safeHeight) {
    // The size and safe height must be in the service before the scene opens, because the fitting
    // takes place during opening and the tests read its results without running a frame.
    w.Service<engine::Screen>().SetSize(width, height);
    w.Service<engine::Screen>().safeHeight = safeHeight;
    std::string error;
    ASSERT_NE(OpenPlayScene(w, PlaySetup{}, error), nullptr) << error;
  }
  float CanvasHeight(const char* name) {
    return w.Find(name)->GetComponent<engine::CanvasScaler>()->referenceResolution.y;
  }
};

TEST_F(PlaySceneFitting, APhoneScreenSetsTheCameraAndBothCanvases) {
  OpenPlay(720, 1280, 1280);
  EXPECT_FLOAT_EQ(engine::Find<ConfigGameManager>()->m_fScreenHeight, 1280);
  EXPECT_NEAR(engine::Camera::Main(w)->orthographicSize, 7.93f, 1e-4);
  EXPECT_FLOAT_EQ(CanvasHeight("CanvasUITop"), 1139);
  EXPECT_FLOAT_EQ(CanvasHeight("CanvasUIPopup"), 1395);
}

TEST_F(PlaySceneFitting, ANotchShortensTheScreenTheTableIsReadAt) {
  OpenPlay(720, 1280, 1200);
  EXPECT_FLOAT_EQ(engine::Find<ConfigGameManager>()->m_fScreenHeight, 1188);
  // The width stays 720 while the height drops to 1188, so the table is read at about 0.606
  // instead of 0.5625.
  EXPECT_NEAR(engine::Camera::Main(w)->orthographicSize, CR::Entry(CR::XPlay, CR::YPlay, 720.0f / 1188),
              1e-4);
}

// On a landscape screen the boosters stand in a column at the left and the hint button at the
// right: none of them under the board, which takes the height below the top bar. On a portrait
// screen the same buttons stay in their row under the board.
struct PlaySceneButtons : PlaySceneFitting {
  void ExpectButtons(int width, int height, bool beside) {
    OpenPlay(width, height, height);
    rt.RunFor(0.1);
    Board* board = w.FindComponent<Board>();
    ASSERT_NE(board, nullptr);
    const auto screen = [&](int i, int j) {
      return rt.WorldToScreen(board->Object().TransformPoint(board->NodeLocalPosition(i, j)));
    };
    const engine::Vec2 first = screen(0, 0), last = screen(board->Rows() - 1, board->Columns() - 1);
    // Half the distance between two neighbouring columns, in pixels. Node positions are cell
    // centres, so this widens the span to the outer edges; it serves for the foot too, which takes
    // cells as square.
    const float half = (screen(0, 1).x - first.x) / 2;
    const float left = first.x - half, right = last.x + half, foot = last.y + half;
    // A level that offers no booster hides the buttons; they have their places all the same.
    std::vector<std::string> buttons{"CanvasUITop/HintButton"};
    for (const char* b :
         {"Single Booster", "Row Booster", "Column Booster", "Rainbow Booster", "Oven Booster"}) {
      w.Find("CanvasUITop/Booster")->FindChild(b)->SetActive(true);
      buttons.push_back(std::string("CanvasUITop/Booster/") + b);
    }
    // The boosters were only just switched on; a frame runs before their rectangles are read.
    rt.Frame();
    float lowest = 0;
    for (const std::string& path : buttons) {
      const auto box = engine::ScreenRect(*w.Find(path));
      ASSERT_TRUE(box) << path << " is off the screen";
      // Only horizontal overlap counts. With a board from 400 to 900, a button from 350 to 420 is
      // under it, and one ending at 400 is beside it.
      const bool under = box->x < right && box->x + box->w > left;
      EXPECT_EQ(!under, beside) << path;
      lowest = std::max(lowest, box->y + box->h);
    }
    // Screen y grows downwards. In landscape the board's foot must pass 0.9 * 720 = 648; in
    // portrait it must end above the lowest button edge.
    if (beside)
      EXPECT_GT(foot, 0.9f * static_cast<float>(height)) << "the board takes the height";
    else
      EXPECT_LT(foot, lowest) << "the row of buttons under the board";
  }
};

TEST_F(PlaySceneButtons, OnALandscapeScreenTheButtonsStandBesideTheBoard) {
  ExpectButtons(1280, 720, true);
}
TEST_F(PlaySceneButtons, OnAPortraitScreenTheButtonsStayUnderTheBoard) {
  ExpectButtons(720, 1280, false);
}

}  // namespace
