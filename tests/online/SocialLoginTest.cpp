#include <gtest/gtest.h>

#include <cstdlib>

#include "board/LevelLoader.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SocialLogin.h"
#include "engine/render/Graphic.h"
#include "online/LoginFB.h"
#include "online/SocialLoginScreen.h"
#include "online/WWWServer.h"
#include "tests/online/OnlineTestSupport.h"
#include "ui/AnimatedButton.h"

// The social login from the map's button through our account service's login screen, on the real
// server: the account's id and first name replace the player's on the device and on the server.
class SocialLoginTest : public OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    ::setenv("TELLIMOOR_SCORE_SECRET", "test-secret", 1);
    StartServer();
    StartDevice(ServerUrl());
    World().CreateObject("LevelLoader")->AddComponent<LevelLoader>();
    ASSERT_TRUE(World().Scenes().LoadNow("2.MapScene_World1"));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Me().bIsCreateOnServer);
  }
  void TearDown() override {
    ::unsetenv("TELLIMOOR_SCORE_SECRET");
    OnlineTest::TearDown();
  }

  // Presses the button at `path` (from the scene's root objects) as a finger does, and lets the
  // press land.
  void Press(const std::string& path) {
    engine::GameObject* o = World().Find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->ActiveInHierarchy()) << path;
    auto* b = o->GetComponent<AnimatedButton>();
    ASSERT_NE(b, nullptr) << path;
    b->Press();
    device->RunFor(0.2);
  }
  SocialLoginScreen* Screen() { return World().FindComponent<SocialLoginScreen>(); }
  void LogIn(const std::string& name, const std::string& password) {
    Press("MapScene/HUD/BtnLogin");
    ASSERT_NE(Screen(), nullptr);
    for (char c : name) Press("CanvasUIPopup/LoginScreen(Clone)/Frame/Keyboard/Key" + std::string(1, c));
    Press("CanvasUIPopup/LoginScreen(Clone)/Frame/PasswordField");
    for (char c : password) Press("CanvasUIPopup/LoginScreen(Clone)/Frame/Keyboard/Key" + std::string(1, c));
    Press("CanvasUIPopup/LoginScreen(Clone)/Frame/Submit");
    ASSERT_TRUE(Settle());
    device->RunFrames(2);
  }
  std::string Status() {
    engine::GameObject* o = World().Find("CanvasUIPopup/LoginScreen(Clone)/Frame/Status");
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<no status>";
  }
};

TEST_F(SocialLoginTest, ALoginReplacesTheIdAndNameOnTheDeviceAndTheServer) {
  EXPECT_TRUE(engine::Log::Contains("fb not logined"));
  EXPECT_EQ(engine::Preferences::GetInt("firstCoins", 0), 1);
  LogIn("anna", "cookie1");
  EXPECT_EQ(Screen(), nullptr) << "the screen closes with the login";

  const std::string userId = engine::SocialLogin::Get().UserId();
  ASSERT_FALSE(userId.empty());
  EXPECT_EQ(Me().strName, "anna");
  EXPECT_EQ(Me().strId_Fb, userId);
  EXPECT_EQ(LoginFB::userName, "anna");
  EXPECT_EQ(engine::Preferences::GetString("userID"), userId);
  EXPECT_EQ(engine::Preferences::GetInt("loginfb", 0), 1);
  EXPECT_FALSE(World().Find("MapScene/HUD/BtnLogin")) << "the login button is hidden";
  EXPECT_EQ(Me().spriteAvata.rfind("Downloads/", 0), 0u)
      << "the account's picture is the avatar: " << Me().spriteAvata;
  PlayerUserInfor stored;
  ASSERT_TRUE(stored.readUserDataAndLevel());
  EXPECT_EQ(stored.strName, "anna");
  EXPECT_EQ(stored.strId_Fb, userId);
  const auto onServer = OnServer(Me().iIndex_Id);
  EXPECT_EQ(onServer.name, "anna");
  EXPECT_EQ(onServer.idFb, userId);

  // While logged in each won level also goes to the score server, signed.
  GameData::SaveLevelStatistics(3, 4200, 2);
  WWWServer::PostLevelResult(3);
  ASSERT_TRUE(Settle());
  const auto scores = app->services().Scores({userId}, 3);
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].score, 4200);
  EXPECT_EQ(scores[0].star, 2);

  // The login outlives the run: the next start finds it and loads the picture at once.
  EndDevice();
  engine::Log::Clear();
  StartDevice(ServerUrl());
  World().CreateObject("LevelLoader")->AddComponent<LevelLoader>();
  ASSERT_TRUE(World().Scenes().LoadNow("2.MapScene_World1"));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(engine::Log::Contains("fb logined"));
  EXPECT_FALSE(World().Find("MapScene/HUD/BtnLogin"));
}

TEST_F(SocialLoginTest, ACancelledOrRefusedLoginChangesNothing) {
  const std::string name = Me().strName;
  Press("MapScene/HUD/BtnLogin");
  ASSERT_NE(Screen(), nullptr);
  Press("CanvasUIPopup/LoginScreen(Clone)/Frame/Cancel");
  device->RunFrames(2);
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_TRUE(engine::Log::Contains("User cancelled login"));
  EXPECT_EQ(Me().strName, name);
  EXPECT_EQ(Me().strId_Fb, "1111111111");

  // An account someone else made: a wrong password is refused, said on the screen, and the screen
  // waits for another try.
  engine::HttpClient& http = Http();
  bool made = false;
  http.Post(ServerUrl() + "social/login", {{"name", "bob"}, {"password", "rightone"}, {"format", "json"}},
            [&](const engine::HttpResponse& r) { made = r.ok; });
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(made);
  LogIn("bob", "wrongone");
  ASSERT_NE(Screen(), nullptr);
  EXPECT_EQ(Status(), "Login failed: wrong password");
  EXPECT_FALSE(engine::SocialLogin::Get().IsLoggedIn());
  EXPECT_EQ(Me().strName, name);
  EXPECT_EQ(OnServer(Me().iIndex_Id).idFb, "1111111111");
  // Nothing reaches the score server without a login.
  GameData::SaveLevelStatistics(2, 4000, 1);
  WWWServer::PostLevelResult(2);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(CountRequests("/velvet_orbit/score/addscore.php"), 0u);
  Press("CanvasUIPopup/LoginScreen(Clone)/Frame/Cancel");
  device->RunFrames(2);
  EXPECT_EQ(Screen(), nullptr);
}

TEST(ScoreServerHash, IsTheMd5OfTheValuesAndTheSecretInLowercaseHex) {
  // User 42, level 7, score 1500 and the secret "secret", as md5sum gives it.
  EXPECT_EQ(WWWServer::Md5Sum("42"
                              "7"
                              "1500"
                              "secret"),
            "30f2b26ae8824a79d658af5cc6ede8f6");
  EXPECT_EQ(WWWServer::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
}
