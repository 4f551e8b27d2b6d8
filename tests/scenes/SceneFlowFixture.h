#pragma once
// The game from its first scene, headless: the real scene files, the real start-up services and
// the pointer input, with the player's files in a temporary folder of the test's own.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessRuntime.h"
#include "engine/core/GameEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RectTransform.h"
#include "setup/GameSetup.h"
#include "tests/support/TestSupport.h"

struct SceneFlow : ::testing::Test {
  struct Event {
    std::string type;
    nlohmann::json fields;
    double time;
  };
  testsupport::TempDir dir;
  engine::HeadlessRuntime rt;
  engine::World& w = rt.GetWorld();
  std::vector<Event> events;

  void SetUp() override {
    engine::DataDirectory::SetOverride(dir.Path());
    engine::Preferences::DeleteAll();
    engine::Prefab::ClearCache();
    w.Service<engine::GameEvents>().AddListener([this](std::string_view type, const nlohmann::json& f) {
      events.push_back({std::string(type), f, rt.Now()});
    });
  }

  void Open(const std::string& firstScene = "0.SplashScene", const std::string& config = "") {
    std::string error;
    ASSERT_TRUE(OpenGame(w, GameSetup{config, firstScene}, error)) << error;
  }
  // A stand-in for a world map scene this branch does not have: a camera and a named root.
  void StandInScene(const std::string& name) {
    if (w.Scenes().Exists(name)) return;
    w.Scenes().Register(name, [name](engine::World& world) { world.CreateObject(name + " stand-in"); });
  }

  // The time of the first event of `type` whose `key` is `value`, or -1.
  double TimeOf(const std::string& type, const std::string& key, const std::string& value) const {
    for (const Event& e : events)
      if (e.type == type && e.fields.value(key, "") == value) return e.time;
    return -1;
  }
  bool RunUntilShown(const std::string& scene, double seconds) {
    return rt.RunUntil([&] { return TimeOf("scene", "name", scene) >= 0; }, seconds);
  }
  const std::string& Active() { return w.Scenes().ActiveScene(); }

  // A tap in the middle of an interface object, through the pointer input.
  void Tap(const std::string& path) {
    engine::GameObject* o = w.Find(path);
    ASSERT_NE(o, nullptr) << path;
    const auto box = o->GetComponent<engine::RectTransform>()->LocalRect();
    const engine::Vec2 at = rt.WorldToScreen(o->TransformPoint({box.x + box.w / 2, box.y + box.h / 2, 0}));
    rt.PointerDown(at);
    rt.Frame();
    rt.PointerUp(at);
    rt.RunFor(0.2);  // an animated button acts 0.1 s after the press
  }
};
