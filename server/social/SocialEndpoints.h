#pragma once
#include <optional>

#include "server/http/HttpMessage.h"
#include "server/storage/ServiceStore.h"

namespace server {

class Router;
struct ServerSettings;

// Our stand-in for the social network: a login page that creates an account by name (with a
// password, so nobody else can take it over), an access token for it, and the two graph queries the
// game makes: the account's id, first name and picture, and the picture itself.
class SocialEndpoints {
 public:
  SocialEndpoints(ServiceStore& store, const ServerSettings& settings) : store_(store), settings_(settings) {}
  void Register(Router& router);

 private:
  HttpReply Login(const HttpRequest& request);
  HttpReply Me(const HttpRequest& request);
  HttpReply Picture(const HttpRequest& request);
  std::optional<SocialAccount> Bearer(const HttpRequest& request);

  ServiceStore& store_;
  const ServerSettings& settings_;
};

}  // namespace server
