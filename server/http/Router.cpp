/*
 * Maps "METHOD path" keys to handlers and runs the one that fits a request. Handlers that return
 * their reply are wrapped into the callback shape, so both tables hold one kind of handler and the
 * waiting Dispatch is a thin layer over the callback one. Registration and dispatch share the
 * tables without a lock, so routes have to be in place before worker threads start dispatching.
 */
#include "server/http/Router.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <future>
#include <memory>

namespace server {

namespace {

Router::AsyncHandler Answering(Router::Handler handler) {
  return [handler = std::move(handler)](const HttpRequest& request, const Router::Respond& respond) {
    respond(handler(request));
  };
}

}  // namespace

void Router::Add(const std::string& method, const std::string& path, Handler handler) {
  AddAsync(method, path, Answering(std::move(handler)));
}

void Router::AddAsync(const std::string& method, const std::string& path, AsyncHandler handler) {
  // Registering the same method and path again replaces the earlier handler.
  exact_[method + " " + path] = std::move(handler);
}

void Router::AddPrefix(const std::string& method, const std::string& prefix, Handler handler) {
  prefixes_.emplace_back(method + " " + prefix, Answering(std::move(handler)));
  // Longest key first, so Dispatch can stop at its first match: with "GET /a/" and "GET /a/b/"
  // registered, a GET of "/a/b/c" reaches the second.
  std::sort(prefixes_.begin(), prefixes_.end(),
            [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
}

// Ignores the method by cutting each key after its first space. A path known only for GET thus
// answers a POST with 405, not 404.
bool Router::KnowsPath(const std::string& path) const {
  for (const auto& [key, handler] : exact_)
    if (key.substr(key.find(' ') + 1) == path) return true;
  for (const auto& [key, handler] : prefixes_)
    if (path.rfind(key.substr(key.find(' ') + 1), 0) == 0) return true;
  return false;
}

void Router::Dispatch(const HttpRequest& request, Respond respond) const {
  const std::string key = request.method + " " + request.path;
  const AsyncHandler* handler = nullptr;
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
    if (KnowsPath(request.path)) return respond(HttpReply::Error(405, "method not allowed"));
    return respond(HttpReply::Error(404, "no such endpoint"));
  }
  // Exactly one answer: a handler that throws after handing `respond` on must not answer twice.
  auto answered = std::make_shared<std::atomic<bool>>(false);
  auto once = [respond = std::move(respond), answered](HttpReply reply) {
    if (!answered->exchange(true)) respond(std::move(reply));
  };
  try {
    (*handler)(request, once);
  } catch (const std::exception& e) {
    once(InternalError(request.path, e.what()));
  }
}

HttpReply Router::Dispatch(const HttpRequest& request) const {
  std::promise<HttpReply> reply;
  auto answer = reply.get_future();
  // The promise is captured by reference, as get() below keeps this frame until the reply is set;
  // a handler that never answers blocks the caller for good.
  Dispatch(request, [&reply](HttpReply r) { reply.set_value(std::move(r)); });
  return answer.get();
}

HttpReply InternalError(const std::string& path, const char* why) {
  // Storage failures and the like: the operator reads why, the client learns nothing of the inside.
  std::fprintf(stderr, "request to %s failed: %s\n", path.c_str(), why);
  return HttpReply::Error(500, "internal error");
}

}  // namespace server
