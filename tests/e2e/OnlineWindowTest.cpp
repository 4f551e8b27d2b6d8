#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>

#include "data/PlayerUserInfor.h"
#include "engine/platform/DataDirectory.h"
#include "tests/e2e/GameSession.h"
#include "tests/engine/platform/LoopbackHttpServer.h"

// The online screens in a real window: the home screen's MORE GAMES panel, and the map's LOG IN
// through our account service's login screen against a server on loopback.
namespace {

// The fewest letters to change, add or drop to find `expected` somewhere in `read`.
std::size_t Distance(const std::string& read, const std::string& expected) {
  std::vector<std::size_t> row(read.size() + 1, 0), next(read.size() + 1);
  for (std::size_t i = 1; i <= expected.size(); ++i) {
    next[0] = i;
    for (std::size_t j = 1; j <= read.size(); ++j)
      next[j] =
          std::min({row[j] + 1, next[j - 1] + 1, row[j - 1] + (expected[i - 1] == read[j - 1] ? 0 : 1)});
    row.swap(next);
  }
  return *std::min_element(row.begin(), row.end());
}

// The letters and digits read at `r`, until they hold `expected` but for a letter in six the
// recogniser takes for another (outlined text on a picture: an "e" comes out as an "s" now and then).
::testing::AssertionResult Shows(e2e::GameSession& game, const e2e::UiRect& r, const std::string& expected) {
  std::string read;
  for (int attempt = 0; attempt < 8; ++attempt) {
    read.clear();
    for (char c : game.Read(r))
      if (std::isalnum(static_cast<unsigned char>(c)))
        read += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (Distance(read, expected) <= std::max<std::size_t>(1, expected.size() / 6))
      return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "read \"" << read << "\", not \"" << expected << "\"";
}

bool TapUi(e2e::GameSession& game, const std::string& path) {
  auto r = game.Ui(path, 20);
  return r && game.Tap(*r);
}

TEST(OnlineWindow, MoreGamesShowsTheShippedListWithItsVersionAndCloses) {
  e2e::GameSession game;
  if (auto why = game.Unavailable(); !why.empty()) GTEST_SKIP() << why;
  ASSERT_TRUE(game.Start({}));
  ASSERT_TRUE(game.WaitLine(R"(event scene \{"name":"1.HomeScene"\})", 60)) << game.Log();
  ASSERT_TRUE(TapUi(game, "HomeCanvas/MoreGames")) << game.Log();
  auto title = game.Ui("HomeCanvas/MoreGamePanel/Frame/Title");
  ASSERT_TRUE(title) << game.Log();
  EXPECT_TRUE(Shows(game, *title, "moregames"));
  EXPECT_TRUE(Shows(game, *game.Ui("HomeCanvas/MoreGamePanel/Frame/Version"), "version29"));
  auto first = game.Ui("HomeCanvas/MoreGamePanel/Frame/ScrollView/Content/Row0/Name");
  ASSERT_TRUE(first) << game.Log();
  EXPECT_TRUE(Shows(game, *first, "lanterndrift"));
  e2e::Keep(game.Screenshot("more-games.png"), "more-games.png");
  ASSERT_TRUE(TapUi(game, "HomeCanvas/MoreGamePanel/Frame/CloseButton"));
  ASSERT_TRUE(game.WaitLine(R"(ui gone HomeCanvas/MoreGamePanel/Frame/Title)", 10)) << game.Log();
}

TEST(OnlineWindow, LogInOnTheMapWithTheAccountServicesScreen) {
  e2e::GameSession game;
  if (auto why = game.Unavailable(); !why.empty()) GTEST_SKIP() << why;
  const int port = testsupport::UnusedPort();
  e2e::Child server;
  ASSERT_TRUE(server.Start(
      {TELLIMOOR_SERVER_PROGRAM, "--listen", "127.0.0.1:" + std::to_string(port), "--data-dir",
       (game.Scratch() / "server").string(), "--request-log", "off", "--score-secret", "e2e-secret"},
      {}, game.Scratch() / "server.out", game.Scratch() / "server.err"));
  // The account bob exists already: his password is not the one typed first. (The server may
  // take a moment to listen on a busy machine.)
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
  std::string out;
  for (int attempt = 0; attempt < 40 && out != "200"; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    out = e2e::Run({"curl", "-s", "-o", "/dev/null", "-w", "%{http_code}", "-d", "name=bob&password=rightone",
                    url + "social/login"},
                   {}, game.Scratch(), 20)
              .second;
  }
  ASSERT_EQ(out, "200") << "the server did not start or refused the account";

  ASSERT_TRUE(game.Start({}, url));
  ASSERT_TRUE(game.WaitLine(R"(event scene \{"name":"1.HomeScene"\})", 60)) << game.Log();
  ASSERT_TRUE(TapUi(game, "HomeCanvas/StartButton"));
  ASSERT_TRUE(game.WaitLine(R"(event scene \{"name":"2.MapScene_World1"\})", 30)) << game.Log();
  ASSERT_TRUE(TapUi(game, "MapScene/HUD/BtnLogin")) << game.Log();
  const std::string screen = "CanvasUIPopup/LoginScreen(Clone)/Frame/";
  auto type = [&](const std::string& text) {
    for (char c : text) ASSERT_TRUE(TapUi(game, screen + "Keyboard/Key" + std::string(1, c))) << c;
  };
  type("bob");
  ASSERT_TRUE(TapUi(game, screen + "PasswordField"));
  type("wrongone");
  ASSERT_TRUE(TapUi(game, screen + "Submit"));
  auto status = game.Ui(screen + "Status");
  ASSERT_TRUE(status);
  EXPECT_TRUE(Shows(game, *status, "wrongpassword"));
  e2e::Keep(game.Screenshot("login-refused.png"), "login-refused.png");

  for (int k = 0; k < 8; ++k) ASSERT_TRUE(TapUi(game, screen + "Delete"));
  type("rightone");
  ASSERT_TRUE(TapUi(game, screen + "Submit"));
  ASSERT_TRUE(game.WaitLine(R"(ui gone MapScene/HUD/BtnLogin)", 20)) << game.Log();
  ASSERT_TRUE(game.WaitLine(R"(social login: logged in as user [0-9]+)", 5)) << game.Log();

  // The player is bob now, in the files the game keeps.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  engine::DataDirectory::SetOverride(game.DataDir());
  PlayerUserInfor me;
  const bool read = me.readUserDataAndLevel();
  engine::DataDirectory::SetOverride({});
  ASSERT_TRUE(read);
  EXPECT_EQ(me.strName, "bob");
  EXPECT_NE(me.strId_Fb, "1111111111");
  EXPECT_TRUE(me.bIsCreateOnServer);
}

}  // namespace
