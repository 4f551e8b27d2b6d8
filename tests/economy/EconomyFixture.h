#pragma once
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>
// The game opened on the world map headless, with the real start-up services (the advert
// controller with the house networks, analytics) and the player's files in a folder of the
// test's own; taps go through the pointer input.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "economy/ads/ConfigAdsManager.h"
#include "economy/ads/HouseAdNetwork.h"
#include "engine/backend/headless/HeadlessRuntime.h"
#include "engine/core/GameEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectTransform.h"
#include "engine/render/ScreenRect.h"
#include "setup/GameSetup.h"
#include "tests/scenes/SceneFlowFixture.h"
#include "tests/support/TestSupport.h"

// Our advert networks load only on a device with a network, and the suite's programs start offline:
// these tests give the device a network, and the game server an address where nothing listens (the
// discard port), so no request reaches a server someone runs on this machine.
inline const char* const kNoGameServer = "http://127.0.0.1:9/";
struct DeviceWithNetwork {
  DeviceWithNetwork() {
    ::setenv("TELLIMOOR_OFFLINE", "0", 1);
    engine::DeviceInfo::SetOfflineMode(false);
    engine::DeviceInfo::SetNetworkAssumed(true);
  }
  ~DeviceWithNetwork() {
    engine::DeviceInfo::SetNetworkAssumed(false);
    engine::DeviceInfo::SetOfflineMode(false);
    ::setenv("TELLIMOOR_OFFLINE", "1", 1);
  }
};

struct EconomyWorld : SceneFlow {
  std::optional<DeviceWithNetwork> network;
  void SetUp() override {
    SceneFlow::SetUp();
    network.emplace();
    engine::DeviceClock::Freeze();
    HouseAdNetwork::ClearScript();
  }
  void TearDown() override {
    HouseAdNetwork::ClearScript();
    ConfigAdsManager::OnAddCoin.clear();
    network.reset();
    engine::DeviceClock::Reset();
  }

  void Open(const std::string& scene = "2.MapScene_World1", const std::string& config = "") {
    std::string error;
    ASSERT_TRUE(OpenGame(w, GameSetup{config, scene, kNoGameServer}, error)) << error;
    rt.Frame();
  }
  ConfigAdsManager& Ads() {
    ConfigAdsManager* ads = ConfigAdsManager::instance;
    EXPECT_NE(ads, nullptr);
    return *ads;
  }
  // The house networks' loads come after a cold network's few seconds.
  void LetAdvertsLoad() { rt.RunFor(5.5); }

  // The "ad" events seen, as "kind/event" words.
  std::vector<std::string> AdEvents(const std::string& network = "") const {
    std::vector<std::string> out;
    for (const Event& e : events)
      if (e.type == "ad" && (network.empty() || e.fields.value("network", "") == network))
        out.push_back(e.fields.value("kind", "") + "/" + e.fields.value("event", ""));
    return out;
  }
  int Count(const std::string& type, const std::string& key = "", const std::string& value = "") const {
    int n = 0;
    for (const Event& e : events)
      if (e.type == type && (key.empty() || e.fields.value(key, "") == value)) ++n;
    return n;
  }

  // A tap in the middle of what shows of an interface object (clipped, rotated, scaled as it is
  // drawn), through the pointer input.
  void Tap(const std::string& path) {
    engine::GameObject* o = w.Find(path);
    ASSERT_NE(o, nullptr) << path;
    const auto box = engine::ScreenRect(*o);
    ASSERT_TRUE(box) << path << " is not on screen";
    rt.PointerDown(box->Centre());
    rt.Frame();
    rt.PointerUp(box->Centre());
    rt.RunFor(0.2);  // an animated button acts 0.1 s after the press
  }
  std::string TextOf(const std::string& path) {
    engine::GameObject* o = w.Find(path);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }
  bool Shown(const std::string& path) {
    engine::GameObject* o = w.Find(path);
    return o && o->ActiveInHierarchy();
  }
};

// The desktop's URL opener replaced by a script that records the addresses it is given.
struct UrlCapture : EconomyWorld {
  std::filesystem::path opened;
  void SetUp() override {
    EconomyWorld::SetUp();
    opened = dir / "opened.txt";
    const auto script = dir.Write("opener.sh", "#!/bin/sh\necho \"$1\" >> \"" + opened.string() + "\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    engine::UrlOpener::SetCommand({script.string()});
  }
  void TearDown() override {
    engine::UrlOpener::SetCommand({});
    EconomyWorld::TearDown();
  }
  std::string Opened() {
    for (int k = 0; k < 100 && !std::filesystem::exists(opened); ++k)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(opened);
    std::string line;
    std::getline(in, line);
    return line;
  }
};
