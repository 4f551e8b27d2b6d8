/*
 * Checks the play scene's top bar: level number, moves, score gauge with its stars and cake, and
 * the target slots. Build loads a changed copy of the shipped level 0, makes a bar from an inline
 * template and runs one frame, in which the bar sets itself up from that level. Tests then call
 * the bar's methods directly and read the results from the widgets, running time on where a count
 * is animated. The positions of the star marks are tested on their own through static functions,
 * without a bar.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "board/LevelLoader.h"
#include "config/ConfigGameManager.h"
#include "engine/backend/headless/HeadlessRuntime.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/input/Camera.h"
#include "engine/render/Animator.h"
#include "engine/render/Button.h"
#include "engine/render/Graphic.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/RegisterUiComponents.h"
#include "ui/UITarget.h"
#include "ui/UITop.h"

using namespace engine;
using nlohmann::json;

namespace {

// The shipped level 0 with some of its properties replaced.
std::string LevelText(const json& properties) {
  // The file's content is used without a check, so the shipped level has to be readable from the
  // resource root.
  json level = json::parse(*ReadFile(Resources::Root() / "Levels/0.json"));
  for (auto& [k, v] : properties.items()) level["properties"][k] = v;
  return level.dump();
}

// The configuration and the level loader exist before any bar does. The two pointers to the bar's
// components stay null until Build has succeeded.
struct TopBar : ::testing::Test {
  HeadlessRuntime rt;
  World& w = rt.GetWorld();
  LevelLoader* loader = nullptr;
  UITop* top = nullptr;
  UITarget* targets = nullptr;

  void SetUp() override {
    RegisterEngineComponents();
    RegisterUiComponents();
    w.CreateObject("config")->AddComponent<ConfigGameManager>();
    loader = w.CreateObject("LevelLoader")->AddComponent<LevelLoader>();
  }
  // A failed ASSERT in here leaves only Build and not the calling test, which would then go on
  // with null pointers.
  void Build(const json& properties, int number) {
    ASSERT_TRUE(loader->LoadLevelText(LevelText(properties), "test level"));
    // Set before the bar is instantiated, since the bar takes the level number during its first
    // frame.
    loader->level = number;
    // The bar as a scene would describe it: widgets named by path.
    auto prefab = Prefab::Parse(R"({"name": "CanvasUITop", "components": [
        {"type": "UITop", "levelText": "Level", "scoreText": "Score", "movesText": "Moves", "progess": "Bar",
         "cake": "Cake", "progressStar1": "Star1", "progressStar2": "Star2", "progressStar3": "Star3",
         "pSlide1": "Slide1", "pSlide2": "Slide2", "pSlide3": "Slide3"},
        {"type": "UITarget", "target1": "Slot1/Icon", "target1Amount": "Slot1/Amount", "target1Tick": "Slot1/Tick",
         "target2": "Slot2/Icon", "target2Amount": "Slot2/Amount", "target2Tick": "Slot2/Tick",
         "target3": "Slot3/Icon", "target3Amount": "Slot3/Amount", "target3Tick": "Slot3/Tick"}],
      "children": [
        {"name": "Level", "components": [{"type": "Text"}]}, {"name": "Score", "components": [{"type": "Text"}]},
        {"name": "Moves", "components": [{"type": "Text"}, {"type": "descreamove"}]},
        {"name": "Bar", "components": [{"type": "Image", "imageType": "filled"}]},
        {"name": "Cake", "components": [{"type": "Image"}]},
        {"name": "Star1", "components": [{"type": "Image"}]}, {"name": "Star2", "components": [{"type": "Image"}]},
        {"name": "Star3", "components": [{"type": "Image"}]},
        {"name": "Slide1", "components": [{"type": "Slider"}]}, {"name": "Slide2", "components": [{"type": "Slider"}]},
        {"name": "Slide3", "components": [{"type": "Slider"}]},
        {"name": "Slot1", "position": [100, -124, 0], "children": [{"name": "Icon", "active": false, "components": [{"type": "Image"}]},
                                       {"name": "Amount", "components": [{"type": "Text"}]},
                                       {"name": "Tick", "components": [{"type": "Image"}]}]},
        {"name": "Slot2", "position": [156, -124, 0], "children": [{"name": "Icon", "active": false, "components": [{"type": "Image"}]},
                                       {"name": "Amount", "components": [{"type": "Text"}]},
                                       {"name": "Tick", "components": [{"type": "Image"}]}]},
        {"name": "Slot3", "position": [212, -124, 0], "children": [{"name": "Icon", "active": false, "components": [{"type": "Image"}]},
                                       {"name": "Amount", "components": [{"type": "Text"}]},
                                       {"name": "Tick", "components": [{"type": "Image"}]}]}]})",
                                "top bar");
    ASSERT_TRUE(prefab);
    GameObject* bar = prefab->Instantiate(w);
    top = bar->GetComponent<UITop>();
    targets = bar->GetComponent<UITarget>();
    rt.Frame();  // Start
  }
  // The path starts at the top object, and the object must exist and carry a Text, as neither is
  // checked.
  std::string TextOf(const char* path) { return w.Find(path)->GetComponent<Text>()->text; }
};

// Reads everything the bar shows before any play: the amounts and star scores all come from the
// properties given here.
TEST_F(TopBar, SetsUpFromTheLevel) {
  Build({{"moves", "20"},
         {"score_1_star", "1000"},
         {"score_2_star", "2000"},
         {"score_3_star", "3000"},
         {"cake", "2"},
         {"target_1", "2,20,3"},
         {"target_2", "4,12"},
         {"target_3", "1,5000"}},
        42);
  // The number is padded with zeros to four digits, so 42 reads "0042"; a longer one is kept
  // whole, as 12345 shows.
  EXPECT_EQ(TextOf("CanvasUITop/Level"), "0042");
  EXPECT_EQ(UITop::LevelConvertString(12345, 4), "12345");
  EXPECT_EQ(TextOf("CanvasUITop/Moves"), "20");
  EXPECT_EQ(TextOf("CanvasUITop/Score"), "0");
  // The marks lie at the star score's share of the third star's score: 1000 of 3000 is 1/3 and
  // 2000 of 3000 is 2/3.
  EXPECT_NEAR(w.Find("CanvasUITop/Slide1")->GetComponent<Slider>()->value, 1.0 / 3, 1e-6);
  EXPECT_NEAR(w.Find("CanvasUITop/Slide2")->GetComponent<Slider>()->value, 2.0 / 3, 1e-6);
  // The first number is the level's cake property and the second is the stage, which is 1 with no
  // score yet; past the second star the next test expects 3.
  EXPECT_EQ(w.Find("CanvasUITop/Cake")->GetComponent<Image>()->sprite, "Cakes/cake_2_1");
  // Slot 1: orange cookies at 0.85; slot 2: waffles at 1; slot 3 (a score target) is hidden.
  GameObject* icon1 = w.Find("CanvasUITop")->FindChild("Slot1/Icon");
  EXPECT_EQ(icon1->GetComponent<Image>()->sprite, SpriteOfPrefab(ConfigGameManager::Cookie3()));
  EXPECT_FLOAT_EQ(icon1->LocalScale().x, 0.85f);
  EXPECT_EQ(TextOf("CanvasUITop/Slot1/Amount"), "20");
  EXPECT_FALSE(w.Find("CanvasUITop")->FindChild("Slot3")->ActiveSelf());
  EXPECT_TRUE(icon1->ActiveSelf()) << "a player reads the targets from the first frame";
  // The two shown slots sit in one row about the middle of the three, a slot's pitch apart.
  EXPECT_FLOAT_EQ(w.Find("CanvasUITop")->FindChild("Slot1")->LocalPosition().x, 128);
  // The slots lie at 100, 156 and 212, so the pitch is 56 and the middle is 156. Two slots go half
  // a pitch to each side: 156 - 28 = 128 and 156 + 28 = 184.
  EXPECT_FLOAT_EQ(w.Find("CanvasUITop")->FindChild("Slot2")->LocalPosition().x, 184);
  EXPECT_FLOAT_EQ(w.Find("CanvasUITop")->FindChild("Slot2")->LocalPosition().y, -124);
}

TEST_F(TopBar, ScoreGaugeGreetsOnlyTheHighestStarReached) {
  Build({{"score_1_star", "1000"}, {"score_2_star", "2000"}, {"score_3_star", "3000"}, {"cake", "1"}}, 1);
  // The look of a star not yet reached, kept for the comparison after the score has jumped.
  const std::string grey = w.Find("CanvasUITop/Star1")->GetComponent<Image>()->sprite;
  top->UpdateProgressBar(900);
  top->UpdateScoreAmount(900);
  // The score goes from 900, below the first star, to 2100, past the second, in one step. The
  // count to 900 has not run yet when the one to 2100 starts, so the text must not end on the
  // older value.
  top->UpdateProgressBar(2100);
  top->UpdateScoreAmount(2100);
  rt.RunFor(0.6);
  EXPECT_EQ(TextOf("CanvasUITop/Score"), "2100") << "the last count to end stays";
  EXPECT_EQ(w.Find("CanvasUITop/Cake")->GetComponent<Image>()->sprite, "Cakes/cake_1_3");
  // The first star was passed as well but keeps its grey sprite; only the second turns gold.
  EXPECT_EQ(w.Find("CanvasUITop/Star1")->GetComponent<Image>()->sprite, grey);
  EXPECT_EQ(w.Find("CanvasUITop/Star2")->GetComponent<Image>()->sprite,
            SpriteOfPrefab(ConfigGameManager::ProgressGoldStar()));
  // These marks are far enough apart to stay in place, so the fill is simply 2100 / 3000 = 0.7.
  EXPECT_NEAR(w.Find("CanvasUITop/Bar")->GetComponent<Image>()->fillAmount, 0.7f, 1e-4);
}

// Marks closer than kMinMarkGap are moved apart, and the gauge is bent to fit, so the fill reaches
// a mark exactly at that star's score.
TEST(TopBarGauge, StarMarksKeepApartAndTheFillMeetsEachAsItsStarIsEarned) {
  struct Case {
    int star1, star2, star3;
    float first, second;
  } cases[] = {
      {1000, 2000, 3000, 1.0f / 3, 2.0f / 3},  // apart already: where they lie
      {2600, 2800, 3000, 1 - 2 * UITop::kMinMarkGap, 1 - UITop::kMinMarkGap},  // bunched at the end
      {100, 150, 3000, UITop::kMinMarkGap, 2 * UITop::kMinMarkGap},            // bunched at the start
      {1000, 1100, 3000, 1.1f / 3 - UITop::kMinMarkGap,
       1.1f / 3},  // close in the middle: the first gives way
  };
  // In the last case the raw marks are 1000 / 3000 = 0.333 and 1100 / 3000 = 0.367. The second
  // stays and the first moves back to one gap before it. With 100 and 150 there is no room in
  // front, so the marks move up to one and two gaps from the start.
  for (const Case& c : cases) {
    const UITop::Marks m = UITop::MarkPositions(c.star1, c.star2, c.star3);
    EXPECT_NEAR(m.first, c.first, 1e-5) << c.star1 << "/" << c.star2;
    EXPECT_NEAR(m.second, c.second, 1e-5) << c.star1 << "/" << c.star2;
    EXPECT_GE(m.second - m.first, UITop::kMinMarkGap - 1e-5f);
    EXPECT_GE(m.third - m.second, UITop::kMinMarkGap - 1e-5f);
    // This is why the fill is not always score / star3: with stars at 100, 150 and 3000, a score
    // of 100 is only 0.033 of the full score but must stand at the first mark, one gap in.
    EXPECT_NEAR(UITop::GaugePosition(c.star1, c.star1, c.star2, c.star3), m.first, 1e-5);
    EXPECT_NEAR(UITop::GaugePosition(c.star2, c.star1, c.star2, c.star3), m.second, 1e-5);
    EXPECT_NEAR(UITop::GaugePosition(c.star3, c.star1, c.star2, c.star3), 1, 1e-5);
    EXPECT_NEAR(UITop::GaugePosition(0, c.star1, c.star2, c.star3), 0, 1e-5);
    EXPECT_NEAR(UITop::GaugePosition(2 * c.star3, c.star1, c.star2, c.star3), 1, 1e-5) << "full, no further";
    // One point short has to stay strictly below the mark, so the bar never shows a star as
    // reached too early.
    EXPECT_LT(UITop::GaugePosition(c.star1 - 1, c.star1, c.star2, c.star3), m.first)
        << "not there one point short";
  }
}

TEST_F(TopBar, MovesCountDownUpAndStopAtZero) {
  Build({{"moves", "20"}}, 1);
  top->InsCrease(true);
  // InsCrease adds five moves, 20 to 25, and the text is read once its count has had time to end.
  // DecreaseMoves shows in the text at once.
  rt.RunFor(0.6);
  EXPECT_EQ(TextOf("CanvasUITop/Moves"), "25");
  top->DecreaseMoves(false);
  EXPECT_EQ(TextOf("CanvasUITop/Moves"), "24");
  top->Set5Moves();
  // Seven steps could not bring 24 down to 0, so Set5Moves must have put a smaller count in place
  // first. The count then has to stop at 0 in both the text and the field.
  for (int k = 0; k < 7; ++k) top->DecreaseMoves(false);
  EXPECT_EQ(TextOf("CanvasUITop/Moves"), "0");
  EXPECT_EQ(top->moves, 0);
}

// The target asks for two pieces, and each call takes one off the slot whose number, counted from
// 1, is passed. At 1 the amount is still shown; at 0 the tick takes its place.
TEST_F(TopBar, ASlotReachingZeroShowsItsTick) {
  Build({{"target_1", "2,2,1"}}, 1);
  targets->UpdateTargetAmount(1);
  EXPECT_EQ(TextOf("CanvasUITop/Slot1/Amount"), "1");
  targets->UpdateTargetAmount(1);
  EXPECT_FALSE(w.Find("CanvasUITop")->FindChild("Slot1/Amount")->ActiveSelf());
  EXPECT_TRUE(w.Find("CanvasUITop")->FindChild("Slot1/Tick")->ActiveSelf());
  // Nothing is checked after this call; the test only needs it to return for a slot number that
  // does not exist.
  targets->UpdateTargetAmount(5);  // not a slot: nothing
}

}  // namespace
