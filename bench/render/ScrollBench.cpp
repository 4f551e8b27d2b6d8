// A world map's worth of level buttons in one scroll view, swept top to bottom at full speed in a
// 720 x 1280 window drawn by the software renderer on the dummy video driver: the CPU cost of a
// frame (World::Step plus drawing) that a long interface list puts on a machine without a GPU.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "bench/BenchWindow.h"
#include "engine/backend/sdl/CanvasLayer.h"
#include "engine/backend/sdl/SdlRuntime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Camera.h"
#include "engine/render/Button.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectMask2D.h"
#include "engine/render/RectTransform.h"
#include "engine/render/ScrollRect.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kRow = 180;  // canvas units from one level button to the next

double CpuNow() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

engine::GameObject* Rect(engine::World& w, const std::string& name, engine::GameObject* parent,
                         engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 at,
                         engine::Vec2 size) {
  engine::GameObject* o = w.CreateObject(name, parent);
  auto* r = o->AddComponent<engine::RectTransform>();
  r->anchorMin = anchorMin;
  r->anchorMax = anchorMax;
  r->pivot = pivot;
  r->sizeDelta = size;
  r->SetAnchoredPosition(at);
  return o;
}

engine::Image* Picture(engine::GameObject* o, const char* sprite) {
  auto* image = o->AddComponent<engine::Image>();
  image->sprite = sprite;
  return image;
}

struct Map {
  std::unique_ptr<engine::sdl::SdlRuntime> rt;
  engine::ScrollRect* scroll = nullptr;
  float end = 0;  // content position showing the last row

  bool Open(int buttons, std::string& error) {
    rt = bench::OpenWindow(error);
    if (!rt) return false;
    engine::World& w = rt->GetWorld();
    engine::GameObject* cam = w.CreateObject("Main Camera");
    cam->SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->orthographicSize = 6.4f;
    engine::GameObject* canvas = w.CreateObject("CanvasMap");
    canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<engine::Canvas>();
    w.BeginBatch();
    Picture(Rect(w, "Background", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}),
            "Sprites/UI/background_home");
    engine::GameObject* view = Rect(w, "Map", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, -200});
    view->AddComponent<engine::Image>()->color = {1, 1, 1, 0};
    view->AddComponent<engine::RectMask2D>();
    const float height = static_cast<float>(std::max(buttons, 8)) * kRow + 200;
    engine::GameObject* content = Rect(w, "Content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, height});
    for (int k = 0; k < buttons; ++k) {
      // A winding path: the buttons swing left and right as they go down.
      const float x = 220 * std::sin(static_cast<float>(k) * 0.7f);
      const std::string name = "Level " + std::to_string(k + 1);
      engine::GameObject* b =
          Rect(w, name, content, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {x, -150 - kRow * k}, {130, 130});
      Picture(b, "Sprites/UI/button_blue");
      b->AddComponent<engine::Button>();
      engine::GameObject* number = Rect(w, "Number", b, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 8}, {0, 0});
      auto* text = number->AddComponent<engine::Text>();
      text->text = std::to_string(k + 1);
      text->fontSize = 46;
      text->bold = true;
      text->outlineColor = {0.2f, 0.1f, 0.3f, 1};
      for (int s = 0; s < 3; ++s) {
        engine::GameObject* star = Rect(w, "Star" + std::to_string(s + 1), b, {0.5f, 0}, {0.5f, 0},
                                        {0.5f, 0.5f}, {(s - 1) * 42.0f, s == 1 ? 4.0f : 0.0f}, {40, 40});
        Picture(star, s < k % 4 ? "Sprites/UI/star_gold" : "Sprites/UI/star_grey")->raycastTarget = false;
      }
    }
    scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = content->Handle();
    w.EndBatch();
    end = height - 1080;
    for (int k = 0; k < 5; ++k) rt->Frame(kStep);  // the sprites' first rasters
    return true;
  }
};

// One sweep of the whole map per iteration, 150 canvas units a frame (9000 a second: a hard
// fling). The time reported per iteration is the CPU time of the sweep's slowest frame. The run
// without buttons is the floor: the background and the window's own full-screen copies.
void BM_ScrollMap(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Log::SetCapacity(1000);
  Map map;
  std::string error;
  if (!map.Open(static_cast<int>(state.range(0)), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  double worst = 0, worstUpdate = 0, worstDraw = 0, total = 0;
  int64_t frames = 0;
  int images = 0, culled = 0;
  for (auto _ : state) {
    double longest = 0;
    for (float y = 0; y <= map.end; y += 150) {
      map.scroll->SetContentPosition({0, y});
      const double t0 = CpuNow();
      map.rt->Frame(kStep);
      const double dt = CpuNow() - t0;
      if (dt > longest) longest = dt;
      worstUpdate = std::max(worstUpdate, map.rt->LastFrameTimes().update);
      worstDraw = std::max(worstDraw, map.rt->LastFrameTimes().draw);
      total += dt;
      ++frames;
      images = std::max(images, map.rt->Canvases().LastStats().images);
      culled = std::max(culled, map.rt->Canvases().LastStats().culled);
    }
    worst = std::max(worst, longest);
    state.SetIterationTime(longest);
  }
  state.counters["worst_frame_ms"] = worst * 1000;
  state.counters["mean_frame_ms"] = frames ? total / static_cast<double>(frames) * 1000 : 0;
  state.counters["worst_update_ms"] = worstUpdate * 1000;
  state.counters["worst_draw_ms"] = worstDraw * 1000;
  state.counters["objects"] = static_cast<double>(map.rt->GetWorld().ObjectCount());
  state.counters["images_drawn"] = images;
  state.counters["culled"] = culled;
}
BENCHMARK(BM_ScrollMap)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
