#include "server/TellimoorServer.h"

#include "server/game/GameEndpoints.h"

namespace server {

TellimoorServer::TellimoorServer(ServerSettings settings)
    : settings_(std::move(settings)),
      log_(settings_.requestLog),
      limiter_(settings_.rateLimit, settings_.rateBurst) {
  database_ = Database::Open(settings_);
  game_ = std::make_unique<GameStore>(*database_);
  auto game = std::make_shared<GameEndpoints>(*game_, settings_);
  game->Register(router_);
  endpoints_.push_back(game);
  router_.Add("GET", "/health", [](const HttpRequest&) { return HttpReply::Json("{\"status\":\"ok\"}"); });
  HttpLimits limits;
  limits.maxBodyBytes = settings_.maxBodyBytes;
  http_ = std::make_unique<HttpServer>(router_, log_, limiter_, limits, settings_.threads);
  http_->Listen(settings_.listen);
}

TellimoorServer::~TellimoorServer() = default;

}  // namespace server
