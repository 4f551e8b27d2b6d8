#pragma once
#include <string>

namespace engine {
class HttpClient;
class SocialLogin;
}  // namespace engine

// The world's HTTP client, with the configuration's time limit and number of open transfers
// applied. Every online service sends through it, so the limit holds for all of them together.
engine::HttpClient& OnlineHttp();

// A base address setting with the "/" it must end in.
std::string BaseAddress(std::string url);

// The social login service, pointed at the account server the settings name.
engine::SocialLogin& SocialService();
