#pragma once
#include <chrono>
#include <memory>
#include <vector>

#include "server/ServerSettings.h"
#include "server/http/HttpServer.h"
#include "server/http/RateLimiter.h"
#include "server/http/RequestLog.h"
#include "server/http/Router.h"
#include "server/storage/Database.h"
#include "server/storage/GameStore.h"
#include "server/storage/ServiceStore.h"

namespace server {

// The whole server of one process: settings, storage, every endpoint, and the HTTP layer.
class TellimoorServer {
 public:
  // Opens (and on first start creates) the storage and binds the listen address; throws on failure.
  explicit TellimoorServer(ServerSettings settings);
  ~TellimoorServer();

  unsigned short Port() const { return http_->Port(); }
  void Start() { http_->Start(); }
  void StopOnSignals() { http_->StopOnSignals(settings_.shutdownGrace); }
  void Stop() { http_->Stop(settings_.shutdownGrace); }
  void Wait() { http_->Wait(); }
  const ServerSettings& settings() const { return settings_; }
  GameStore& game() { return *game_; }
  Database& database() { return *database_; }
  ServiceStore& services() { return *services_; }

 private:
  ServerSettings settings_;
  RequestLog log_;
  RateLimiter limiter_;
  std::unique_ptr<Database> database_;
  std::unique_ptr<GameStore> game_;
  std::unique_ptr<ServiceStore> services_;
  std::vector<std::shared_ptr<void>> endpoints_;
  Router router_;
  std::unique_ptr<HttpServer> http_;
};

}  // namespace server
