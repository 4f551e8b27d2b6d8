// The scenes around the board in a 720 x 1280 window drawn by the software renderer on the dummy
// video driver, timed in CPU seconds: a cold start to the first frame of the home screen, a world
// map's load to its first frame, and a full-speed scroll across its 500 level buttons.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "bench/BenchScratch.h"
#include "bench/BenchWindow.h"
#include "engine/backend/sdl/CanvasLayer.h"
#include "engine/backend/sdl/SdlRuntime.h"
#include "engine/backend/sdl/SpriteLayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RectTransform.h"
#include "engine/render/ScrollRect.h"
#include "setup/GameSetup.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

double CpuNow() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The game as a player starts it, but on `scene` straight away (the splash only waits). Rasters are
// kept on disk as the game keeps them: a benchmark's first window finds what the earlier ones of
// the run left, as a game started again finds what its last run left.
std::unique_ptr<engine::sdl::SdlRuntime> Open(
    const char* scene, std::string& error,
    const std::filesystem::path& rasters = bench::ScratchRasterCache()) {
  auto rt = bench::OpenWindow(error, rasters);
  if (!rt) return nullptr;
  GameSetup setup;
  setup.firstScene = scene;
  if (!OpenGame(rt->GetWorld(), setup, error)) return nullptr;
  return rt;
}

void Quiet() {
  engine::Log::SetEcho(false);
  engine::Log::SetCapacity(1000);
}

// From nothing (no window, no services) to the first frame of the home screen on the screen:
// the window, the start-up services, the player's profile, the scene and its pictures.
void BM_ColdStartToHome(benchmark::State& state) {
  Quiet();
  for (auto _ : state) {
    const double t0 = CpuNow();
    std::string error;
    auto rt = Open("1.HomeScene", error);
    if (!rt) {
      state.SkipWithError(error.c_str());
      return;
    }
    rt->Frame(kStep);
    state.SetIterationTime(CpuNow() - t0);
  }
}
BENCHMARK(BM_ColdStartToHome)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// A world map scene loaded over the home screen, to its first drawn frame. Its first load in a
// window finds its rasters on disk, left by an earlier window (a game started before); the
// counters give that load, the same first load with nothing on disk (the game's very first start)
// and the later loads, which find everything in the window's own texture cache.
void BM_MapLoad(benchmark::State& state) {
  Quiet();
  std::string error;
  const std::string world = "2.MapScene_World" + std::to_string(state.range(0));
  const auto loadOnce = [&](engine::sdl::SdlRuntime& rt) {
    const double t0 = CpuNow();
    if (!rt.GetWorld().Scenes().LoadNow(world)) return -1.0;
    rt.Frame(kStep);
    return CpuNow() - t0;
  };
  double empty = 0;
  {
    // A raster folder of its own that no benchmark has filled yet.
    auto rt = Open("1.HomeScene", error, bench::ScratchRasterCache().parent_path() / ("empty-" + world));
    if (!rt) {
      state.SkipWithError(error.c_str());
      return;
    }
    rt->Frame(kStep);
    empty = loadOnce(*rt);
  }
  auto rt = Open("1.HomeScene", error);
  if (!rt) {
    state.SkipWithError(error.c_str());
    return;
  }
  rt->Frame(kStep);
  {
    // What an earlier run of the game left on disk for this map.
    auto earlier = Open("1.HomeScene", error);
    if (earlier) {
      earlier->Frame(kStep);
      loadOnce(*earlier);
    }
  }
  double cold = 0, warm = 0;
  int loads = 0;
  for (auto _ : state) {
    const double took = loadOnce(*rt);
    if (took < 0) {
      state.SkipWithError(("no scene " + world).c_str());
      return;
    }
    state.SetIterationTime(took);
    if (loads++ == 0)
      cold = took;
    else
      warm += took;
    state.PauseTiming();
    rt->GetWorld().Scenes().LoadNow("1.HomeScene");
    rt->Frame(kStep);
    state.ResumeTiming();
  }
  state.counters["first_load_ms"] = cold * 1000;
  state.counters["first_load_nothing_on_disk_ms"] = empty * 1000;
  state.counters["later_load_ms"] = loads > 1 ? warm / (loads - 1) * 1000 : 0;
}
BENCHMARK(BM_MapLoad)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The first world's map swept from its first level to its last at 150 canvas units a frame (a hard
// fling), the path camera following; the time of an iteration is its slowest frame.
void BM_MapScroll(benchmark::State& state) {
  Quiet();
  std::string error;
  auto rt = Open("2.MapScene_World1", error);
  if (!rt) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The map starts and is looked at for a second and a half, as a player does before a fling:
  // its pictures are rasterised, and the current level's pulsing glow has gone through every size
  // of its 1.4 s swell once (each size is a raster of its own, made the first time it is shown).
  for (int k = 0; k < 90; ++k) rt->Frame(kStep);
  engine::ScrollRect* scroll = rt->GetWorld().FindComponent<engine::ScrollRect>();
  engine::GameObject* content = scroll ? scroll->content.Get() : nullptr;
  if (!content) {
    state.SkipWithError("the map has no scroll view");
    return;
  }
  const float height = content->GetComponent<engine::RectTransform>()->Size().y;
  double worst = 0, total = 0, worstUpdate = 0, worstDraw = 0, firstSweep = 0;
  int64_t frames = 0;
  int sweeps = 0;
  int sprites = 0, images = 0, texts = 0;
  for (auto _ : state) {
    double longest = 0;
    for (float y = 0; y <= height; y += 150) {
      scroll->SetContentPosition({0, -y});
      const double t0 = CpuNow();
      rt->Frame(kStep);
      const double dt = CpuNow() - t0;
      longest = std::max(longest, dt);
      worstUpdate = std::max(worstUpdate, rt->LastFrameTimes().update);
      worstDraw = std::max(worstDraw, rt->LastFrameTimes().draw);
      sprites = std::max(sprites, rt->Sprites().LastStats().sprites);
      images = std::max(images, rt->Canvases().LastStats().images);
      texts = std::max(texts, rt->Canvases().LastStats().texts);
      total += dt;
      ++frames;
    }
    // The first sweep rasterises every picture and label as it comes into view; the later ones
    // show what scrolling a map already seen costs.
    if (sweeps++ == 0)
      firstSweep = longest;
    else
      worst = std::max(worst, longest);
    state.SetIterationTime(longest);
  }
  state.counters["first_sweep_worst_ms"] = firstSweep * 1000;
  state.counters["worst_frame_ms"] = worst * 1000;
  state.counters["mean_frame_ms"] = frames ? total / static_cast<double>(frames) * 1000 : 0;
  state.counters["worst_update_ms"] = worstUpdate * 1000;
  state.counters["worst_draw_ms"] = worstDraw * 1000;
  state.counters["objects"] = static_cast<double>(rt->GetWorld().ObjectCount());
  state.counters["sprites_drawn"] = sprites;
  state.counters["images_drawn"] = images;
  state.counters["texts_drawn"] = texts;
}
BENCHMARK(BM_MapScroll)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

}  // namespace
