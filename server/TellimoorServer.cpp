#include "server/TellimoorServer.h"

namespace server {

TellimoorServer::TellimoorServer(ServerSettings settings)
    : settings_(std::move(settings)),
      log_(settings_.requestLog),
      limiter_(settings_.rateLimit, settings_.rateBurst) {
  router_.Add("GET", "/health", [](const HttpRequest&) { return HttpReply::Json("{\"status\":\"ok\"}"); });
  HttpLimits limits;
  limits.maxBodyBytes = settings_.maxBodyBytes;
  http_ = std::make_unique<HttpServer>(router_, log_, limiter_, limits, settings_.threads);
  http_->Listen(settings_.listen);
}

TellimoorServer::~TellimoorServer() = default;

}  // namespace server
