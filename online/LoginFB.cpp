/*
 * Carries a social login from the button press to the saved profile. LoginSocial hands
 * AuthCallback to the service and shows the login screen; a successful result sends the profile
 * query, whose reply OnMeReply writes to the player's data. Both callbacks are static and look up
 * the objects they need when they run, so they do not depend on the LoginFB that started the
 * login.
 */
#include "online/LoginFB.h"

#include <nlohmann/json.hpp>

#include "config/ConfigGameManager.h"
#include "data/ClientGameController.h"
#include "data/ProfileConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "online/OnlineHttp.h"
#include "online/ProfileSync.h"
#include "online/ReplyJson.h"
#include "online/ScreenBindings.h"
#include "online/ServerGameController.h"

void LoginFB::Configure(const nlohmann::json& settings) {
  paths_.Keep(settings);
  engine::ReadSetting(settings, "loginScreen", loginScreen);
  engine::ReadSetting(settings, "popupCanvas", popupCanvas);
}

void LoginFB::Awake() {
  paths_.Bind(Object(), "loginfbbt", loginfbbt);
  screen::OnPress<LoginFB>(*this, paths_, "loginfbbt", [](LoginFB& l) { l.LoginSocial(); });
  // Happens once per installation's preferences: firstCoins marks it done, so later starts leave
  // the coins alone.
  if (engine::Preferences::GetInt("firstCoins", 0) == 0) {
    engine::Preferences::SetInt("coins", 0);
    engine::Preferences::SetInt("firstCoins", 1);
    engine::Preferences::Save();
  }
  // A login that still holds needs no button and no new profile query, only the avatar.
  if (SocialService().IsLoggedIn()) {
    HideLoginButton();
    engine::Log::Info("fb logined");
    ProfileSync::LoadAvataSprite_pMe_fb();
  } else {
    engine::Log::Info("fb not logined");
  }
}

void LoginFB::HideLoginButton() {
  screen::SetActive(loginfbbt, false);
}

void LoginFB::LoginSocial() {
  screen::ButtonSound();
  // The request is made before the screen exists, so each early exit below has to withdraw it.
  SocialService().LogInWithReadPermissions({"public_profile", "email", "user_friends"},
                                           &LoginFB::AuthCallback);
  // The account service's screen: ours, over the map.
  const engine::Prefab* prefab = loginScreen.empty() ? nullptr : engine::Prefab::Get(loginScreen);
  engine::GameObject* canvas = GetWorld().Find(popupCanvas);
  // Without a template or a canvas the player has no screen to answer on, so the pending login is
  // cancelled rather than left open.
  if (!prefab || !canvas) {
    engine::Log::Warning("LoginFB: no login screen to show; the login is cancelled");
    SocialService().Cancel();
    return;
  }
  // Named as the popups are, so a script finds it as "LoginScreen(Clone)".
  if (engine::GameObject* screen = prefab->Instantiate(GetWorld(), canvas))
    screen->SetName(screen->Name() + "(Clone)");
}

void LoginFB::AuthCallback(const engine::SocialAuthResult& result) {
  engine::Log::Info(std::string("social login: ") + (result.isLoggedIn  ? "logged in as user " + result.userId
                                                     : result.cancelled ? "cancelled"
                                                                        : "failed"));
  // Covers a failed login as well as a cancelled one; neither changes the stored user.
  if (!result.isLoggedIn) {
    engine::Log::Info("User cancelled login");
    return;
  }
  engine::SocialLogin& login = SocialService();
  login.Graph(OnlineHttp(), "/me?fields=id,first_name,picture.width(128).height(128)",
              [](const engine::HttpResponse& r) { OnMeReply(r.status, r.ok, r.error, r.body); });
  userID = result.userId;
  engine::Preferences::SetString("userID", userID);
  engine::Preferences::SetInt("loginfb", 1);
  engine::Preferences::Save();
  // The world or the map's LoginFB may be absent when the answer comes; the login is recorded
  // above either way.
  if (engine::World* world = engine::World::CurrentOrNull())
    if (LoginFB* screen = world->FindComponent<LoginFB>()) screen->HideLoginButton();
}

void LoginFB::OnMeReply(long status, bool ok, const std::string& error, const std::string& body) {
  if (!ok) {
    // With no error text the status is reported instead, for example "error: HTTP 404".
    engine::Log::Warning("error: " + (error.empty() ? "HTTP " + std::to_string(status) : error));
    return;
  }
  if (body.empty()) {
    engine::Log::Warning("null");
    return;
  }
  auto me = reply::Parse(body, "graph /me");
  auto id = me ? reply::TextMember(*me, "id") : std::nullopt;
  auto name = me ? reply::TextMember(*me, "first_name") : std::nullopt;
  // Both members must be present and the id must not be empty, so a partial reply leaves the
  // player's data untouched.
  if (!id || !name || id->empty()) {
    engine::Log::Warning("graph /me: the reply has no id and first name; the player keeps their name");
    return;
  }
  ClientGameController* c = engine::Find<ClientGameController>();
  // Without a loaded player nothing is stored, not even the name in the preferences.
  if (!c || !c->pMe) return;
  userName = *name;
  engine::Preferences::SetString("userName", userName);
  // The name and id go into pMe before the save below, or the profile file would keep the old
  // ones.
  c->pMe->strName = *name;
  c->pMe->strId_Fb = *id;
  if (ServerGameController* s = engine::Find<ServerGameController>()) s->SVF_UpdateUserInfor_Fb_Name();
  c->pMe->save_UserDataToXml();
  ProfileSync::LoadAvataSprite_pMe_fb();
}
