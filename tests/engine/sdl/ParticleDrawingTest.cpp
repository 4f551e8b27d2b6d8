#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "engine/backend/sdl/CanvasLayer.h"
#include "engine/backend/sdl/RenderLayer.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectMask2D.h"
#include "engine/render/RectTransform.h"
#include "tests/engine/sdl/SdlTestScene.h"

namespace {

using engine::Color;
using engine::Vec3;

// Particle bursts drawn without a GPU: by SDL's blitter, and by our own blending into the window.
// Each effect scatters its particles from its handle, which a new world never gives again: the
// bursts live in a world of their own, drawn over the window's by a canvas layer of the test's,
// once each way from the same state.
class ParticleDrawing : public sdltest::SdlScene {
 protected:
  struct BurstLayer : engine::sdl::RenderLayer {
    engine::World* world = nullptr;
    bool onCpu = true;
    engine::sdl::CanvasLayer canvas;
    void Draw(engine::sdl::FrameContext& frame) override {
      if (!world) return;
      engine::sdl::FrameContext f = frame;
      f.world = world;
      f.blendOnCpu = frame.blendOnCpu && onCpu;
      canvas.Draw(f);
    }
  };

  void SetUp() override {
    // A soft spark, partly covered pixels all the way out.
    dir_.Write("Sprites/spark.svg",
               R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40">)"
               R"(<defs><radialGradient id="g"><stop offset="0" stop-color="#ffffff" stop-opacity="1"/>)"
               R"(<stop offset="0.4" stop-color="#fff6c0" stop-opacity="0.8"/>)"
               R"(<stop offset="1" stop-color="#ffd040" stop-opacity="0"/></radialGradient></defs>)"
               R"svg(<circle cx="20" cy="20" r="20" fill="url(#g)"/></svg>)svg");
    SdlScene::SetUp();
    Sprite("blue", {0, 0, 0}, {9, 16}, "Back");  // opaque ground, so blending shows against colour
    bursts_ = std::make_unique<engine::World>();
    // Its interface laid out before the same camera as the window's.
    auto* camera = bursts_->CreateObject("Main Camera")->AddComponent<engine::Camera>();
    camera->orthographicSize = kHalfHeight;
    camera->isMain = true;
    layer_ = &rt_->AddLayer<BurstLayer>(engine::sdl::rank::kCanvas + 1);
    layer_->world = bursts_.get();
  }

  void TearDown() override {
    // The bursts' world made itself current over the window's; it goes first.
    if (layer_) layer_->world = nullptr;
    bursts_.reset();
    SdlScene::TearDown();
  }

  engine::ParticleEffect* Burst(Vec3 at, int count, float speed, float size, Color color, const char* sprite = "",
                                engine::GameObject* parent = nullptr) {
    engine::GameObject* o = bursts_->CreateObject("Burst", parent);
    if (parent)
      o->SetLocalPosition(at);
    else
      o->SetPosition(at);
    auto* e = o->AddComponent<engine::ParticleEffect>();
    e->count = count;
    e->speed = speed;
    e->lifetime = 1;
    e->size = size;
    e->color = color;
    if (*sprite) e->sprite = std::string("Sprites/") + sprite;
    return e;
  }

  void Frames(int n) {
    for (int k = 0; k < n; ++k) {
      bursts_->Step(1.0f / 60.0f);
      rt_->Frame(1.0f / 60.0f);
    }
  }

  engine::sdl::Image Draw(bool onCpu) {
    layer_->onCpu = onCpu;
    rt_->Draw();
    return rt_->Capture();
  }

  // The mask's rectangle in view pixels (canvas (0, 0) is the view's centre, y up).
  static constexpr float kMaskX = 150, kMaskY = -100, kMaskW = 120, kMaskH = 80;
  static bool InMask(int x, int y) {
    return x >= 360 + kMaskX - kMaskW / 2 && x < 360 + kMaskX + kMaskW / 2 && y >= 640 - kMaskY - kMaskH / 2 &&
           y < 640 - kMaskY + kMaskH / 2;
  }

  std::unique_ptr<engine::World> bursts_;
  BurstLayer* layer_ = nullptr;
};

TEST_F(ParticleDrawing, OurBlendingDrawsWhatSdlDraws) {
  // Bursts of both kinds, in the open, over the view's edges, fading out and under a mask.
  Burst({-1.5f, 4, 0}, 40, 3, 0.3f, {1, 0.85f, 0.4f, 1});
  Burst({1.7f, 4.2f, 0}, 30, 4, 0.27f, {1, 0.5f, 0.1f, 0.9f}, "spark");
  Burst({-4.4f, 0.3f, 0}, 24, 5, 0.33f, Color::White(), "spark");  // over the left edge
  Burst({4.3f, -7.7f, 0}, 24, 5, 0.25f, {0.3f, 1, 0.6f, 1});       // over the bottom right corner
  Burst({-2, -6.5f, 0}, 16, 2, 0.3f, {1, 1, 1, 0.004f});           // all but faded out
  Burst({-2, -3, 0}, 6, 1, 2.0f, {1, 0.4f, 0.8f, 0.6f});           // dots larger than any made to size
  // A burst inside a masked panel of the interface (canvas units are view pixels).
  engine::GameObject* canvas = bursts_->CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* panel = bursts_->CreateObject("Panel", canvas);
  auto* rect = panel->AddComponent<engine::RectTransform>();
  rect->sizeDelta = {kMaskW, kMaskH};
  rect->SetAnchoredPosition({kMaskX, kMaskY});
  panel->AddComponent<engine::RectMask2D>();
  engine::GameObject* inside = bursts_->CreateObject("Inside", panel);
  inside->AddComponent<engine::RectTransform>();
  Burst({0, 0, 0}, 36, 4, 0.3f, {1, 1, 0.5f, 1}, "spark", inside);
  Frames(16);  // most particles half way out

  const engine::sdl::Image sdl = Draw(false);
  const int sdlParticles = layer_->canvas.LastStats().particles;
  const engine::sdl::Image ours = Draw(true);
  ASSERT_EQ(sdl.width, ours.width);
  ASSERT_EQ(sdl.height, ours.height);
  EXPECT_EQ(layer_->canvas.LastStats().particles, sdlParticles);
  EXPECT_EQ(sdlParticles, 40 + 30 + 24 + 24 + 16 + 6 + 36);
  int differing = 0, worst = 0, changed = 0, changedNearMask = 0;
  for (int y = 0; y < sdl.height; ++y)
    for (int x = 0; x < sdl.width; ++x) {
      const auto a = sdltest::ColourOf(sdl.At(x, y)), b = sdltest::ColourOf(ours.At(x, y));
      const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      if (d > 1 && differing++ < 5)
        ADD_FAILURE() << "(" << x << ", " << y << "): SDL (" << a.r << ", " << a.g << ", " << a.b << "), ours ("
                      << b.r << ", " << b.g << ", " << b.b << ")";
      worst = std::max(worst, d);
      const bool ground = sdltest::Near(b, {0, 0, 255}, 0);
      if (!ground) ++changed;
      // Around the masked burst, only the mask's rectangle is drawn on.
      if (!ground && std::abs(x - (360 + kMaskX)) < 200 && std::abs(y - (640 - kMaskY)) < 200) {
        ++changedNearMask;
        EXPECT_TRUE(InMask(x, y)) << "(" << x << ", " << y << ") is outside the mask";
      }
    }
  EXPECT_EQ(differing, 0) << "pixels more than one step apart; worst " << worst;
  EXPECT_GT(changed, 5000) << "the bursts drew something";
  EXPECT_GT(changedNearMask, 200) << "the masked burst drew inside its mask";
}

// A burst that does not move sits on its origin: a dot of its diameter, centred on the whole pixel
// nearest that place, however the origin falls between pixels.
TEST_F(ParticleDrawing, StillParticlesSitOnTheirOriginAtTheirDiameter) {
  struct Case {
    float x, y;  // view pixels of the origin
    bool onCpu;
  };
  for (const Case c : {Case{200.3f, 300.6f, true}, Case{200.3f, 300.6f, false}, Case{411.5f, 777.25f, true},
                       Case{-3.2f, 500.4f, true}}) {
    SCOPED_TRACE(testing::Message() << "origin (" << c.x << ", " << c.y << ")" << (c.onCpu ? " ours" : " SDL"));
    // Size 0.25 is 20 pixels; by t = 1/6 of a second the particle has shrunk by a twelfth.
    constexpr float ppu = 80;
    engine::ParticleEffect* e = Burst({(c.x - 360) / ppu, (640 - c.y) / ppu, 0}, 3, 0, 0.25f, Color::White());
    Frames(11);
    const float diameter = 0.25f * ppu * (1 - 0.5f * e->Time() / e->lifetime);
    const engine::sdl::Image img = Draw(c.onCpu);
    bursts_->Destroy(&e->Object());
    int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (sdltest::ColourOf(img.At(x, y)).r > 128) {
          l = std::min(l, x);
          r = std::max(r, x + 1);
          t = std::min(t, y);
          b = std::max(b, y + 1);
        }
    ASSERT_LT(l, r) << "nothing drawn";
    const int side = static_cast<int>(std::lround(diameter));
    // The dot's half-covered rim lies on its box, so the brighter half of it is the box but for
    // the corners' pixels.
    EXPECT_NEAR((t + b) / 2.0f, c.y, 0.51f);
    if (c.x > 0) {
      EXPECT_NEAR(b - t, side, 1);
      EXPECT_NEAR(r - l, side, 1);
      EXPECT_NEAR((l + r) / 2.0f, c.x, 0.51f);
    } else {
      EXPECT_EQ(l, 0) << "cut by the view's edge";
      EXPECT_LT(b - t, side);
      EXPECT_NEAR(r, c.x + side / 2.0f, 1);
    }
  }
}

}  // namespace
