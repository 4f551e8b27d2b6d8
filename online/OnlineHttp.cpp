/*
 * Hands out the world's HTTP client and the social service, applying the configuration at each
 * call so that a changed setting counts from the next use.
 */
#include "online/OnlineHttp.h"

#include <chrono>

#include "config/ConfigGameManager.h"
#include "engine/core/World.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/SocialLogin.h"

engine::HttpClient& OnlineHttp() {
  engine::HttpClient& http = engine::World::Current().Service<engine::HttpClient>();
  if (const ConfigGameManager* config = ConfigGameManager::instance) {
    // Seconds become milliseconds: 30 gives 10000 to connect and 30000 in total, while 5 gives
    // 5000 for both.
    const auto total = std::chrono::milliseconds(static_cast<long long>(config->fHttpTimeout * 1000));
    // A connection that takes longer than the whole request may is no connection.
    http.SetTimeouts(std::min(total, std::chrono::milliseconds(10000)), total);
    http.SetMaxInFlight(static_cast<std::size_t>(config->iHttpMaxInFlight));
  }
  return http;
}

std::string BaseAddress(std::string url) {
  // Lets callers append a file name directly; an empty address stays empty.
  if (!url.empty() && url.back() != '/') url += '/';
  return url;
}

engine::SocialLogin& SocialService() {
  engine::SocialLogin& login = engine::SocialLogin::Get();
  if (const ConfigGameManager* config = ConfigGameManager::instance)
    login.SetServer(BaseAddress(config->strSocialServerURL));
  return login;
}
