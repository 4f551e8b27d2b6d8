#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <thread>

#include "tests/e2e/GameSession.h"

// The game as a player starts it, in a real window: the splash, the home screen, and PLAY fading
// towards the world map.
namespace {

TEST(FlowWindow, AFreshStartShowsTheSplashThenHomeAndPlayFadesToTheMap) {
  e2e::GameSession game;
  if (auto why = game.Unavailable(); !why.empty()) GTEST_SKIP() << why;
  ASSERT_TRUE(game.Start({}));
  ASSERT_TRUE(game.WaitLine(R"(event scene \{"name":"0.SplashScene"\})", 60)) << game.Log();
  ASSERT_TRUE(game.WaitLine(R"(event transition \{"to":"1.HomeScene"\})", 30)) << game.Log();
  ASSERT_TRUE(game.WaitLine(R"(event scene \{"name":"1.HomeScene"\})", 30)) << game.Log();

  auto label = game.Ui("HomeCanvas/StartButton/Label");
  ASSERT_TRUE(label) << game.Log();
  // The word, read without the marks the recogniser makes of the sparkles on the picture behind.
  const e2e::UiRect word{label->x + label->w / 10, label->y, label->w * 4 / 5, label->h};
  std::string letters;
  for (int attempt = 0; attempt < 10 && letters != "PLAY"; ++attempt) {
    letters.clear();
    for (char c : game.Read(word))
      if (std::isalpha(static_cast<unsigned char>(c))) letters += c;
  }
  EXPECT_EQ(letters, "PLAY");
  auto start = game.Ui("HomeCanvas/StartButton");
  ASSERT_TRUE(start);
  const std::size_t before = game.LogSize();
  ASSERT_TRUE(game.Tap(*start));
  ASSERT_TRUE(game.WaitLine(R"(event transition \{"to":"2.MapScene"\})", 20, before)) << game.Log();
  // The world map arrives with its own scenes; until then the fade's start is what shows.
  if (std::filesystem::exists(std::filesystem::path(TELLIMOOR_TEST_RESOURCES) /
                              "Scenes/2.MapScene_World1.json")) {
    EXPECT_TRUE(game.WaitLine(R"(event scene \{"name":"2.MapScene_World1"\})", 20, before)) << game.Log();
  }
}

}  // namespace
