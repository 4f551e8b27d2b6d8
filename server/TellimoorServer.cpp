/*
 * Builds the whole server in its constructor: the database first, then the stores on top of it,
 * then the endpoint groups, which add their routes to one shared router, and last the HTTP server
 * bound to that router. The destructor ends the writes before it drops the HTTP server.
 */
#include "server/TellimoorServer.h"

#include "server/catalog/CatalogEndpoints.h"
#include "server/game/GameEndpoints.h"
#include "server/score/ScoreEndpoints.h"
#include "server/social/SocialEndpoints.h"

namespace server {

TellimoorServer::TellimoorServer(ServerSettings settings)
    : settings_(std::move(settings)),
      log_(settings_.requestLog),
      limiter_(settings_.rateLimit, settings_.rateBurst) {
  database_ = Database::Open(settings_);
  game_ = std::make_unique<GameStore>(*database_);
  auto game = std::make_shared<GameEndpoints>(*game_, settings_);
  game->Register(router_);
  // The route handlers hold a bare pointer to their endpoint object, so this list must keep it
  // alive for as long as the router can call them.
  endpoints_.push_back(game);
  services_ = std::make_unique<ServiceStore>(*database_);
  auto catalog = std::make_shared<CatalogEndpoints>(*services_, settings_);
  catalog->Register(router_);
  endpoints_.push_back(catalog);
  auto score = std::make_shared<ScoreEndpoints>(*services_, settings_);
  score->Register(router_);
  endpoints_.push_back(score);
  auto social = std::make_shared<SocialEndpoints>(*services_, settings_);
  social->Register(router_);
  endpoints_.push_back(social);
  router_.Add("GET", "/health", [](const HttpRequest&) { return HttpReply::Json("{\"status\":\"ok\"}"); });
  HttpLimits limits;
  limits.maxBodyBytes = settings_.maxBodyBytes;
  http_ = std::make_unique<HttpServer>(router_, log_, limiter_, limits, settings_.threads);
  http_->Listen(settings_.listen);
}

TellimoorServer::~TellimoorServer() {
  // Writes still queued commit and answer while the connections they answer on still exist.
  database_->CloseWrites();
  http_.reset();
}

}  // namespace server
