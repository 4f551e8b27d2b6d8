#pragma once
#include <string>
#include <string_view>

namespace server {

// A request as the handlers see it: the whole body read, the target split at "?".
struct HttpRequest {
  std::string method;
  std::string path;
  std::string query;
  std::string body;
  std::string contentType;
  std::string authorization;
  std::string remote;  // the peer's address, without port
};

struct HttpReply {
  unsigned status = 200;
  std::string contentType = "text/plain; charset=utf-8";
  std::string body;

  static HttpReply Text(std::string body, unsigned status = 200) {
    return {status, "text/plain; charset=utf-8", std::move(body)};
  }
  static HttpReply Json(std::string body, unsigned status = 200) {
    return {status, "application/json; charset=utf-8", std::move(body)};
  }
  // A refused request: the status and one line saying why.
  static HttpReply Error(unsigned status, std::string_view why) {
    return {status, "text/plain; charset=utf-8", "error: " + std::string(why) + "\n"};
  }
};

}  // namespace server
