#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/PlayerUserInfor.h"
#include "engine/backend/headless/HeadlessRuntime.h"
#include "engine/platform/HttpClient.h"
#include "server/ServerSettings.h"
#include "server/TellimoorServer.h"
#include "tests/support/TestSupport.h"

// A device and the real game server, both on this machine: the server on a free loopback port with
// its SQLite file in a temporary folder, the device a headless world with the game's start-up
// services and its player files in another. A test starts, ends and starts the device again as a
// player closes and opens the game.
class OnlineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the server; `adjust` changes its settings first.
  void StartServer(const std::function<void(server::ServerSettings&)>& adjust = {});
  void StopServer();
  std::string ServerUrl() const;

  // Opens the game's start-up services on a new device world pointed at `serverUrl` (the player
  // files of earlier starts stay); `config` adds configuration values (a JSON object's members).
  void StartDevice(const std::string& serverUrl, const std::string& config = "");
  void EndDevice();
  // Runs device frames until no request is under way; false when `seconds` of game time pass first.
  bool Settle(double seconds = 30);
  engine::World& World() { return device->GetWorld(); }
  engine::HttpClient& Http() { return World().Service<engine::HttpClient>(); }
  PlayerUserInfor& Me();
  // The requests the device made since it started, as they ended ("POST /Tellimoor2020/CreateUser.php 200").
  std::vector<std::string> Requests() const;
  std::size_t CountRequests(const std::string& path) const;

  // What the server holds for the player: -1 when it holds no such player.
  struct ServerPlayer {
    std::int64_t id = -1;
    std::string idFb, name, boosterValue;
    std::int64_t level = 0, star = 0, coin = 0;
    std::vector<std::pair<std::int64_t, std::int64_t>> levels;  // (zero-based index, score)
  };
  ServerPlayer OnServer(std::int64_t id);

  testsupport::TempDir dir;
  server::ServerSettings settings;
  std::unique_ptr<server::TellimoorServer> app;
  std::unique_ptr<engine::HeadlessRuntime> device;
  std::vector<engine::HttpExchange> exchanges;

 private:
  int port_ = 0;
};
