#pragma once
#include <string>

#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"

// The account service's login screen: a name and a password typed on its own keyboard (a mouse,
// a finger and the headless runner all type the same way), then LOG IN or CANCEL. A refused login
// says why and waits for another try; the screen closes when the login ends either way.
class SocialLoginScreen : public engine::Component {
 public:
  static constexpr std::size_t kMaxName = 24;
  static constexpr std::size_t kMaxPassword = 32;
  std::string name;
  std::string password;
  bool editingPassword = false;

  // Settings: "nameField", "passwordField" (buttons holding a Text child "Text"), "keyboard" (keys
  // "Key<letter or digit>"), "delete", "submit", "cancel", "status".
  void Configure(const nlohmann::json& settings) override { paths_.Keep(settings); }
  void Awake() override;
  void Update() override;

  void Type(char c);
  void Delete();
  void Submit();
  void Cancel();

 private:
  void Show();
  engine::ChildPaths paths_;
  engine::ObjectHandle nameText_, passwordText_, status_;
  bool waiting_ = false;
};
