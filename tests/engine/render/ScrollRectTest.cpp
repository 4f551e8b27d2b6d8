#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/backend/headless/HeadlessRuntime.h"
#include "engine/input/Camera.h"
#include "engine/render/Button.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectMask2D.h"
#include "engine/render/RectTransform.h"
#include "engine/render/ScreenRect.h"
#include "engine/render/ScrollRect.h"
#include "engine/render/UIEventSystem.h"

using namespace engine;

namespace {

// A 720 x 1280 screen on a canvas of the same size (one canvas unit is one screen pixel, canvas
// (0, 0) at screen (360, 640)). A 400 x 600 viewport in the middle holds a 3000-unit-high list
// hanging from its top edge, with a button every 150 units.
struct ScrollFixture : ::testing::Test {
  HeadlessRuntime rt;
  World& w = rt.GetWorld();
  GameObject* canvas = nullptr;
  ScrollRect* scroll = nullptr;
  GameObject* content = nullptr;
  std::vector<int> clicks = std::vector<int>(20, 0);

  static constexpr float kTop = 640 - 300;  // screen y of the viewport's top edge

  void SetUp() override {
    GameObject* cam = w.CreateObject("Main Camera");
    cam->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 6.4f;
    canvas = w.CreateObject("Canvas");
    canvas->AddComponent<CanvasScaler>()->matchWidthOrHeight = 1;
    canvas->AddComponent<Canvas>();
    w.BeginBatch();
    GameObject* view = Rect("View", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 600});
    view->AddComponent<Image>()->color = {1, 1, 1, 0};  // catches presses between the buttons
    view->AddComponent<RectMask2D>();
    content = Rect("Content", view, {0.5f, 1}, {0.5f, 1}, {0, 0}, {400, 3000});
    for (int k = 0; k < 20; ++k) {
      GameObject* b = Rect("Button", content, {0.5f, 1}, {0.5f, 0.5f}, {0, -75.0f - 150.0f * k}, {300, 100});
      b->AddComponent<Image>();
      b->AddComponent<Button>()->AddListener([this, k] { ++clicks[static_cast<std::size_t>(k)]; });
    }
    scroll = view->AddComponent<ScrollRect>();
    scroll->content = content->Handle();
    w.EndBatch();
    rt.Frame();
  }

  GameObject* Rect(const char* name, GameObject* parent, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
    GameObject* o = w.CreateObject(name, parent);
    o->SetLocalPosition({pos.x, pos.y, 0});
    auto* r = o->AddComponent<RectTransform>();
    r->anchorMin = r->anchorMax = anchor;
    r->pivot = pivot;
    r->sizeDelta = size;
    return o;
  }

  // Screen y of button k's centre with the list unscrolled.
  static float ButtonY(int k) { return kTop + 75.0f + 150.0f * k; }

  // Down at `from`, then `steps` moves of `step` pixels a frame, then up where it got to.
  void Swipe(Vec2 from, Vec2 step, int steps, bool release = true) {
    rt.PointerDown(from);
    rt.Frame();
    for (int i = 1; i <= steps; ++i) {
      rt.PointerMove(from + step * static_cast<float>(i));
      rt.Frame();
    }
    if (release) {
      rt.PointerUp(from + step * static_cast<float>(steps));
      rt.Frame();
    }
  }
  float Y() const { return scroll->ContentPosition().y; }
};

TEST_F(ScrollFixture, ASwipeScrollsWithTheFingerAndDoesNotPressTheButtonItStartedOn) {
  scroll->inertia = false;
  // Upwards across button 2: the list follows the finger exactly, from where it went down.
  Swipe({360, ButtonY(2)}, {0, -20}, 6, false);
  EXPECT_NEAR(Y(), 120, 1e-3);
  EXPECT_TRUE(w.Service<UIEventSystem>().IsDragging());
  rt.PointerUp({360, ButtonY(2) - 120});
  rt.Frame();
  EXPECT_EQ(clicks[2], 0) << "the swipe ended over the button it started on, and still no click";
  EXPECT_EQ(clicks[3], 0);
  EXPECT_NEAR(Y(), 120, 1e-3);
  // Sideways moves do not scroll a vertical list.
  Swipe({360, ButtonY(1)}, {-15, 0}, 4);
  EXPECT_NEAR(Y(), 120, 1e-3);
  EXPECT_EQ(clicks[1] + clicks[2], 0);
}

TEST_F(ScrollFixture, ATapOrATremblingTapStillClicks) {
  Swipe({360, ButtonY(1)}, {}, 0);
  EXPECT_EQ(clicks[1], 1);
  Swipe({360, ButtonY(1)}, {3, -3}, 2);  // 8.5 pixels in all: under the drag threshold
  EXPECT_EQ(clicks[1], 2);
  EXPECT_NEAR(Y(), 0, 1e-3);
  // A press between buttons lands on the viewport: nothing clicks.
  Swipe({360, ButtonY(1) + 75}, {}, 0);
  EXPECT_EQ(clicks[0] + clicks[1] + clicks[2], 2);
}

TEST_F(ScrollFixture, AFlingGlidesSlowingByTheDecelerationRateAndStops) {
  std::vector<Vec2> seen;
  scroll->AddValueChangedListener([&](Vec2 p) { seen.push_back(p); });
  Swipe({360, ButtonY(3)}, {0, -30}, 6);
  const float released = Y();
  const float v0 = scroll->velocity.y;
  EXPECT_GT(v0, 1000) << "30 pixels a frame is 1800 a second";
  EXPECT_LT(v0, 1800);
  EXPECT_EQ(scroll->velocity.x, 0);
  rt.RunFor(1.0);
  EXPECT_GT(Y(), released + 200);
  EXPECT_NEAR(scroll->velocity.y / v0, 0.135f, 0.01f) << "one second of gliding";
  rt.RunFor(5.0);
  EXPECT_EQ(scroll->velocity.y, 0);
  const float rest = Y();
  const std::size_t calls = seen.size();
  rt.RunFor(0.5);
  EXPECT_EQ(Y(), rest);
  EXPECT_EQ(seen.size(), calls) << "no news once the list rests";
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().y, rest);

  // A finger on the gliding list stops it where it is.
  Swipe({360, ButtonY(1)}, {0, -30}, 6);
  rt.RunFor(0.1);
  rt.PointerDown({360, ButtonY(1)});
  rt.Frame();
  const float held = Y();
  rt.RunFor(0.3);
  EXPECT_EQ(Y(), held);
  EXPECT_EQ(scroll->velocity.y, 0);
  rt.PointerUp({360, ButtonY(1)});
  rt.Frame();
}

TEST_F(ScrollFixture, TheListIsKeptOverTheViewportAsItsMovementTypeSays) {
  struct Case {
    ScrollRect::MovementType type;
    bool overLow, overHigh;  // past the edge while held
    float afterTop, afterBottom;
  };
  constexpr float kEnd = 3000 - 600;  // the list's bottom edge on the viewport's
  const Case cases[] = {
      {ScrollRect::MovementType::Elastic, true, true, 0, kEnd},
      {ScrollRect::MovementType::Clamped, false, false, 0, kEnd},
      {ScrollRect::MovementType::Unrestricted, true, true, -200, kEnd + 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    scroll->movementType = c.type;
    scroll->inertia = false;
    scroll->SetContentPosition({0, 0});
    rt.Frame();
    // Pulled down past the top by 200 pixels of finger.
    Swipe({360, ButtonY(0)}, {0, 20}, 10, false);
    if (c.type == ScrollRect::MovementType::Elastic) {
      EXPECT_LT(Y(), -20) << "the rubber band gives";
      EXPECT_GT(Y(), -200) << "but less than the finger went";
    } else {
      EXPECT_NEAR(Y(), c.overLow ? -200 : 0, 1e-3);
    }
    rt.PointerUp({360, ButtonY(0) + 200});
    rt.RunFor(1.0);
    EXPECT_NEAR(Y(), c.afterTop, 1e-3);

    scroll->SetContentPosition({0, kEnd - 10});
    rt.Frame();
    const float start = Y();
    Swipe({360, 700}, {0, -21}, 10, false);
    if (c.overHigh)
      EXPECT_GT(Y(), kEnd + 5);
    else
      EXPECT_NEAR(Y(), kEnd, 1e-3);
    EXPECT_LE(Y(), start + 210 + 1e-3);
    rt.PointerUp({360, 700 - 210});
    rt.RunFor(1.0);
    EXPECT_NEAR(Y(), c.afterBottom, 1e-3);
  }
}

TEST_F(ScrollFixture, TheWheelScrollsTheViewUnderThePointerUpToItsEnds) {
  scroll->scrollSensitivity = 40;
  rt.Wheel({360, 640}, {0, -2});  // two notches towards the user: further down the list
  rt.Frame();
  EXPECT_NEAR(Y(), 80, 1e-3);
  rt.Wheel({360, 640}, {0, 5});
  rt.Frame();
  EXPECT_NEAR(Y(), 0, 1e-3) << "stops at the top";
  rt.Wheel({40, 640}, {0, -2});  // beside the view
  rt.Frame();
  EXPECT_NEAR(Y(), 0, 1e-3);
}

TEST_F(ScrollFixture, TheMaskHidesButtonsOutsideTheViewportFromThePointer) {
  // Button 4 sits below the viewport's bottom edge (screen y 940): drawn nowhere, pressed never.
  const Vec2 hidden{360, ButtonY(4)};
  ASSERT_GT(hidden.y, 640 + 300);
  EXPECT_EQ(w.Service<UIEventSystem>().Raycast(hidden), nullptr);
  Swipe(hidden, {}, 0);
  EXPECT_EQ(clicks[4], 0);
  // Scrolled into view, the same button takes the same press.
  scroll->SetContentPosition({0, 300});
  rt.Frame();
  Swipe({360, ButtonY(4) - 300}, {}, 0);
  EXPECT_EQ(clicks[4], 1);
  // Nested masks clip to their overlap: a mask on the button's left half leaves its right half dead.
  GameObject* b4 = content->Child(4);
  b4->AddComponent<RectMask2D>();
  b4->GetComponent<RectTransform>()->sizeDelta = {150, 100};
  GameObject* wide = Rect("Wide", b4, {0.5f, 0.5f}, {0.5f, 0.5f}, {75, 0}, {300, 100});
  wide->AddComponent<Image>();
  EXPECT_EQ(w.Service<UIEventSystem>().Raycast({360 + 50, ButtonY(4) - 300}), wide);
  EXPECT_EQ(w.Service<UIEventSystem>().Raycast({360 + 120, ButtonY(4) - 300}), &scroll->Object());
}

TEST_F(ScrollFixture, ListenersHearEveryMoveWhateverMadeIt) {
  std::vector<float> seen;
  scroll->AddValueChangedListener([&](Vec2 p) { seen.push_back(p.y); });
  rt.RunFrames(3);
  EXPECT_TRUE(seen.empty()) << "a still list says nothing";
  scroll->SetContentPosition({0, 500});
  rt.Frame();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen.back(), 500);
  content->GetComponent<RectTransform>()->SetAnchoredPosition({0, 650});
  rt.Frame();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen.back(), 650);
  rt.RunFrames(2);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ScrollFixture, ScreenRectIsWhatShowsAndPressableIsWhatAPressReaches) {
  GameObject* b = content->Child(1);
  std::optional<ScreenBox> r = ScreenRect(*b);
  ASSERT_TRUE(r);
  EXPECT_NEAR(r->x, 360 - 150, 1e-3);
  EXPECT_NEAR(r->y, ButtonY(1) - 50, 1e-3);
  EXPECT_NEAR(r->w, 300, 1e-3);
  EXPECT_NEAR(r->h, 100, 1e-3);
  // Scrolled by 50, button 4 hangs over the viewport's bottom edge (screen y 940): only its top
  // 25 pixels show.
  scroll->SetContentPosition({0, 50});
  r = ScreenRect(*content->Child(4));
  ASSERT_TRUE(r);
  EXPECT_NEAR(r->y, ButtonY(4) - 100, 1e-3);
  EXPECT_NEAR(r->h, 25, 1e-3);
  EXPECT_TRUE(IsPressable(*content->Child(4))) << "pressed at the middle of what shows";
  EXPECT_FALSE(ScreenRect(*content->Child(6)));
  EXPECT_FALSE(IsPressable(*content->Child(6)));
  // Off the screen's top edge, though inside its mask: a viewport 1800 high reaches 260 above it.
  scroll->Object().GetComponent<RectTransform>()->sizeDelta = {400, 1800};
  scroll->SetContentPosition({0, 0});
  EXPECT_FALSE(ScreenRect(*content->Child(0)));
  r = ScreenRect(*content->Child(1));  // from 85 above the screen to 15 into it
  ASSERT_TRUE(r);
  EXPECT_NEAR(r->y, 0, 1e-3);
  EXPECT_NEAR(r->h, 15, 1e-3);
  scroll->Object().GetComponent<RectTransform>()->sizeDelta = {400, 600};
  scroll->SetContentPosition({0, 0});

  // A star on the button is hit, and the press still reaches the button.
  GameObject* star = Rect("Star", b, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
  star->AddComponent<Image>();
  EXPECT_EQ(PressableAt(w, {360, ButtonY(1)}), b);
  EXPECT_TRUE(IsPressable(*b));
  EXPECT_EQ(PressableAt(w, {360, ButtonY(1) + 75}), nullptr) << "the viewport only scrolls";
  EXPECT_FALSE(IsPressable(scroll->Object()));
  b->GetComponent<Button>()->interactable = false;
  EXPECT_FALSE(IsPressable(*b));
  EXPECT_EQ(PressableAt(w, {360, ButtonY(1)}), nullptr);
  b->GetComponent<Button>()->interactable = true;
  // Covered at its middle by a panel on top.
  GameObject* panel = Rect("Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 640 - ButtonY(1)}, {100, 50});
  panel->AddComponent<Image>();
  EXPECT_FALSE(IsPressable(*b));
  panel->SetActive(false);
  EXPECT_TRUE(IsPressable(*b));
}

}  // namespace
