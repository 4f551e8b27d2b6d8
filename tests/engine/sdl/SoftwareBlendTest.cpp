#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

#include "engine/backend/sdl/SoftwareBlend.h"
#include "engine/backend/sdl/SpriteLayer.h"
#include "engine/backend/sdl/TextureCache.h"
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

// A picture placed anywhere (scaled, turned, flipped, tinted, clipped) against a plain reference:
// each pixel centre mapped back into the picture in double precision, sampled between its four
// nearest pixels (clamped at the edges) and blended in real numbers.
namespace placed {

using engine::sdl::CpuPicture;
using engine::sdl::Placement;

// Soft-edged and lopsided: a fading disc off centre over a colour ramp, clear rows above it and a
// clear margin, so turns and flips that went the wrong way, or runs trimmed too far, would show.
CpuPicture Picture(int w, int h) {
  std::vector<uint32_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double dx = (x + 0.5) / w - 0.6, dy = (y + 0.5) / h - 0.55;
      const double d = std::sqrt(dx * dx + dy * dy) / 0.4;
      if (w > 4 && (y < h / 6 || d >= 1)) continue;
      const auto a = static_cast<uint32_t>(std::lround(255 * std::clamp(1.6 * (1 - d), 0.0, 1.0)));
      px[static_cast<std::size_t>(y * w + x)] = (w > 4 ? a : 200u) << 24 |
                                                static_cast<uint32_t>(x * 255 / w) << 16 |
                                                static_cast<uint32_t>(y * 255 / h) << 8 | 0x40u;
    }
  return CpuPicture(px.data(), w * 4, w, h);
}

struct Target {
  static constexpr int kW = 96, kH = 80, kPitch = kW + 5;  // rows longer than the view
  std::vector<uint32_t> px = std::vector<uint32_t>(static_cast<std::size_t>(kPitch) * kH);
  explicit Target(uint32_t seed) {
    std::mt19937 rng(seed);
    for (auto& p : px) p = rng() | 0xFF000000u;
  }
  uint32_t At(int x, int y) const { return px[static_cast<std::size_t>(y * kPitch + x)]; }
};

// The reference colour of (x, y) over `under`; nullopt where the pixel centre lands outside the
// picture, and `edge` where it lands too near its border for rounding to decide.
std::optional<std::array<double, 3>> Reference(const CpuPicture& p, const Placement& at, Modulation m, int x,
                                               int y, uint32_t under, bool& edge) {
  const double rad = at.angle * std::numbers::pi / 180, c = std::cos(rad), s = std::sin(rad);
  const double dx = x + 0.5 - at.centreX, dy = y + 0.5 - at.centreY;
  double sx = ((c * dx + s * dy) / at.width + 0.5) * p.width;
  double sy = ((-s * dx + c * dy) / at.height + 0.5) * p.height;
  if (at.flipX) sx = p.width - sx;
  if (at.flipY) sy = p.height - sy;
  constexpr double kNear = 1e-3;
  edge = std::abs(sx) < kNear || std::abs(sy) < kNear || std::abs(sx - p.width) < kNear ||
         std::abs(sy - p.height) < kNear;
  if (sx < 0 || sy < 0 || sx >= p.width || sy >= p.height) return std::nullopt;
  const auto taps = [](double f, int n, int& i0, int& i1, double& t) {
    f = std::clamp(f - 0.5, 0.0, n - 1.0);
    i0 = std::min(static_cast<int>(f), std::max(n - 2, 0));
    i1 = std::min(i0 + 1, n - 1);
    t = f - i0;
  };
  int x0, x1, y0, y1;
  double tx, ty;
  taps(sx, p.width, x0, x1, tx);
  taps(sy, p.height, y0, y1, ty);
  const auto ch = [&](int px, int py, int shift) {
    return static_cast<double>((p.pixels[static_cast<std::size_t>(py * p.width + px)] >> shift) & 0xFF);
  };
  const auto sample = [&](int shift) {
    return (ch(x0, y0, shift) * (1 - tx) + ch(x1, y0, shift) * tx) * (1 - ty) +
           (ch(x0, y1, shift) * (1 - tx) + ch(x1, y1, shift) * tx) * ty;
  };
  const double a = sample(24) / 255 * m.a / 255;
  const double mod[3] = {m.r / 255.0, m.g / 255.0, m.b / 255.0};
  std::array<double, 3> out{};
  for (int k = 0; k < 3; ++k) {
    const int shift = 16 - 8 * k;
    out[static_cast<std::size_t>(k)] = sample(shift) * mod[k] * a + ((under >> shift) & 0xFF) * (1 - a);
  }
  return out;
}

TEST(SoftwarePlacedDraw, MatchesAPlainReferenceAndEveryVariantTheSameBytes) {
  const CpuPicture wide = Picture(40, 30), one = Picture(1, 1), thin = Picture(1, 9);
  const Modulation plain{}, tint{200, 90, 255, 255}, faded{255, 255, 255, 77}, both{30, 250, 120, 160};
  const SDL_Rect all{0, 0, Target::kW, Target::kH}, part{20, 13, 41, 37};
  struct Case {
    const char* what;
    const CpuPicture* picture;
    Placement at;
    Modulation m;
    SDL_Rect clip;
  };
  const Case cases[] = {
      {"upright, shrunk", &wide, {47.3f, 40.6f, 21.5f, 16.2f}, plain, all},
      {"upright, grown", &wide, {48.5f, 39.2f, 70.7f, 53.1f}, plain, all},
      {"upright, squeezed", &wide, {40, 40, 30, 60}, both, all},
      {"turned", &wide, {47.1f, 38.9f, 52, 39, 30}, plain, all},
      {"turned back, shrunk", &wide, {45.6f, 41.2f, 27, 20, -70.4}, plain, all},
      {"turned past a quarter", &wide, {50, 42, 60, 45, 135}, tint, all},
      {"a quarter turn", &wide, {50, 42, 40, 30, 90}, plain, all},
      {"flipped across", &wide, {48, 40, 50, 37, 0, true}, plain, all},
      {"flipped down, turned", &wide, {48, 40, 50, 37, 200, false, true}, faded, all},
      {"flipped both ways, turned", &wide, {48, 40, 44, 33, 17, true, true}, both, all},
      {"tinted", &wide, {40.5f, 40.5f, 40, 30, 12}, tint, all},
      {"faded", &wide, {50, 35, 61, 46, -25}, faded, all},
      {"clipped", &wide, {44, 39, 64, 48, 40}, both, part},
      {"over the target's corner", &wide, {3.2f, 2.7f, 45, 34, 10}, plain, all},
      {"over its far edge", &wide, {92, 70, 45, 34, -15}, plain, all},
      {"off the target", &wide, {-40, 30, 30, 22, 33}, plain, all},
      {"a one-pixel box", &wide, {30.5f, 20.5f, 1, 1, 0}, plain, all},
      {"a smaller box still", &wide, {30.5f, 20.5f, 0.6f, 0.6f, 45}, plain, all},
      {"a one-pixel picture", &one, {30, 30, 5.5f, 5.5f, 20}, tint, all},
      {"a picture a pixel wide", &thin, {60, 30, 6, 27, 8}, plain, all},
  };
  for (const Case& c : cases) {
    Target scalar(3), vector(3);
    const Target under(3);
    engine::sdl::DrawPlaced({scalar.px.data(), Target::kPitch * 4, c.clip}, *c.picture, c.at, c.m, false);
    engine::sdl::DrawPlaced({vector.px.data(), Target::kPitch * 4, c.clip}, *c.picture, c.at, c.m, true);
    EXPECT_EQ(vector.px, scalar.px) << c.what << ": the vector code and the scalar one differ";
    int worst = 0, drawn = 0, outside = 0;
    for (int y = 0; y < Target::kH; ++y)
      for (int x = 0; x < Target::kW; ++x) {
        const uint32_t got = scalar.At(x, y), before = under.At(x, y);
        bool edge = false;
        auto want = Reference(*c.picture, c.at, c.m, x, y, before, edge);
        const bool clipped =
            !(x >= c.clip.x && y >= c.clip.y && x < c.clip.x + c.clip.w && y < c.clip.y + c.clip.h);
        if (edge) continue;
        if (!want || clipped) {
          outside += got != before;
          continue;
        }
        for (int k = 0; k < 3; ++k) {
          const int shift = 16 - 8 * k;
          const int d = static_cast<int>(
              std::lround(std::abs(((got >> shift) & 0xFF) - (*want)[static_cast<std::size_t>(k)])));
          worst = std::max(worst, d);
        }
        drawn += got != before;
      }
    EXPECT_EQ(outside, 0) << c.what << ": pixels changed outside the placed box or the clip";
    EXPECT_LE(worst, 3) << c.what << ": a channel this far from the reference";
    if (c.at.centreX > 0) {
      EXPECT_GT(drawn, 0) << c.what << ": nothing drawn";
    }
  }
}

}  // namespace placed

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
      if (c.turn != 0 || c.flipX || c.flipY) Placed(c.at, c.size);
    }
    // Nine deep, as an effect's burst: the same turn drawn again and again over itself.
    for (int k = 0; k < 9; ++k) {
      auto* r = Sprite("glow", {1.2f + 0.05f * k, 3 - 0.04f * k, 0}, {1.8f, 1.8f}, "Front", k);
      r->color = {1, 1, 1, 0.5f};
      r->Object().SetLocalRotation(-61);
      Placed(r->Object().Position(), {1.8f, 1.8f});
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
    Placed({-3, -0.5f, 0}, {2, 1.2f});
    only(Mask({2.6f, -6.4f, 0}, {1.1f, 0.9f}), 30, 31);
    Sprite("glow", {2.2f, -6.2f, 0}, {1.6f, 1.6f}, "Front", 30, MaskInteraction::VisibleInsideMask);
    Sprite("flag", {3, -6.6f, 0}, {2, 1.2f}, "Front", 31, MaskInteraction::VisibleInsideMask)
        ->Object()
        .SetLocalRotation(-50);
    Placed({3, -6.6f, 0}, {2, 1.2f});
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

  // Where a turned or flipped sprite may land: a circle round it, in view pixels (80 a unit, the
  // world's middle at the view's).
  struct Circle {
    float x, y, r;
  };
  void Placed(engine::Vec3 at, engine::Vec2 size) {
    placed_.push_back({360 + at.x * 80, 640 - at.y * 80, std::hypot(size.x, size.y) * 40 + 2});
  }
  bool InPlaced(int x, int y) const {
    return std::any_of(placed_.begin(), placed_.end(),
                       [&](const Circle& c) { return std::hypot(x + 0.5f - c.x, y + 0.5f - c.y) <= c.r; });
  }

  engine::sdl::Image Draw(bool blendOnCpu) {
    blendOnCpu_ = blendOnCpu;
    Reopen();
    placed_.clear();
    Populate();
    // Long enough for every size to get its own raster: the pictures standing still are then
    // plain copies.
    for (int k = 0; k < 2 * engine::sdl::TextureCache::kSettleFrames + 4; ++k) Shot();
    return Shot();
  }

  bool blendOnCpu_ = true;
  std::vector<Circle> placed_;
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
  // Copies at the picture's own size: against SDL 2.26 on x86-64 the two are the same to the bit.
  // A channel may be one apart with SDL on another processor, whose plain (untinted) blend is its
  // C blitter's, computed another way than the MMX one ours follows.
  constexpr int kTolerance = 1;
  // Turned and flipped pictures: SDL lands one on the whole pixel its box starts in and leaves its
  // outermost pixels unsampled, ours lands where the box is and samples to its edge, so their edges
  // may be a pixel apart; inside, both sample between the same four pixels.
  int worst = 0, differing = 0, changed = 0, placedPixels = 0, placedApart = 0;
  double placedDifference = 0;
  for (int y = 0; y < sdl.height; ++y)
    for (int x = 0; x < sdl.width; ++x) {
      const auto a = sdltest::ColourOf(sdl.At(x, y)), b = sdltest::ColourOf(ours.At(x, y));
      const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      if (!sdltest::Near(a, {0, 255, 0}, 0)) ++changed;
      if (InPlaced(x, y)) {
        ++placedPixels;
        placedDifference += d;
        placedApart += d > 24;
        continue;
      }
      if (d > kTolerance && differing++ < 5)
        ADD_FAILURE() << "(" << x << ", " << y << "): SDL (" << a.r << ", " << a.g << ", " << a.b
                      << "), ours (" << b.r << ", " << b.g << ", " << b.b << ")";
      worst = std::max(worst, d);
    }
  EXPECT_EQ(differing, 0) << "pixels more than " << kTolerance << " apart; worst " << worst;
  ASSERT_GT(placedPixels, 0);
  EXPECT_LT(placedDifference / placedPixels, 1.0) << "turned pictures apart on the whole";
  EXPECT_LT(placedApart, placedPixels / 100) << "turned pictures' pixels far apart";
  EXPECT_GT(changed, 100000) << "the scene drew something over its ground";
}

}  // namespace
