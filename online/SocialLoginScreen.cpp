/*
 * Collects a name and a password from on-screen keys and hands them to the login service. Awake
 * wires the buttons once; after that, key presses edit one of the two strings and Show redraws
 * both lines. Submit starts a request whose failure comes back through a callback and reopens the
 * form. Success has no callback here: Update notices that no login is pending any more and
 * destroys the screen's object.
 */
#include "online/SocialLoginScreen.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/SocialLogin.h"
#include "online/OnlineHttp.h"
#include "online/ScreenBindings.h"

void SocialLoginScreen::Awake() {
  for (const char* key : {"nameField", "passwordField"}) {
    engine::ObjectHandle field = paths_.Find(Object(), key);
    engine::GameObject* f = field.Get();
    engine::GameObject* label = f ? f->FindChild("Text") : nullptr;
    (std::string(key) == "nameField" ? nameText_ : passwordText_) =
        label ? label->Handle() : engine::ObjectHandle{};
  }
  paths_.Bind(Object(), "status", status_);
  screen::OnPress<SocialLoginScreen>(*this, paths_, "nameField", [](SocialLoginScreen& s) {
    s.editingPassword = false;
    s.Show();
  });
  screen::OnPress<SocialLoginScreen>(*this, paths_, "passwordField", [](SocialLoginScreen& s) {
    s.editingPassword = true;
    s.Show();
  });
  screen::OnPress<SocialLoginScreen>(*this, paths_, "delete", [](SocialLoginScreen& s) { s.Delete(); });
  screen::OnPress<SocialLoginScreen>(*this, paths_, "submit", [](SocialLoginScreen& s) { s.Submit(); });
  screen::OnPress<SocialLoginScreen>(*this, paths_, "cancel", [](SocialLoginScreen& s) { s.Cancel(); });
  const engine::Ref<SocialLoginScreen> self(this);
  if (engine::GameObject* keys = paths_.Find(Object(), "keyboard").Get())
    for (engine::GameObject* key : keys->Children()) {
      const std::string& n = key->Name();
      // "KeyA" types 'A'; a child with a longer name, or a four-letter one such as "Back", is not
      // a typing key and gets no handler.
      if (n.size() != 4 || n.compare(0, 3, "Key") != 0) continue;
      const char c = n[3];
      screen::BindButton(key->Handle(), [self, c] {
        if (SocialLoginScreen* s = self.Get()) s->Type(c);
      });
    }
  Show();
}

void SocialLoginScreen::Update() {
  // The login ended (logged in, or cancelled from elsewhere): the screen has done its work.
  if (!SocialService().LoginPending()) GetWorld().Destroy(&Object());
}

void SocialLoginScreen::Type(char c) {
  // The cast is needed because isalnum is undefined for a negative char.
  if (!std::isalnum(static_cast<unsigned char>(c))) return;
  std::string& field = editingPassword ? password : name;
  if (field.size() >= (editingPassword ? kMaxPassword : kMaxName)) return;
  field += c;
  Show();
}

void SocialLoginScreen::Delete() {
  std::string& field = editingPassword ? password : name;
  if (!field.empty()) field.pop_back();
  Show();
}

void SocialLoginScreen::Submit() {
  screen::ButtonSound();
  // Presses are ignored while a request is unanswered; only the failure callback clears the flag.
  if (waiting_) return;
  if (name.empty() || password.size() < 6) {
    // The name is checked first, so an empty form asks for the name before the password.
    screen::SetText(status_, name.empty() ? "Type your name" : "The password needs 6 characters or more");
    return;
  }
  waiting_ = true;
  screen::SetText(status_, "Logging in...");
  const engine::Ref<SocialLoginScreen> self(this);
  SocialService().Submit(OnlineHttp(), name, password, [self](const std::string& reason) {
    SocialLoginScreen* s = self.Get();
    if (!s) return;
    s->waiting_ = false;
    screen::SetText(s->status_, "Login failed: " + reason);
  });
}

void SocialLoginScreen::Cancel() {
  screen::ButtonSound();
  // Nothing is closed here: Update destroys the object once the service reports no pending login.
  SocialService().Cancel();
}

void SocialLoginScreen::Show() {
  // The underscore marks the field being edited: "Ann" shows as "Ann_" while a four-character
  // password shows as "****".
  screen::SetText(nameText_, (name.empty() ? std::string("name") : name) + (editingPassword ? "" : "_"));
  screen::SetText(passwordText_, std::string(password.size(), '*') + (editingPassword ? "_" : ""));
}
