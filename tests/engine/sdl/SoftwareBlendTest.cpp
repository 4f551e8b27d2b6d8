#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/backend/sdl/SoftwareBlend.h"
#include "engine/backend/sdl/SpriteLayer.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectTransform.h"
#include "tests/engine/sdl/SdlTestScene.h"

namespace {

using engine::sdl::Modulation;

TEST(SoftwareBlendRows, EveryVariantGivesTheSameBytes) {
  // Random pictures over random backgrounds, with the clear and opaque pixels the vector code
  // passes over or copies, at every length up to a few vectors so each tail is reached.
  std::mt19937 rng(7);
  const auto pixel = [&] {
    const uint32_t p = rng();
    switch (rng() % 4) {
      case 0:
        return p & 0x00FFFFFFu;
      case 1:
        return p | 0xFF000000u;
      default:
        return p;
    }
  };
  const Modulation mods[] = {{}, {255, 255, 255, 128}, {200, 30, 255, 255}, {1, 254, 77, 3}, {0, 0, 0, 255}};
  for (const Modulation m : mods)
    for (int n = 0; n <= 37; ++n) {
      std::vector<uint32_t> src(static_cast<std::size_t>(n)), dst(static_cast<std::size_t>(n));
      // Runs of one kind too, so whole vectors of clear or opaque pixels occur.
      const uint32_t run = pixel();
      for (int i = 0; i < n; ++i) {
        src[static_cast<std::size_t>(i)] = i < n / 2 ? run : pixel();
        dst[static_cast<std::size_t>(i)] = rng();
      }
      std::vector<uint32_t> scalar = dst;
      engine::sdl::blend::RowScalar(scalar.data(), src.data(), n, m);
#if defined(__x86_64__)
      std::vector<uint32_t> sse = dst;
      engine::sdl::blend::RowSse2(sse.data(), src.data(), n, m);
      EXPECT_EQ(sse, scalar) << "SSE2, " << n << " pixels, alpha mod " << int(m.a);
      if (engine::sdl::blend::HasAvx2()) {
        std::vector<uint32_t> avx = dst;
        engine::sdl::blend::RowAvx2(avx.data(), src.data(), n, m);
        EXPECT_EQ(avx, scalar) << "AVX2, " << n << " pixels, alpha mod " << int(m.a);
      }
#endif
    }
}

TEST(SoftwareBlendRows, BlendAsSdlsBlittersDo) {
  // Untinted, as SDL's plain blitter: clear pixels leave the target, opaque ones replace it, and
  // the rest divide by 256; tinted, as its modulating one: each product divided by 255.
  const uint32_t src[] = {0x00FFFFFFu, 0xFF123456u, 0x80FF0000u, 0x80FF0000u};
  uint32_t plain[] = {0xFF0A0B0Cu, 0xFF0A0B0Cu, 0xFF000000u, 0xFF0000FFu};
  engine::sdl::blend::Row()(plain, src, 4, {});
  EXPECT_EQ(plain[0], 0xFF0A0B0Cu);
  EXPECT_EQ(plain[1], 0xFF123456u);
  EXPECT_EQ(plain[2] & 0xFFFFFF, 0x7F0000u) << "half of full red over black: 255 * 128 / 256";
  EXPECT_EQ(plain[3] & 0xFFFFFF, 0x7F007Eu) << "and over blue: 255 * 127 / 256 of it left";
  uint32_t tinted[] = {0xFF000000u, 0xFF0000FFu};
  engine::sdl::blend::Row()(tinted, src + 2, 2, {255, 255, 255, 254});
  EXPECT_EQ(tinted[0] & 0xFFFFFF, 0x7F0000u) << "alpha 128 * 254 / 255 = 127, 255 * 127 / 255";
  EXPECT_EQ(tinted[1] & 0xFFFFFF, 0x7F0080u) << "blue 255 * 128 / 255 left";
}

// The same scene drawn by SDL's own blitter and by our blending, in two windows of the software
// renderer on the dummy driver, compared pixel by pixel.
class SoftwareBlendScene : public sdltest::SdlScene {
 protected:
  engine::sdl::SdlRuntime::Options RuntimeOptions() override {
    auto o = SdlScene::RuntimeOptions();
    o.blendOnCpu = blendOnCpu_;
    return o;
  }

  void SetUp() override {
    // Soft edges and partly covered pixels throughout: a disc fading out from its middle, and a
    // picture whose halves differ, so turns and flips that went the wrong way would show.
    dir_.Write("Sprites/glow.svg",
               R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
               R"(<defs><radialGradient id="g"><stop offset="0" stop-color="#ffee88" stop-opacity="1"/>)"
               R"(<stop offset="1" stop-color="#ff4400" stop-opacity="0"/></radialGradient></defs>)"
               R"svg(<circle cx="50" cy="50" r="50" fill="url(#g)"/></svg>)svg");
    dir_.Write("Sprites/flag.svg",
               R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="60" viewBox="0 0 100 60">)"
               R"(<rect x="5" y="5" width="45" height="50" rx="8" fill="#3080ff" fill-opacity="0.7"/>)"
               R"(<rect x="50" y="5" width="45" height="50" fill="#ff3030"/>)"
               R"(<circle cx="70" cy="30" r="12" fill="#ffffff" fill-opacity="0.4"/></svg>)");
    SdlScene::SetUp();
  }

  // Everything the fast path draws, and some that it hands back to SDL.
  void Populate() {
    using engine::MaskInteraction;
    // Opaque ground under it all, so blending shows against colour rather than the clear view.
    Sprite("green", {0, 0, 0}, {9, 16}, "Back");
    Sprite("blue", {-2, 3, 0}, {3, 3}, "Back", 1);
    struct Case {
      const char* sprite;
      engine::Vec3 at;
      engine::Vec2 size;
      float turn;  // degrees, world (anticlockwise)
      engine::Color color;
      bool flipX = false, flipY = false;
    };
    const engine::Color plain = engine::Color::White();
    const Case cases[] = {
        {"disc", {-3, 6, 0}, {1.3f, 1.3f}, 0, plain},                    // upright, soft edge
        {"glow", {-1, 6, 0}, {1.51f, 1.51f}, 0, {1, 0.6f, 0.3f, 0.8f}},  // tinted and faded
        {"flag", {1.5f, 6, 0}, {2, 1.2f}, 0, {1, 1, 1, 0.35f}},
        {"glow", {-4.4f, 2, 0}, {2, 2}, 0, plain},       // over the left edge
        {"glow", {4.3f, 1, 0}, {2.2f, 2.2f}, 0, plain},  // over the right edge
        {"flag", {0.5f, 7.8f, 0}, {2, 1.2f}, 0, plain},  // over the top
        {"flag", {-1, -7.7f, 0}, {2, 1.2f}, 0, plain},   // over the bottom
        {"glow", {-2.5f, 0, 0}, {1.7f, 1.7f}, 17, plain},
        {"flag", {0.3f, 0.2f, 0}, {2.5f, 1.5f}, 45, plain},
        {"flag", {2.7f, -1, 0}, {2, 1.2f}, -133.3f, {0.9f, 1, 0.5f, 0.7f}},
        {"flag", {-2.6f, -3, 0}, {2, 1.2f}, 200, plain, true},
        {"flag", {0.4f, -3.2f, 0}, {2, 1.2f}, 71, plain, false, true},
        {"flag", {2.8f, -4.6f, 0}, {2, 1.2f}, 0, plain, true, true},  // flipped both ways, upright
        {"flag", {-0.5f, -5.5f, 0}, {2.3f, 1.4f}, 25, plain},         // of another aspect than its raster
        {"flag", {3, 3.5f, 0}, {2, 1.2f}, 90, plain},                 // a quarter turn
        {"glow", {-4.3f, -6, 0}, {2.4f, 2.4f}, 33, {1, 1, 1, 0.6f}},  // turned over the left edge
        {"flag", {3.9f, 7.6f, 0}, {2.5f, 1.5f}, -20, plain},          // turned over the top right corner
    };
    for (const Case& c : cases) {
      auto* r = Sprite(c.sprite, c.at, c.size, "Default");
      r->color = c.color;
      r->flipX = c.flipX;
      r->flipY = c.flipY;
      r->Object().SetLocalRotation(c.turn);
    }
    // Nine deep, as an effect's burst: the same turn drawn again and again over itself.
    for (int k = 0; k < 9; ++k) {
      auto* r = Sprite("glow", {1.2f + 0.05f * k, 3 - 0.04f * k, 0}, {1.8f, 1.8f}, "Front", k);
      r->color = {1, 1, 1, 0.5f};
      r->Object().SetLocalRotation(-61);
    }
    // A mask of no rectangle's shape composes in a texture of its own, which our blending does
    // not reach: SDL draws that run. An upright rectangle masks through the clip rectangle, which
    // ours keeps to.
    const auto only = [](engine::SpriteMask* m, int from, int to) {
      m->isCustomRange = true;
      m->backSortingLayerName = m->frontSortingLayerName = "Front";
      m->backSortingOrder = from - 1;
      m->frontSortingOrder = to;
    };
    only(Mask({-3, -0.5f, 0}, {1.2f, 1.2f}, "disc"), 20, 20);
    Sprite("flag", {-3, -0.5f, 0}, {2, 1.2f}, "Front", 20, MaskInteraction::VisibleInsideMask)
        ->Object()
        .SetLocalRotation(30);
    only(Mask({2.6f, -6.4f, 0}, {1.1f, 0.9f}), 30, 31);
    Sprite("glow", {2.2f, -6.2f, 0}, {1.6f, 1.6f}, "Front", 30, MaskInteraction::VisibleInsideMask);
    Sprite("flag", {3, -6.6f, 0}, {2, 1.2f}, "Front", 31, MaskInteraction::VisibleInsideMask)
        ->Object()
        .SetLocalRotation(-50);
    // An interface picture, blended by the canvas pass.
    engine::GameObject* canvas = World().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* w = World().CreateObject("Widget", canvas);
    auto* rect = w->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {150, 90};
    rect->SetAnchoredPosition({-220, -500});
    auto* image = w->AddComponent<engine::Image>();
    image->sprite = "Sprites/flag";
    image->color = {1, 0.8f, 0.8f, 0.9f};
  }

  engine::sdl::Image Draw(bool blendOnCpu) {
    blendOnCpu_ = blendOnCpu;
    Reopen();
    Populate();
    return Shot();
  }

  bool blendOnCpu_ = true;
};

TEST_F(SoftwareBlendScene, DrawsWhatSdlDraws) {
  const engine::sdl::Image sdl = Draw(false);
  const int sdlSprites = rt_->Sprites().LastStats().sprites;
  const engine::sdl::Image ours = Draw(true);
  ASSERT_EQ(sdl.width, ours.width);
  ASSERT_EQ(sdl.height, ours.height);
  const auto& stats = rt_->Sprites().LastStats();
  EXPECT_EQ(stats.sprites, sdlSprites);
  EXPECT_GT(stats.maskedRuns, 0) << "a run composed in a texture";
  EXPECT_GT(stats.clippedDraws, 0) << "a run drawn through the clip rectangle";
  // Against SDL 2.26 on x86-64 the two are the same to the bit. A channel may be one apart with
  // SDL on another processor, whose plain (untinted) blend is its C blitter's, computed another
  // way than the MMX one ours follows.
  constexpr int kTolerance = 1;
  int worst = 0, differing = 0, changed = 0;
  for (int y = 0; y < sdl.height; ++y)
    for (int x = 0; x < sdl.width; ++x) {
      const auto a = sdltest::ColourOf(sdl.At(x, y)), b = sdltest::ColourOf(ours.At(x, y));
      const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) +
                    (x == 0 && y == 0 ? 0 : 0);
      if (d > kTolerance && differing++ < 5)
        ADD_FAILURE() << "(" << x << ", " << y << "): SDL (" << a.r << ", " << a.g << ", " << a.b
                      << "), ours (" << b.r << ", " << b.g << ", " << b.b << ")";
      worst = std::max(worst, d);
      if (!sdltest::Near(a, {0, 255, 0}, 0)) ++changed;
    }
  EXPECT_EQ(differing, 0) << "pixels more than " << kTolerance << " apart; worst " << worst;
  EXPECT_GT(changed, 100000) << "the scene drew something over its ground";
}

}  // namespace
