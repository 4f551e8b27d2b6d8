// Frames of a world map (500 level buttons, their path and props) while it scrolls: the update
// alone (headless) and update plus software drawing in a 720 x 1280 window on the dummy video
// driver. Scrolling must cost no more than a frame's budget, whatever the world's size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/BenchWindow.h"
#include "board/LevelLoader.h"
#include "data/ClientGameController.h"
#include "data/GameData.h"
#include "engine/backend/headless/HeadlessRuntime.h"
#include "engine/backend/sdl/SdlRuntime.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "scenes/MapScene.h"
#include "setup/RegisterGameComponents.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// The start-up services and a player at level 250, then the world's map.
bool OpenMap(engine::World& w, int world) {
  RegisterGameComponents();
  if (auto config = engine::SceneFile::Load("Scenes/Config")) config->Instantiate(w);
  if (auto services = engine::SceneFile::Load("Scenes/Services")) services->Instantiate(w);
  if (!engine::Find<LevelLoader>()) w.CreateObject("LevelLoader")->AddComponent<LevelLoader>();
  if (ClientGameController* c = engine::Find<ClientGameController>()) c->LoadOrCreateLocalProfile();
  GameData::SaveLevelActive((world - 1) * 500 + 250);
  return w.Scenes().LoadNow("2.MapScene_World" + std::to_string(world));
}

// One frame of scrolling: the content moves as a glide would move it, back and forth over the map.
void Scroll(float& y, float& speed) {
  MapScene* map = MapScene::instance;
  if (!map) return;
  y += speed * kStep;
  if (y > 0 || y < -20000) speed = -speed;
  map->SetContentY(y);
}

void BM_MapScrollUpdate(benchmark::State& state) {
  engine::HeadlessRuntime rt;
  if (!OpenMap(rt.GetWorld(), static_cast<int>(state.range(0)))) {
    state.SkipWithError("the map does not load");
    return;
  }
  rt.Frame();
  float y = MapScene::instance->ContentY(), speed = -3000;
  for (auto _ : state) {
    Scroll(y, speed);
    rt.Frame();
  }
}
BENCHMARK(BM_MapScrollUpdate)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_MapScrollDraw(benchmark::State& state) {
  std::string error;
  auto rt = bench::OpenWindow(error);
  if (!rt || !OpenMap(rt->GetWorld(), static_cast<int>(state.range(0)))) {
    state.SkipWithError(("no window or map: " + error).c_str());
    return;
  }
  for (int k = 0; k < 10; ++k) rt->Frame(kStep);  // pictures rasterised once
  float y = MapScene::instance->ContentY(), speed = -3000;
  for (auto _ : state) {
    Scroll(y, speed);
    rt->Frame(kStep);
  }
}
BENCHMARK(BM_MapScrollDraw)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
