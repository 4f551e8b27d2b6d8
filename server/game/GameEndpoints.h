#pragma once
#include <functional>
#include <string>

#include "server/http/HttpMessage.h"
#include "server/http/Router.h"

namespace server {

class FormReader;
class GameStore;
struct ServerSettings;

// The game server: every form endpoint the game posts to, under its game directory.
class GameEndpoints {
 public:
  GameEndpoints(GameStore& store, const ServerSettings& settings);
  void Register(Router& router);

 private:
  using Body = std::function<HttpReply(FormReader&)>;
  // Parses the form, checks the key code, runs `body` and turns a bad field into a refusal.
  HttpReply Guarded(const HttpRequest& request, const Body& body) const;
  // The same for a body that answers later through `respond` (or at once, refusing the request).
  using AsyncBody = std::function<void(FormReader&, const Router::Respond&)>;
  void GuardedAsync(const HttpRequest& request, const Router::Respond& respond, const AsyncBody& body) const;

  HttpReply AvatarLinks(FormReader& form);
  HttpReply CreateUser(FormReader& form);
  HttpReply UserInfor(FormReader& form, bool randomRecommendations);
  void PushLevelComplete(FormReader& form, const Router::Respond& respond);
  HttpReply PushLevelToSynch(FormReader& form);
  HttpReply RequestFromList(FormReader& form);
  HttpReply AcceptFriend(FormReader& form);
  HttpReply RequestFriendById(FormReader& form);
  HttpReply AddFriendByQr(FormReader& form);
  HttpReply UpdateUserInfor(FormReader& form);

  GameStore& store_;
  const ServerSettings& settings_;
  std::string keycode_;
};

}  // namespace server
