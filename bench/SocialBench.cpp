// Frames of the friends screen while its list of recommended players (10 or 1,000) scrolls, drawn in a
// 720 x 1280 window with the software renderer on the dummy video driver. A list of any length must
// scroll within the frame's budget: the worst frame is reported beside the mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "bench/BenchWindow.h"
#include "data/ClientGameController.h"
#include "engine/backend/sdl/SdlRuntime.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/render/RectTransform.h"
#include "setup/RegisterGameComponents.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

void BM_FriendsScreenScroll(benchmark::State& state) {
  std::string error;
  auto rt = bench::OpenWindow(error);
  if (!rt) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  engine::World& w = rt->GetWorld();
  RegisterGameComponents();
  if (auto config = engine::SceneFile::Load("Scenes/Config")) config->Instantiate(w);
  if (auto services = engine::SceneFile::Load("Scenes/Services")) services->Instantiate(w);
  ClientGameController* c = engine::Find<ClientGameController>();
  if (!c) {
    state.SkipWithError("no profile coordinator");
    return;
  }
  c->LoadOrCreateLocalProfile();
  const int rows = static_cast<int>(state.range(0));
  for (int k = 0; k < rows; ++k) {
    PlayerBasicInfor p;
    p.iIndex_Id = 100 + k;
    p.strName = "Player " + std::to_string(k);
    p.iLevelActive = 1 + k % 300;
    p.iStar = k * 3 % 900;
    p.iCoin = k * 7;
    p.spriteAvata = "Sprites/Avatars/avatar_" + std::to_string(k % 20);
    c->pList_UserRecommend.push_back(p);
  }
  auto camera = engine::Prefab::Parse(
      R"({"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera",
          "orthographicSize": 6.4, "isMain": true, "backgroundColor": "#2a1d33"}]})",
      "bench camera");
  camera->Instantiate(w);
  auto canvas = engine::Prefab::Parse(
      R"({"name": "CanvasUIPopup", "components": [{"type": "CanvasScaler", "referenceResolution": [720, 1280],
          "matchWidthOrHeight": 0.5}, {"type": "Canvas", "sortingOrder": 20}]})",
      "bench canvas");
  engine::GameObject* parent = canvas->Instantiate(w);
  const engine::Prefab* screen = engine::Prefab::Get("Prefabs/MapScene/Popups/FriendsList");
  if (!screen) {
    state.SkipWithError("no friends screen");
    return;
  }
  engine::GameObject* s = screen->Instantiate(w, parent);
  for (int k = 0; k < 60; ++k) rt->Frame(kStep);  // opened, and the pictures rasterised once
  engine::GameObject* list = s->FindChild("ScrollView/Recommend");
  auto* content = list ? list->GetComponent<engine::RectTransform>() : nullptr;
  if (!content || list->Children().size() != static_cast<std::size_t>(rows)) {
    state.SkipWithError("the recommended list is not there");
    return;
  }
  // TELLIMOOR_BENCH_SHOT names a file for a picture of the screen being scrolled, to see it is drawn.
  if (const char* shot = std::getenv("TELLIMOOR_BENCH_SHOT"); shot && *shot) rt->SaveScreenshot(shot);
  const float end = std::max(1.0f, content->sizeDelta.y - 800);
  float y = 0, speed = 3000;
  double worst = 0;
  for (auto _ : state) {
    y += speed * kStep;
    if (y > end || y < 0) speed = -speed;
    content->SetAnchoredPosition({0, std::clamp(y, 0.0f, end)});
    const auto t0 = std::chrono::steady_clock::now();
    rt->Frame(kStep);
    worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["worst_frame_ms"] = worst * 1000;
  state.counters["rows"] = rows;
}
// Ten players (what the server sends today) beside a thousand: the frame must not grow with the list.
BENCHMARK(BM_FriendsScreenScroll)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
