#pragma once
#include <nlohmann/json.hpp>

#include "server/http/HttpMessage.h"

namespace server {

class Router;
class ServiceStore;
struct ServerSettings;

// The studio's documents and services around the game: the version document, the app list with its
// pictures, the avatar pictures, the remote configuration values and the analytics collector.
class CatalogEndpoints {
 public:
  CatalogEndpoints(ServiceStore& store, const ServerSettings& settings);
  void Register(Router& router);

  // Our own games: this one with its newest version, and the others of the studio.
  static nlohmann::ordered_json BuiltInApps(const std::string& publicUrl, const std::string& gamePackage);

 private:
  HttpReply Picture(const HttpRequest& request) const;
  HttpReply Analytics(const HttpRequest& request);

  ServiceStore& store_;
  const ServerSettings& settings_;
  std::string appList_;
};

}  // namespace server
