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

  void Add(const std::string& method, const std::string& path, Handler handler);
  // Every path that starts with `prefix` (which should end in "/").
  void AddPrefix(const std::string& method, const std::string& prefix, Handler handler);
  HttpReply Dispatch(const HttpRequest& request) const;

 private:
  bool KnowsPath(const std::string& path) const;

  std::unordered_map<std::string, Handler> exact_;  // "METHOD path"
  std::vector<std::pair<std::string, Handler>> prefixes_;
};

}  // namespace server
