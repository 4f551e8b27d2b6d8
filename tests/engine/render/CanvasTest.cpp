/*
 * Tests canvas layout, button clicks, scale animation and the slider on the headless runtime.
 * Actions on the world or pointer are followed by frames, and the results are read once those have
 * run. The fixture supplies a camera and a canvas that the layout, click and animation tests fill
 * with boxes, while the slider needs only a bare object.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessRuntime.h"
#include "engine/core/Screen.h"
#include "engine/input/Camera.h"
#include "engine/render/Animator.h"
#include "engine/render/Button.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectTransform.h"

using namespace engine;

namespace {

// The members rely on their order: w is bound from rt, so rt must be declared first.
struct CanvasFixture : ::testing::Test {
  HeadlessRuntime rt;
  World& w = rt.GetWorld();
  Canvas* canvas = nullptr;
  void SetUp() override {
    GameObject* cam = w.CreateObject("Main Camera");
    cam->SetPosition({0, 0, -10});
    // Half the visible height, so the view is 12.8 world units tall.
    cam->AddComponent<Camera>()->orthographicSize = 6.4f;
    GameObject* c = w.CreateObject("CanvasUITop");
    c->AddComponent<CanvasScaler>()->matchWidthOrHeight = 1;
    canvas = c->AddComponent<Canvas>();
  }
  // Makes an image box whose pos is its offset from the anchor point. Both anchors sit on the same
  // point, so size is the full size and does not stretch with the parent.
  GameObject* Box(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    w.BeginBatch();
    GameObject* o = w.CreateObject(name, parent);
    o->SetLocalPosition({pos.x, pos.y, 0});
    auto* r = o->AddComponent<RectTransform>();
    r->anchorMin = r->anchorMax = anchor;
    r->sizeDelta = size;
    o->AddComponent<Image>();
    w.EndBatch();
    return o;
  }
};

TEST_F(CanvasFixture, AnchorsFollowTheScreenAndGiveWorldPositions) {
  // Top-right corner, 50 units in from each side.
  GameObject* corner = Box("Corner", &canvas->Object(), {1, 1}, {-50, -50}, {100, 100});
  EXPECT_FLOAT_EQ(canvas->Size().x, 720);
  // 1280 px tall over 12.8 world units: one canvas unit is 0.01 world units here.
  Vec3 p = corner->Position();
  EXPECT_NEAR(p.x, (360 - 50) * 0.01f, 1e-4);
  EXPECT_NEAR(p.y, (640 - 50) * 0.01f, 1e-4);

  // A wider screen of the same height: matching the height keeps the scale, the corner moves out.
  w.Service<Screen>().SetSize(1080, 1280);
  // The canvas takes the new screen size during a frame. Half of 1080 less 50 is 490 units, or 4.9
  // in the world.
  rt.Frame();
  EXPECT_FLOAT_EQ(canvas->Size().x, 1080);
  EXPECT_NEAR(corner->Position().x, (540 - 50) * 0.01f, 1e-4);
  EXPECT_NEAR(corner->GetComponent<RectTransform>()->AnchoredPosition().x, -50, 1e-3);
}

// Both boxes are centred on screen point (360, 640). The front one, created last and so on top,
// reaches 100 pixels to each side and the back one 200, so a press 150 to the right meets only the
// back.
TEST_F(CanvasFixture, ClicksGoToTheTopmostButtonAndNeedTheReleaseOnIt) {
  GameObject* back = Box("Back", &canvas->Object(), {0.5f, 0.5f}, {0, 0}, {400, 400});
  GameObject* front = Box("Front", &canvas->Object(), {0.5f, 0.5f}, {0, 0}, {200, 200});
  int backClicks = 0, frontClicks = 0;
  back->AddComponent<Button>()->AddListener([&] { ++backClicks; });
  front->AddComponent<Button>()->AddListener([&] { ++frontClicks; });

  rt.PointerDown({360, 640});
  rt.PointerUp({360, 640});
  rt.RunFrames(2);
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 0);

  rt.PointerDown({360 + 150, 640});  // only the back one is there
  rt.PointerUp({360 + 150, 640});
  rt.RunFrames(2);
  EXPECT_EQ(backClicks, 1);

  rt.PointerDown({360, 640});
  rt.PointerUp({700, 100});  // released elsewhere: no click
  rt.RunFrames(2);
  EXPECT_EQ(frontClicks, 1);

  // The press is repeated where it clicked before, so the count staying at 1 is due to this flag
  // alone.
  front->GetComponent<Button>()->interactable = false;
  rt.PointerDown({360, 640});
  rt.PointerUp({360, 640});
  rt.RunFrames(2);
  EXPECT_EQ(frontClicks, 1);
}

TEST_F(CanvasFixture, AnimatorMovesThroughItsStates) {
  GameObject* popup = Box("Popup", &canvas->Object(), {0.5f, 0.5f}, {0, 0}, {300, 300});
  auto* a = popup->AddComponent<Animator>();
  // Each state gives its name, seconds, following state, and start and end scale. Open grows from
  // 0.5 to 1 in 0.3 s and passes to Opened, so 0.35 s is enough to get there. Close names no
  // follower and stays at scale 0.
  a->states = {{"Open", 0.3f, "Opened", 0.5f, 1}, {"Opened", 0, "", 1, 1}, {"Close", 0.3f, "", 1, 0}};
  a->Play("Open");
  rt.Frame();
  EXPECT_EQ(a->CurrentStateName(), "Open");
  EXPECT_LT(popup->LocalScale().x, 1.0f);
  rt.RunFor(0.35);
  EXPECT_EQ(a->CurrentStateName(), "Opened");
  a->Play("Close");
  rt.RunFor(0.4);
  EXPECT_EQ(a->CurrentStateName(), "Close");
  EXPECT_NEAR(popup->LocalScale().x, 0, 1e-4);
  // An unknown name leaves the current state as it is.
  a->Play("Unknown");
  EXPECT_EQ(a->CurrentStateName(), "Close");
}

TEST(Slider, ClampsAndReports) {
  HeadlessRuntime rt;
  auto* s = rt.GetWorld().CreateObject("s")->AddComponent<Slider>();
  // Starts outside the slider's range, so a listener that was never called would show. The
  // listener hears the clamped 1, not the 2 passed in.
  float seen = -1;
  s->onValueChanged.push_back([&](float v) { seen = v; });
  s->SetValue(2);
  EXPECT_EQ(s->value, 1);
  EXPECT_EQ(seen, 1);
  s->SetValue(0.25f);
  EXPECT_FLOAT_EQ(s->Normalized(), 0.25f);
}

}  // namespace
