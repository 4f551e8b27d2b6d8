// The software renderer's own blending and placed drawing (engine/backend/sdl/SoftwareBlend):
// one effect picture's worth of each, the size of a rainbow burst's at its widest.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/backend/sdl/SoftwareBlend.h"

namespace {

constexpr int kSide = 190;

// A disc fading out from its middle, its surround clear: partly covered pixels throughout.
engine::sdl::CpuPicture Glow() {
  std::vector<uint32_t> px(static_cast<std::size_t>(kSide) * kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const double r = std::hypot(x - kSide / 2.0 + 0.5, y - kSide / 2.0 + 0.5) / (kSide / 2.0);
      const auto a = static_cast<uint32_t>(r >= 1 ? 0 : std::lround(255 * (1 - r)));
      px[static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x)] = a << 24 | 0xFFC040u;
    }
  return {px.data(), kSide * 4, kSide, kSide};
}

// Pixels of one blended picture a second, with and without a tint; arg 0: no tint.
void BM_BlendPicture(benchmark::State& state) {
  const engine::sdl::CpuPicture glow = Glow();
  std::vector<uint32_t> target(static_cast<std::size_t>(kSide) * kSide, 0xFF204060u);
  const engine::sdl::Modulation tint =
      state.range(0) ? engine::sdl::Modulation{255, 200, 120, 180} : engine::sdl::Modulation{};
  const auto row = engine::sdl::blend::Row();
  for (auto _ : state) {
    for (int y = 0; y < kSide; ++y) {
      const int b = glow.rowBegin[static_cast<std::size_t>(y)], e = glow.rowEnd[static_cast<std::size_t>(y)];
      row(target.data() + y * kSide + b, glow.pixels.data() + y * kSide + b, e - b, tint);
    }
    benchmark::DoNotOptimize(target.data());
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_BlendPicture)->Arg(0)->Arg(1);

// One turned copy of the picture (a turn the burst draws several times over), placed on its own.
void BM_PlacePicture(benchmark::State& state) {
  const engine::sdl::CpuPicture glow = Glow();
  double angle = 37;
  for (auto _ : state) {
    auto placed = engine::sdl::PlacePicture(glow, {0.3f, 0.6f, kSide, kSide, angle});
    benchmark::DoNotOptimize(placed);
    angle += 0.25;
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_PlacePicture);

// One picture drawn scaled and turned straight into a window's pixels, each draw at another size
// and angle (a growing, turning effect); arg 0: upright, else turned.
void BM_DrawPlaced(benchmark::State& state) {
  const engine::sdl::CpuPicture glow = Glow();
  constexpr int kTarget = 2 * kSide;
  std::vector<uint32_t> target(static_cast<std::size_t>(kTarget) * kTarget, 0xFF204060u);
  double angle = state.range(0) ? 37 : 0, size = kSide * 0.9;
  for (auto _ : state) {
    engine::sdl::DrawPlaced(
        {target.data(), kTarget * 4, {0, 0, kTarget, kTarget}}, glow,
        {kSide + 0.3f, kSide + 0.6f, static_cast<float>(size), static_cast<float>(size), angle},
        {255, 255, 255, 200});
    benchmark::DoNotOptimize(target.data());
    if (state.range(0)) angle += 0.25;
    size = size > kSide * 1.1 ? kSide * 0.9 : size + 0.37;
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_DrawPlaced)->Arg(0)->Arg(1);

}  // namespace
