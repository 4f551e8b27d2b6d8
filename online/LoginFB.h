#pragma once
#include <string>

#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/platform/SocialLogin.h"

// The social login of the map: its button opens the account service's login screen; a login
// replaces the player's id field and name, on the device and on the game server, with the
// account's, and its picture becomes the player's avatar.
class LoginFB : public engine::Component {
 public:
  static inline std::string userID;
  static inline std::string userName;
  engine::ObjectHandle loginfbbt;
  std::string loginScreen;  // the login screen's template
  std::string popupCanvas = "CanvasUIPopup";

  // Settings: "loginfbbt" (the button's path), "loginScreen", "popupCanvas".
  void Configure(const nlohmann::json& settings) override;
  void Awake() override;

  void LoginSocial();
  // What the social service answers a login with.
  static void AuthCallback(const engine::SocialAuthResult& result);
  // The reply of the graph query for the account's id, first name and picture.
  static void OnMeReply(long status, bool ok, const std::string& error, const std::string& body);

 private:
  void HideLoginButton();
  engine::ChildPaths paths_;
};
