/*
 * Checks how points convert between screen and world, which collider lies under a point, and how
 * queued pointer events are spread over frames. The fixture gives each test a fresh headless
 * runtime with one orthographic camera, and the tests fetch physics and pointer state as services
 * of that same world. Pointer events show up only once a frame has run, while physics queries
 * answer directly between changes to the objects.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessRuntime.h"
#include "engine/core/Screen.h"
#include "engine/input/Camera.h"
#include "engine/input/Collider2D.h"
#include "engine/input/Physics2D.h"
#include "engine/input/PointerInput.h"

using namespace engine;

namespace {

struct PointerAndCamera : ::testing::Test {
  HeadlessRuntime rt;
  World& w = rt.GetWorld();
  Camera* cam = nullptr;
  void SetUp() override {
    GameObject* c = w.CreateObject("Main Camera");
    c->SetPosition({1, 2, -10});
    cam = c->AddComponent<Camera>();
    cam->orthographicSize = 6.4f;  // 1280 px tall: 100 px per unit
  }
};

TEST_F(PointerAndCamera, ScreenAndWorldConvertBothWays) {
  // The screen centre is the camera position; y grows down on screen and up in the world.
  Vec3 centre = cam->ScreenToWorldPoint({360, 640});
  EXPECT_FLOAT_EQ(centre.x, 1);
  EXPECT_FLOAT_EQ(centre.y, 2);
  Vec3 topLeft = cam->ScreenToWorldPoint({0, 0});
  // Half the width is 360 px, which at 100 px per unit is 3.6 to the left; half the height, 640
  // px, is 6.4 up.
  EXPECT_FLOAT_EQ(topLeft.x, 1 - 3.6f);
  EXPECT_FLOAT_EQ(topLeft.y, 2 + 6.4f);
  Vec2 back = cam->WorldToScreenPoint({2.5f, -1, 0});
  Vec3 again = cam->ScreenToWorldPoint(back);
  EXPECT_NEAR(again.x, 2.5f, 1e-4);
  EXPECT_NEAR(again.y, -1, 1e-4);
  EXPECT_EQ(Camera::Main(w), cam);
}

TEST_F(PointerAndCamera, PointQueryFollowsTransformsAndActivity) {
  GameObject* parent = w.CreateObject("Board");
  parent->SetLocalPosition({2, 0, 0});
  parent->SetLocalScale({2, 2, 1});
  GameObject* box = w.CreateObject("Box", parent);
  box->SetLocalPosition({1, 0, 0});  // world centre (4, 0), half extent 1
  box->AddComponent<BoxCollider2D>();
  GameObject* circle = w.CreateObject("Circle");
  circle->SetLocalPosition({-3, 0, 0});
  circle->AddComponent<CircleCollider2D>()->radius = 1;

  auto& physics = w.Service<Physics2D>();
  EXPECT_EQ(&physics.OverlapPoint({4.9f, 0.9f})->Object(), box);
  EXPECT_EQ(physics.OverlapPoint({5.1f, 0}), nullptr);
  // This point is 0.6 from the centre on both axes, a distance of about 0.85. The next is 0.8 on
  // both, about 1.13, and so beyond the radius of 1.
  EXPECT_EQ(&physics.OverlapPoint({-3.6f, 0.6f})->Object(), circle);
  EXPECT_EQ(physics.OverlapPoint({-3.8f, 0.8f}), nullptr);  // inside the square, outside the circle

  box->SetActive(false);
  EXPECT_EQ(physics.OverlapPoint({4, 0}), nullptr);
  box->SetActive(true);
  EXPECT_NE(physics.OverlapPoint({4, 0}), nullptr);
  w.Destroy(box);
  EXPECT_EQ(physics.OverlapPoint({4, 0}), nullptr);  // gone for queries at once
  rt.Frame();
  EXPECT_EQ(physics.OverlapPoint({4, 0}), nullptr);
}

TEST_F(PointerAndCamera, PressAndReleaseQueuedTogetherAreSeenOnTwoFrames) {
  auto& p = w.Service<PointerInput>();
  rt.PointerDown({10, 20});
  rt.PointerMove({30, 20});
  rt.PointerUp({30, 20});
  // The first frame stops at the press, so the position is still the press point; the move and the
  // release come with the second.
  rt.Frame();
  EXPECT_TRUE(p.Pressed());
  EXPECT_TRUE(p.Held());
  EXPECT_FALSE(p.Released());
  EXPECT_EQ(p.Position(), (Vec2{10, 20}));
  rt.Frame();
  EXPECT_FALSE(p.Pressed());
  EXPECT_TRUE(p.Released());
  EXPECT_FALSE(p.Held());
  EXPECT_EQ(p.Position(), (Vec2{30, 20}));
  rt.Frame();
  EXPECT_FALSE(p.Released());
}

}  // namespace
