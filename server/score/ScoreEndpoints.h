#pragma once
#include "server/http/HttpMessage.h"

namespace server {

class Router;
class ServiceStore;
struct ServerSettings;

// The score server: results keyed by the social user id, each request signed with an MD5 hash over
// its values and the secret shared with the game.
class ScoreEndpoints {
 public:
  ScoreEndpoints(ServiceStore& store, const ServerSettings& settings) : store_(store), settings_(settings) {}
  void Register(Router& router);

 private:
  HttpReply AddScore(const HttpRequest& request);
  HttpReply GetScore(const HttpRequest& request);
  class SignedQuery;

  ServiceStore& store_;
  const ServerSettings& settings_;
};

}  // namespace server
