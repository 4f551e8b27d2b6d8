/*
 * Runs the device and the server of an online test in one process, with separate folders under one
 * temporary directory. Either side can be started again within a test: the folders stay, so stored
 * data outlives the objects that wrote it. While a device runs, an observer collects its finished
 * HTTP exchanges, and the request lists and counts are read from that collection.
 */
#include "tests/online/OnlineTestSupport.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "data/ClientGameController.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Preferences.h"
#include "setup/PlaySetup.h"
#include "tests/engine/platform/LoopbackHttpServer.h"
#include "tests/server/LoopbackSettings.h"

void OnlineTest::SetUp() {
  // Log lines left by an earlier test would otherwise satisfy a later Contains check.
  engine::Log::Clear();
  // The suite's programs are offline by default; these tests talk to their own server.
  ::setenv("TELLIMOOR_OFFLINE", "0", 1);
  engine::DeviceInfo::SetOfflineMode(false);
  engine::DeviceInfo::SetNetworkAssumed(true);
  engine::DataDirectory::SetOverride(dir / "device");
}

void OnlineTest::TearDown() {
  // The device ends first because it saves its preferences, which must still go to the test's
  // folder; the directory override is lifted last.
  EndDevice();
  StopServer();
  engine::DeviceInfo::SetNetworkAssumed(false);
  engine::DeviceInfo::SetOfflineMode(false);
  ::setenv("TELLIMOOR_OFFLINE", "1", 1);
  engine::DataDirectory::SetOverride({});
}

void OnlineTest::StartServer(const std::function<void(server::ServerSettings&)>& adjust) {
  // A restarted server keeps its address, as the links it handed out name it.
  if (!port_) port_ = testsupport::UnusedPort();
  const int port = port_;
  settings = testsupport::LoopbackServerSettings(dir / "server", port);
  // Runs after the defaults are filled in and before the server is built, so its changes win and
  // take effect.
  if (adjust) adjust(settings);
  app = std::make_unique<server::TellimoorServer>(settings);
  app->Start();
}

void OnlineTest::StopServer() {
  if (!app) return;
  app->Stop();
  app->Wait();
  app.reset();
}

std::string OnlineTest::ServerUrl() const {
  return settings.publicUrl + "/";
}

void OnlineTest::StartDevice(const std::string& serverUrl, const std::string& config) {
  EndDevice();
  exchanges.clear();
  engine::HeadlessRuntime::Options o;
  o.skipIdleFrames = true;
  device = std::make_unique<engine::HeadlessRuntime>(o);
  // Set before the services open, so requests sent during start-up are recorded too.
  Http().SetObserver([this](const engine::HttpExchange& x) { exchanges.push_back(x); });
  std::string json = "{\"fHttpTimeout\": 5" + (config.empty() ? "" : ", " + config) + "}";
  std::string error;
  ASSERT_TRUE(OpenStartupServices(World(), json, error, serverUrl)) << error;
}

void OnlineTest::EndDevice() {
  if (!device) return;
  engine::Preferences::Save();
  device.reset();
}

bool OnlineTest::Settle(double seconds) {
  // Without these frames nothing might be in flight yet, and the wait would end at once.
  device->RunFrames(2);  // the services that start with the first frame send theirs
  return device->RunUntil([this] { return Http().InFlight() == 0; }, seconds);
}

PlayerUserInfor& OnlineTest::Me() {
  // Looked up on each call, so after a restart the caller gets the new device's record.
  ClientGameController* c = engine::Find<ClientGameController>();
  EXPECT_TRUE(c && c->pMe);
  return *c->pMe;
}

std::vector<std::string> OnlineTest::Requests() const {
  std::vector<std::string> out;
  for (const auto& x : exchanges) out.push_back(x.method + " " + x.path + " " + std::to_string(x.status));
  return out;
}

std::size_t OnlineTest::CountRequests(const std::string& path) const {
  std::size_t n = 0;
  for (const auto& x : exchanges) n += x.path == path;
  return n;
}

OnlineTest::ServerPlayer OnlineTest::OnServer(std::int64_t id) {
  ServerPlayer p;
  // Reads the server object directly, which adds no exchange to the counts; an unknown id returns
  // the defaults, with id -1.
  auto found = app->game().Find(id);
  if (!found) return p;
  p.id = found->indexId;
  p.idFb = found->idFb;
  p.name = found->name;
  p.boosterValue = found->boosterValue;
  p.level = found->level;
  p.star = found->star;
  p.coin = found->coin;
  for (const auto& l : app->game().Levels(id)) p.levels.emplace_back(l.level, l.score);
  return p;
}
