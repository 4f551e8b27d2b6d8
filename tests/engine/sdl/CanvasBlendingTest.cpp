#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "engine/backend/sdl/CanvasLayer.h"
#include "engine/backend/sdl/RenderLayer.h"
#include "engine/backend/sdl/TextRenderer.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectMask2D.h"
#include "engine/render/RectTransform.h"
#include "tests/engine/sdl/SdlTestScene.h"

namespace {

using engine::Color;
using engine::Vec3;

// The interface's particles and texts drawn without a GPU: by SDL's blitter, and by our own
// blending into the window. Each effect scatters its particles from its handle, which a new world
// never gives again: what is compared lives in a world of its own, drawn over the window's by a
// canvas layer of the test's, once each way from the same state.
class CanvasBlending : public sdltest::SdlScene {
 protected:
  struct ExtraCanvasLayer : engine::sdl::RenderLayer {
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
    extra_ = std::make_unique<engine::World>();
    // Its interface laid out before the same camera as the window's.
    auto* camera = extra_->CreateObject("Main Camera")->AddComponent<engine::Camera>();
    camera->orthographicSize = kHalfHeight;
    camera->isMain = true;
    layer_ = &rt_->AddLayer<ExtraCanvasLayer>(engine::sdl::rank::kCanvas + 1);
    layer_->world = extra_.get();
  }

  void TearDown() override {
    // The extra world made itself current over the window's; it goes first.
    if (layer_) layer_->world = nullptr;
    extra_.reset();
    SdlScene::TearDown();
  }

  engine::GameObject* NewCanvas() {
    engine::GameObject* canvas = extra_->CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    return canvas;
  }
  engine::GameObject* Widget(engine::GameObject* parent, engine::Vec2 at, engine::Vec2 size) {
    engine::GameObject* o = extra_->CreateObject("Widget", parent);
    auto* r = o->AddComponent<engine::RectTransform>();
    r->sizeDelta = size;
    r->SetAnchoredPosition(at);
    return o;
  }

  engine::ParticleEffect* Burst(Vec3 at, int count, float speed, float size, Color color,
                                const char* sprite = "", engine::GameObject* parent = nullptr) {
    engine::GameObject* o = extra_->CreateObject("Burst", parent);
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
      extra_->Step(1.0f / 60.0f);
      rt_->Frame(1.0f / 60.0f);
    }
  }

  engine::sdl::Image Draw(bool onCpu) {
    layer_->onCpu = onCpu;
    rt_->Draw();
    return rt_->Capture();
  }

  // Pixels more than one step apart in a channel, the first few reported.
  static int Differing(const engine::sdl::Image& sdl, const engine::sdl::Image& ours) {
    int differing = 0;
    for (int y = 0; y < sdl.height; ++y)
      for (int x = 0; x < sdl.width; ++x) {
        const auto a = sdltest::ColourOf(sdl.At(x, y)), b = sdltest::ColourOf(ours.At(x, y));
        if (std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 1 && differing++ < 5)
          ADD_FAILURE() << "(" << x << ", " << y << "): SDL (" << a.r << ", " << a.g << ", " << a.b
                        << "), ours (" << b.r << ", " << b.g << ", " << b.b << ")";
      }
    return differing;
  }
  static int Changed(const engine::sdl::Image& img) {
    int n = 0;
    for (uint32_t p : img.pixels) n += !sdltest::Near(sdltest::ColourOf(p), {0, 0, 255}, 0);
    return n;
  }

  // The mask's rectangle in view pixels (canvas (0, 0) is the view's centre, y up).
  static constexpr float kMaskX = 150, kMaskY = -100, kMaskW = 120, kMaskH = 80;
  static bool InMask(int x, int y) {
    return x >= 360 + kMaskX - kMaskW / 2 && x < 360 + kMaskX + kMaskW / 2 &&
           y >= 640 - kMaskY - kMaskH / 2 && y < 640 - kMaskY + kMaskH / 2;
  }

  std::unique_ptr<engine::World> extra_;
  ExtraCanvasLayer* layer_ = nullptr;
};

TEST_F(CanvasBlending, ParticlesDrawAsSdlDrawsThem) {
  // Bursts of both kinds, in the open, over the view's edges, fading out and under a mask.
  Burst({-1.5f, 4, 0}, 40, 3, 0.3f, {1, 0.85f, 0.4f, 1});
  Burst({1.7f, 4.2f, 0}, 30, 4, 0.27f, {1, 0.5f, 0.1f, 0.9f}, "spark");
  Burst({-4.4f, 0.3f, 0}, 24, 5, 0.33f, Color::White(), "spark");  // over the left edge
  Burst({4.3f, -7.7f, 0}, 24, 5, 0.25f, {0.3f, 1, 0.6f, 1});       // over the bottom right corner
  Burst({-2, -6.5f, 0}, 16, 2, 0.3f, {1, 1, 1, 0.004f});           // all but faded out
  Burst({-2, -3, 0}, 6, 1, 2.0f, {1, 0.4f, 0.8f, 0.6f});           // dots larger than any made to size
  // A burst inside a masked panel of the interface (canvas units are view pixels).
  engine::GameObject* panel = Widget(NewCanvas(), {kMaskX, kMaskY}, {kMaskW, kMaskH});
  panel->AddComponent<engine::RectMask2D>();
  engine::GameObject* inside = extra_->CreateObject("Inside", panel);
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
  EXPECT_EQ(Differing(sdl, ours), 0);
  EXPECT_GT(Changed(ours), 5000) << "the bursts drew something";
  int changedNearMask = 0;
  for (int y = 0; y < ours.height; ++y)
    for (int x = 0; x < ours.width; ++x)
      // Around the masked burst, only the mask's rectangle is drawn on.
      if (std::abs(x - (360 + kMaskX)) < 200 && std::abs(y - (640 - kMaskY)) < 200 &&
          !sdltest::Near(sdltest::ColourOf(ours.At(x, y)), {0, 0, 255}, 0)) {
        ++changedNearMask;
        EXPECT_TRUE(InMask(x, y)) << "(" << x << ", " << y << ") is outside the mask";
      }
  EXPECT_GT(changedNearMask, 200) << "the masked burst drew inside its mask";
}

// A burst that does not move sits on its origin: a dot of its diameter, centred on the whole pixel
// nearest that place, however the origin falls between pixels.
TEST_F(CanvasBlending, StillParticlesSitOnTheirOriginAtTheirDiameter) {
  struct Case {
    float x, y;  // view pixels of the origin
    bool onCpu;
  };
  for (const Case c : {Case{200.3f, 300.6f, true}, Case{200.3f, 300.6f, false}, Case{411.5f, 777.25f, true},
                       Case{-3.2f, 500.4f, true}}) {
    SCOPED_TRACE(testing::Message() << "origin (" << c.x << ", " << c.y << ")"
                                    << (c.onCpu ? " ours" : " SDL"));
    // Size 0.25 is 20 pixels; by t = 1/6 of a second the particle has shrunk by a twelfth.
    constexpr float ppu = 80;
    engine::ParticleEffect* e = Burst({(c.x - 360) / ppu, (640 - c.y) / ppu, 0}, 3, 0, 0.25f, Color::White());
    Frames(11);
    const float diameter = 0.25f * ppu * (1 - 0.5f * e->Time() / e->lifetime);
    const engine::sdl::Image img = Draw(c.onCpu);
    extra_->Destroy(&e->Object());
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

// Labels plain, tinted, faded, outlined (a counting score's new label every frame) and cut by the
// view's edge and by a mask.
TEST_F(CanvasBlending, TextsDrawAsSdlDrawsThem) {
  engine::GameObject* canvas = NewCanvas();
  struct Case {
    const char* text;
    engine::Vec2 at;
    int size;
    Color color, outline;
  };
  const Color none{0, 0, 0, 0};
  const Case cases[] = {
      {"LEVEL 0001", {-150, 450}, 40, Color::White(), none},
      {"Moves left", {150, 450}, 34, {1, 0.85f, 0.3f, 1}, none},
      {"faded", {-150, 300}, 48, {0.6f, 1, 0.8f, 0.45f}, none},
      {"12345", {150, 300}, 56, Color::White(), {0.35f, 0.15f, 0.05f, 1}},
      {"+60", {-150, 150}, 44, {1, 0.9f, 0.2f, 1}, {0.2f, 0.05f, 0, 0.8f}},
      {"GET", {150, 150}, 50, {1, 1, 1, 0.7f}, {0, 0.3f, 0.1f, 1}},
      {"over the edge", {-330, 0}, 40, Color::White(), {0.1f, 0.1f, 0.1f, 1}},
      {"top", {0, 630}, 40, {0.9f, 0.9f, 1, 1}, none},
  };
  for (const Case& c : cases) {
    auto* t = Widget(canvas, c.at, {300, 80})->AddComponent<engine::Text>();
    t->text = c.text;
    t->fontSize = c.size;
    t->color = c.color;
    t->outlineColor = c.outline;
  }
  engine::GameObject* panel = Widget(canvas, {kMaskX, kMaskY}, {kMaskW, kMaskH});
  panel->AddComponent<engine::RectMask2D>();
  auto* masked = Widget(panel, {0, 0}, {400, 80})->AddComponent<engine::Text>();
  masked->text = "cut by its mask";
  masked->fontSize = 40;
  masked->outlineColor = {0.2f, 0, 0.3f, 1};
  Frames(1);

  if (!rt_->Text()) GTEST_SKIP() << "no font";
  // Ours first: a line SDL has drawn is a texture from then on.
  const engine::sdl::Image ours = Draw(true);
  const engine::sdl::Image sdl = Draw(false);
  EXPECT_EQ(layer_->canvas.LastStats().texts, 9);
  EXPECT_EQ(Differing(sdl, ours), 0);
  EXPECT_GT(Changed(ours), 8000) << "the labels drew something";
  for (int y = 0; y < ours.height; ++y)
    for (int x = 0; x < ours.width; ++x)
      if (std::abs(x - (360 + kMaskX)) < 200 && std::abs(y - (640 - kMaskY)) < 60 &&
          !sdltest::Near(sdltest::ColourOf(ours.At(x, y)), {0, 0, 255}, 0)) {
        EXPECT_TRUE(InMask(x, y)) << "(" << x << ", " << y << ") is outside the mask";
      }
}

// An outlined label composed by our code is the one SDL's surface blits make, to the byte, for
// letters of every coverage and outlines of every kind.
TEST(OutlinedLabel, ComposedAsSdlBlitsIt) {
  constexpr int w = 37, h = 23;
  SDL_Surface* glyphs = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(glyphs);
  // White letters' coverage, clear around them and every level of alpha inside, as a font gives.
  uint32_t state = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      state = state * 1664525u + 1013904223u;
      const uint32_t a = (x < 3 || y < 2 || x > w - 4) ? 0 : (x * 7 + y * 13) % 5 == 0 ? 255 : state >> 24;
      static_cast<uint32_t*>(glyphs->pixels)[y * (glyphs->pitch / 4) + x] = (a << 24) | 0xFFFFFFu;
    }
  struct Case {
    SDL_Color fill, edge;
    int offset;
  };
  for (const Case& c :
       {Case{{255, 255, 255, 255}, {90, 40, 12, 255}, 2}, Case{{255, 230, 50, 255}, {50, 12, 0, 204}, 3},
        Case{{20, 200, 90, 255}, {255, 255, 255, 255}, 1},
        Case{{255, 255, 255, 255}, {255, 255, 255, 128}, 2}}) {
    SCOPED_TRACE(testing::Message() << "outline alpha " << int(c.edge.a) << ", offset " << c.offset);
    SDL_Surface* label =
        SDL_CreateRGBSurfaceWithFormat(0, w + 2 * c.offset, h + 2 * c.offset, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(label);
    SDL_FillRect(label, nullptr, SDL_MapRGBA(label->format, c.edge.r, c.edge.g, c.edge.b, 0));
    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceColorMod(glyphs, c.edge.r, c.edge.g, c.edge.b);
    SDL_SetSurfaceAlphaMod(glyphs, c.edge.a);
    for (int dx : {0, 2})
      for (int dy : {0, 2}) {
        SDL_Rect at{dx * c.offset, dy * c.offset, w, h};
        SDL_BlitSurface(glyphs, nullptr, label, &at);
      }
    SDL_SetSurfaceColorMod(glyphs, c.fill.r, c.fill.g, c.fill.b);
    SDL_SetSurfaceAlphaMod(glyphs, 255);
    SDL_Rect centre{c.offset, c.offset, w, h};
    SDL_BlitSurface(glyphs, nullptr, label, &centre);
    const std::vector<uint32_t> ours = engine::sdl::ComposeOutlined(
        static_cast<const uint32_t*>(glyphs->pixels), glyphs->pitch / 4, w, h, c.fill, c.edge, c.offset);
    ASSERT_EQ(ours.size(), static_cast<std::size_t>(label->w * label->h));
    int differing = 0;
    for (int y = 0; y < label->h; ++y)
      for (int x = 0; x < label->w; ++x) {
        const uint32_t want = static_cast<const uint32_t*>(label->pixels)[y * (label->pitch / 4) + x];
        const uint32_t got = ours[static_cast<std::size_t>(y * label->w + x)];
        if (want != got && differing++ < 5)
          ADD_FAILURE() << "(" << x << ", " << y << "): SDL " << std::hex << want << ", ours " << got;
      }
    EXPECT_EQ(differing, 0);
    SDL_FreeSurface(label);
  }
  SDL_FreeSurface(glyphs);
}

}  // namespace
