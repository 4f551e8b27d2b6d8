#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/HttpClient.h"

namespace engine {

// What a login attempt ended in, as the social service reports it to the game.
struct SocialAuthResult {
  bool isLoggedIn = false;
  bool cancelled = false;  // the player closed the login screen
  std::string userId;      // the account's user id (decimal text) when logged in
  std::string error;       // why a submitted login failed ("wrong password", no connection...)
};

// The social network's login and graph service as the game asks for it. Ours is the account
// service of tellimoor-server: the game's own login screen collects a name and a password and
// hands them to Submit; the service answers with an access token, kept in the data directory
// ("social-session.json") so the login outlives the run, as a real network's client library
// keeps its own. Graph queries go to the same server with that token.
//
// Process-wide; main thread. Results arrive through the HttpClient's frame poll, never inside the
// call that started them.
class SocialLogin {
 public:
  using AuthCallback = std::function<void(const SocialAuthResult&)>;
  using GraphCallback = std::function<void(const HttpResponse&)>;

  static SocialLogin& Get();

  // The account service's base address, ending in "/".
  void SetServer(std::string baseUrl);
  const std::string& Server() const { return server_; }

  bool IsLoggedIn();
  std::string UserId();
  // The permissions the last login asked for.
  const std::vector<std::string>& Permissions() const { return permissions_; }

  // Starts a login: the login screen is now up, waiting for Submit or Cancel. A login already
  // waiting is cancelled first (its callback hears so).
  void LogInWithReadPermissions(std::vector<std::string> permissions, AuthCallback done);
  bool LoginPending() const { return static_cast<bool>(pending_); }
  // The name and password from the login screen. A refused or failed login (wrong password, no
  // connection) goes to `refused` with its reason and keeps the login waiting for another try or
  // Cancel; a successful one ends the login and tells the login's callback.
  using Refused = std::function<void(const std::string& reason)>;
  void Submit(HttpClient& http, const std::string& name, const std::string& password, Refused refused);
  void Cancel();
  void LogOut();

  // GET of a graph query such as "/me?fields=id,first_name" on the account service, with the
  // session's access token (without a session the service refuses it).
  void Graph(HttpClient& http, const std::string& query, GraphCallback done);

 private:
  void Load();
  bool Save();

  std::string server_ = "http://127.0.0.1:8080/";
  std::string folder_;  // data directory the session below was read from
  std::string userId_;
  std::string token_;
  std::vector<std::string> permissions_;
  AuthCallback pending_;
};

}  // namespace engine
