// A world map's frame while requests are under way: none, and ten held open by a server that
// never answers (the start-up's avatar, profile and app-list requests, and more). The network is
// only polled during a frame, never waited on, so the two should cost the same.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>

#include "board/LevelLoader.h"
#include "data/ClientGameController.h"
#include "data/GameData.h"
#include "engine/backend/headless/HeadlessRuntime.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/platform/HttpClient.h"
#include "setup/RegisterGameComponents.h"
#include "tests/engine/platform/LoopbackHttpServer.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

bool OpenMap(engine::World& w) {
  RegisterGameComponents();
  if (auto config = engine::SceneFile::Load("Scenes/Config")) config->Instantiate(w);
  if (auto services = engine::SceneFile::Load("Scenes/Services")) services->Instantiate(w);
  if (!engine::Find<LevelLoader>()) w.CreateObject("LevelLoader")->AddComponent<LevelLoader>();
  if (ClientGameController* c = engine::Find<ClientGameController>()) c->LoadOrCreateLocalProfile();
  GameData::SaveLevelActive(250);
  return w.Scenes().LoadNow("2.MapScene_World1");
}

// range(0): requests in flight; range(1): the client's limit on open transfers (0: none).
void BM_MapFrameWithRequestsInFlight(benchmark::State& state) {
  testsupport::LoopbackHttpServer silent(
      [](const testsupport::ReceivedRequest&) { return std::optional<testsupport::Reply>(); });
  engine::HeadlessRuntime rt;
  engine::World& world = rt.GetWorld();
  if (!OpenMap(world)) {
    state.SkipWithError("the map does not load");
    return;
  }
  for (int k = 0; k < 30; ++k) world.Step(kStep);
  engine::HttpClient& http = world.Service<engine::HttpClient>();
  http.SetTimeouts(std::chrono::seconds(60), std::chrono::seconds(600));
  http.SetMaxInFlight(static_cast<std::size_t>(state.range(1)));
  for (int i = 0; i < state.range(0); ++i) http.Get(silent.Url("/avatars/" + std::to_string(i) + ".png"), {});
  // Every request connected and sent before timing starts.
  silent.WaitFor([&] { return silent.RequestCount() >= http.Open(); }, std::chrono::seconds(5));
  for (auto _ : state) world.Step(kStep);
  state.counters["in_flight"] = static_cast<double>(http.InFlight());
  state.counters["open"] = static_cast<double>(http.Open());
}
BENCHMARK(BM_MapFrameWithRequestsInFlight)
    ->Args({0, 8})
    ->Args({10, 8})
    ->Args({10, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
