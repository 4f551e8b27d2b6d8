#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/http/HttpMessage.h"

namespace server {

// Finds the handler of a request by method and exact path, else by the longest registered prefix.
// Handlers run on the server's worker threads, several at once.
class Router {
 public:
  using Handler = std::function<HttpReply(const HttpRequest&)>;
  // Handlers that answer later, from any thread, by calling `respond` once. The request stays valid
  // only until the handler returns.
  using Respond = std::function<void(HttpReply)>;
  using AsyncHandler = std::function<void(const HttpRequest&, Respond)>;

  void Add(const std::string& method, const std::string& path, Handler handler);
  void AddAsync(const std::string& method, const std::string& path, AsyncHandler handler);
  // Every path that starts with `prefix` (which should end in "/").
  void AddPrefix(const std::string& method, const std::string& prefix, Handler handler);
  void Dispatch(const HttpRequest& request, Respond respond) const;
  // Waits for the reply.
  HttpReply Dispatch(const HttpRequest& request) const;

 private:
  bool KnowsPath(const std::string& path) const;

  std::unordered_map<std::string, AsyncHandler> exact_;  // "METHOD path"
  std::vector<std::pair<std::string, AsyncHandler>> prefixes_;
};

// The 500 reply of a request whose handler failed; `why` goes to the operator's log only.
HttpReply InternalError(const std::string& path, const char* why);

}  // namespace server
