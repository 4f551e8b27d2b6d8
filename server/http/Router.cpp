#include "server/http/Router.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace server {

void Router::Add(const std::string& method, const std::string& path, Handler handler) {
  exact_[method + " " + path] = std::move(handler);
}

void Router::AddPrefix(const std::string& method, const std::string& prefix, Handler handler) {
  prefixes_.emplace_back(method + " " + prefix, std::move(handler));
  std::sort(prefixes_.begin(), prefixes_.end(),
            [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
}

bool Router::KnowsPath(const std::string& path) const {
  for (const auto& [key, handler] : exact_)
    if (key.substr(key.find(' ') + 1) == path) return true;
  for (const auto& [key, handler] : prefixes_)
    if (path.rfind(key.substr(key.find(' ') + 1), 0) == 0) return true;
  return false;
}

HttpReply Router::Dispatch(const HttpRequest& request) const {
  const std::string key = request.method + " " + request.path;
  const Handler* handler = nullptr;
  if (auto it = exact_.find(key); it != exact_.end()) {
    handler = &it->second;
  } else {
    for (const auto& [prefix, h] : prefixes_)
      if (key.rfind(prefix, 0) == 0) {
        handler = &h;
        break;
      }
  }
  if (!handler) {
    if (KnowsPath(request.path)) return HttpReply::Error(405, "method not allowed");
    return HttpReply::Error(404, "no such endpoint");
  }
  try {
    return (*handler)(request);
  } catch (const std::exception& e) {
    // Storage failures and the like: the operator reads why, the client learns nothing of the inside.
    std::fprintf(stderr, "request to %s failed: %s\n", request.path.c_str(), e.what());
    return HttpReply::Error(500, "internal error");
  }
}

}  // namespace server
