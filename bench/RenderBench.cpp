// Frames of the play scene in a 720 x 1280 window drawn by the software renderer on the dummy video
// driver: the CPU cost of update plus draw that a machine without a GPU pays, on the 9 x 9 level.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/BenchScratch.h"
#include "bench/BenchWindow.h"
#include "board/Board.h"
#include "board/Item.h"
#include "board/Node.h"
#include "engine/backend/sdl/CanvasLayer.h"
#include "engine/backend/sdl/SdlRuntime.h"
#include "engine/backend/sdl/SpriteLayer.h"
#include "engine/backend/sdl/TextureCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/Camera.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Animator.h"
#include "engine/render/PictureWarmUp.h"
#include "engine/render/SpriteRenderer.h"
#include "setup/PlaySetup.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// CPU time of this thread, where all updating and (software) drawing happens: what a frame costs,
// whatever else the machine is doing.
double CpuNow() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The 9 x 9 six-colour level with two rainbows side by side in the middle row.
std::filesystem::path RainbowLevel() {
  static const std::filesystem::path file = [] {
    auto level = nlohmann::json::parse(*engine::ReadFile(engine::Resources::Root() / "Levels/0.json"));
    const auto& tileset = level["tilesets"][0];
    int rainbow = 0;
    for (auto& [id, tile] : tileset["tiles"].items())
      if (tile["image"].get<std::string>().find("rainbow") != std::string::npos)
        rainbow = std::stoi(id) + tileset["firstgid"].get<int>();
    for (auto& layer : level["layers"])
      if (layer["name"] == "item_layer") layer["data"][40] = layer["data"][41] = rainbow;
    auto path = bench::Scratch() / "rainbows.json";
    std::ofstream(path) << level.dump();
    return path;
  }();
  return file;
}

// The play scene open in a window, run (without drawing) until the board takes a swap.
struct Scene {
  std::unique_ptr<engine::sdl::SdlRuntime> rt;
  engine::Ref<Board> board;

  bool Open(const std::filesystem::path& level, std::string& error) {
    rt = bench::OpenWindow(error, bench::ScratchRasterCache());
    if (!rt) return false;
    Board* b = OpenPlayScene(rt->GetWorld(), PlaySetup{level, 1, ""}, error);
    if (!b) return false;
    board = b;
    return RunUntilReady(30);
  }
  bool RunUntilReady(double seconds) {
    for (int k = 0; k < seconds * 60; ++k) {
      if (board && board->AcceptsInput()) return true;
      rt->GetWorld().Step(kStep);
    }
    return false;
  }
  // Draws until every sprite on screen has its raster (new ones may wait a frame or two) and the
  // effects' pictures are ready, as they are in the second or more a player looks at a new level
  // before the first swap.
  void Warm() {
    uint64_t deferred = ~0ull;
    const auto* warm = rt->GetWorld().FindService<engine::PictureWarmUp>();
    for (int k = 0; k < 120 && (deferred != rt->Textures().Deferred() || (warm && !warm->Empty())); ++k) {
      deferred = rt->Textures().Deferred();
      rt->Frame(kStep);
    }
  }
  engine::Vec2 Screen(int i, int j) {
    Board* b = board.Get();
    return engine::Camera::Main(rt->GetWorld())
        ->WorldToScreenPoint(b->Object().TransformPoint(b->NodeLocalPosition(i, j)));
  }
};

void Quiet() {
  engine::Log::SetEcho(false);
  engine::Log::SetCapacity(1000);
}

// A frame of the board at rest: every piece, tile, border and the cell masks drawn.
void BM_Frame9x9AtRest(benchmark::State& state) {
  Quiet();
  Scene s;
  std::string error;
  if (!s.Open(engine::Resources::Root() / "Levels/0.json", error)) {
    state.SkipWithError(error.empty() ? "the board never took input" : error.c_str());
    return;
  }
  s.Warm();
  double update = 0, draw = 0;
  for (auto _ : state) {
    s.rt->Frame(kStep);
    update += s.rt->LastFrameTimes().update;
    draw += s.rt->LastFrameTimes().draw;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["update_ms"] = update / n * 1000;
  state.counters["draw_ms"] = draw / n * 1000;
  state.counters["sprites"] = s.rt->Sprites().LastStats().sprites;
  state.counters["textures_MB"] = static_cast<double>(s.rt->Textures().Bytes()) / (1024.0 * 1024.0);
  state.counters["rss_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_Frame9x9AtRest)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The whole board destroyed at once, then its refill, frame by frame until the board is at rest.
// The time reported per iteration is the CPU time of the episode's slowest frame; the counters
// give the slowest frame over all iterations with its update and draw parts (wall time), the
// mean frame and how many frames an episode takes.
void Episode(benchmark::State& state, bool rainbows) {
  Quiet();
  double worst = 0, total = 0, worstUpdate = 0, worstDraw = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    Scene s;
    std::string error;
    if (!s.Open(rainbows ? RainbowLevel() : engine::Resources::Root() / "Levels/0.json", error)) {
      state.SkipWithError(error.empty() ? "the board never took input" : error.c_str());
      return;
    }
    s.Warm();
    auto& pointer = s.rt->GetWorld().Service<engine::PointerInput>();
    if (rainbows) {
      // Drag the rainbow at (4,4) onto the one at (4,5), a frame per step as a player's drag.
      pointer.Inject({engine::PointerEvent::Kind::Press, s.Screen(4, 4)});
      s.rt->Frame(kStep);
      pointer.Inject({engine::PointerEvent::Kind::Move, s.Screen(4, 5)});
      s.rt->Frame(kStep);
      pointer.Inject({engine::PointerEvent::Kind::Release, s.Screen(4, 5)});
    } else {
      // Handles: one piece's destruction can set off effects that remove another.
      std::vector<engine::Ref<Item>> items;
      for (Item* it : s.board->GetListItems()) items.emplace_back(it);
      for (auto& it : items)
        if (it) it->Destroy(false);
    }
    double longest = 0;
    int n = 0;
    do {
      const double t0 = CpuNow();
      s.rt->Frame(kStep);
      const double dt = CpuNow() - t0;
      if (dt > longest) {
        longest = dt;
        worstUpdate = std::max(worstUpdate, s.rt->LastFrameTimes().update);
        worstDraw = std::max(worstDraw, s.rt->LastFrameTimes().draw);
      }
      total += dt;
      ++n;
    } while (n < 20 * 60 && !(n > 30 && s.board->AcceptsInput()));
    frames += n;
    worst = std::max(worst, longest);
    state.SetIterationTime(longest);
  }
  state.counters["worst_frame_ms"] = worst * 1000;
  state.counters["worst_update_ms"] = worstUpdate * 1000;
  state.counters["worst_draw_ms"] = worstDraw * 1000;
  state.counters["mean_frame_ms"] = frames ? total / static_cast<double>(frames) * 1000 : 0;
  state.counters["frames"] =
      frames ? static_cast<double>(frames) / static_cast<double>(state.iterations()) : 0;
}

void BM_Frame9x9TwoRainbowsSwapped(benchmark::State& state) {
  Episode(state, true);
}
BENCHMARK(BM_Frame9x9TwoRainbowsSwapped)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_Frame9x9EveryPieceDestroyed(benchmark::State& state) {
  Episode(state, false);
}
BENCHMARK(BM_Frame9x9EveryPieceDestroyed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The canvas layer's particles alone, as a burst of the board leaves them: 42 effects of 10 sparks
// each (the cookie explosions' own), in every stage of their lives, over an opaque ground, drawn
// frame after frame. Argument 0 draws the same frame without the effects, for what the rest costs:
// the particles' own cost is the difference of the two frame_cpu_ms.
void BM_CanvasParticleBurst(benchmark::State& state) {
  Quiet();
  std::string error;
  auto rt = bench::OpenWindow(error, bench::ScratchRasterCache());
  if (!rt) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::World& world = rt->GetWorld();
  auto* camera = world.CreateObject("Main Camera")->AddComponent<engine::Camera>();
  camera->orthographicSize = 8;
  camera->isMain = true;
  auto* ground = world.CreateObject("Ground")->AddComponent<engine::SpriteRenderer>();
  ground->sprite = "Sprites/UI/background_play";
  ground->size = {9, 16};
  const bool effects = state.range(0) != 0;
  constexpr int kEffects = 42;
  for (int k = 0; effects && k < kEffects; ++k) {
    engine::GameObject* o = world.CreateObject("Sparks");
    o->SetPosition({-3.6f + 0.9f * static_cast<float>(k % 9), -3.6f + 0.9f * static_cast<float>(k / 9), 0});
    auto* e = o->AddComponent<engine::ParticleEffect>();
    e->count = 10;
    e->speed = 4;
    e->lifetime = 0.45f;
    e->duration = 0;
    e->loop = true;
    e->size = 0.24f;
    e->color = engine::Color{1.0f, 0.52f, 0.1f, 1};
    e->sprite = "Sprites/Effects/spark";
    // Each a frame later than the one before, so every age (and every size) is on screen.
    rt->Frame(kStep);
  }
  for (int k = 0; k < 60; ++k) rt->Frame(kStep);  // every size rastered
  // CPU time of the frames: on a shared machine the wall time is mostly other programs'.
  double cpu = 0;
  for (auto _ : state) {
    const double t0 = CpuNow();
    rt->Frame(kStep);
    cpu += CpuNow() - t0;
  }
  state.counters["frame_cpu_ms"] = cpu / static_cast<double>(state.iterations()) * 1000;
  state.counters["particles"] = rt->Canvases().LastStats().particles;
}
BENCHMARK(BM_CanvasParticleBurst)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Loading the play scene into a window and drawing its first frame, as a start of the game after
// the first: an untimed opening before the timed ones leaves the rasters on disk, as the first
// start does (its time is the nothing_on_disk counter).
void BM_OpenPlaySceneAndFirstFrame(benchmark::State& state) {
  Quiet();
  double rss = 0;
  const auto open = [&](const std::filesystem::path& rasters) {
    Scene s;
    std::string error;
    s.rt = bench::OpenWindow(error, rasters);
    if (!s.rt || !OpenPlayScene(s.rt->GetWorld(),
                                PlaySetup{engine::Resources::Root() / "Levels/0.json", 1, ""}, error)) {
      state.SkipWithError(error.c_str());
      return false;
    }
    s.rt->Frame(kStep);
    rss = ResidentMegabytes();
    return true;
  };
  const auto rasters = bench::ScratchRasterCache().parent_path() / "first-frame";
  const double t0 = CpuNow();
  if (!open(rasters)) return;
  const double empty = CpuNow() - t0;
  for (auto _ : state)
    if (!open(rasters)) return;
  state.counters["nothing_on_disk_ms"] = empty * 1000;
  state.counters["rss_MB"] = rss;
}
BENCHMARK(BM_OpenPlaySceneAndFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
