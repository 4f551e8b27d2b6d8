#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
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

// Whether the screen shows `expected` in `r`, read a few times: the bold digit one reads as a T or
// an I now and then, and the ribbons' edges add stray marks around a word.
::testing::AssertionResult Shows(e2e::GameSession& game, const e2e::UiRect& r, const std::string& expected) {
  std::string read;
  for (int attempt = 0; attempt < 10; ++attempt) {
    read.clear();
    for (char c : game.Read(r)) {
      if (c == 'T' || c == 'I' || c == 'l' || c == '|')
        c = std::isdigit(static_cast<unsigned char>(expected[0])) ? '1' : c;
      if (std::isalnum(static_cast<unsigned char>(c))) read += c;
    }
    if (read.find(expected) != std::string::npos) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "read \"" << read << "\" at (" << r.x << ", " << r.y << ") size " << r.w << " x " << r.h;
}

// A new player's way through the game in the window: home, the map, level 1's popup, Play, a
// move, the pause popup, and back to the map. Level 1 is laid out by hand: moving the cookie at
// (6,2) up lines up three at (5,2), (5,3) and (5,4).
TEST(FlowWindow, FromHomeToALevelAndBackToTheMap) {
  e2e::GameSession game;
  if (auto why = game.Unavailable(); !why.empty()) GTEST_SKIP() << why;
  ASSERT_TRUE(game.Start({}));
  ASSERT_TRUE(game.WaitLine(R"(event scene \{"name":"1.HomeScene"\})", 60)) << game.Log();
  e2e::Keep(game.Screenshot("home.png"), "flow-home.png");
  auto start = game.Ui("HomeCanvas/StartButton");
  ASSERT_TRUE(start);
  ASSERT_TRUE(game.Tap(*start));
  ASSERT_TRUE(game.WaitLine(R"(event scene \{"name":"2.MapScene_World1"\})", 30)) << game.Log();
  e2e::Keep(game.Screenshot("map.png"), "flow-map.png");

  auto level1 = game.Ui("MapScene/ScrollView/Content/levels/Level1/Number");
  ASSERT_TRUE(level1) << game.Log();
  EXPECT_TRUE(Shows(game, *level1, "1")) << "the first level's button shows its number";
  ASSERT_TRUE(game.Tap(*level1));
  ASSERT_TRUE(game.WaitLine(R"(event popup \{"name":"LevelPopup"\})", 20)) << game.Log();
  std::this_thread::sleep_for(std::chrono::milliseconds(800));  // the popup's opening animation
  // Dark digits on the cream panel, which the recogniser reads well: level 1 asks for 15.
  auto asks = game.Ui("CanvasUIPopup/LevelPopup(Clone)/Targets/Slot1/Amount");
  ASSERT_TRUE(asks) << game.Log();
  EXPECT_EQ(game.ReadUntil(*asks, "15", 10, true), "15") << "the popup is level 1's";
  e2e::Keep(game.Screenshot("level-popup.png"), "flow-level-popup.png");
  auto play = game.Ui("CanvasUIPopup/LevelPopup(Clone)/PlayButton");
  ASSERT_TRUE(play);
  ASSERT_TRUE(game.Tap(*play));
  ASSERT_TRUE(game.WaitLine(R"(event scene \{"name":"3.PlayScene"\})", 30)) << game.Log();

  auto geometry =
      game.WaitLine(R"(board 8x9: cell \(0,0\) at window \(([-\d.]+), ([-\d.]+)\), cell pitch ([\d.]+) px)");
  ASSERT_TRUE(geometry) << game.Log();
  const float x0 = std::stof((*geometry)[1]), y0 = std::stof((*geometry)[2]),
              pitch = std::stof((*geometry)[3]);
  ASSERT_TRUE(game.WaitLine("board state WAITING_USER_SWAP", 60)) << game.Log();
  // A new player's first level opens with its tutorial: read on, then skip it.
  auto next = game.Ui("CanvasUIPopup/Help/Level 1 Step 1/Panel/Next", 30);
  ASSERT_TRUE(next) << game.Log();
  ASSERT_TRUE(game.Tap(*next));
  auto skip = game.Ui("CanvasUIPopup/Help/Level 1 Step 2/Skip", 30);
  ASSERT_TRUE(skip) << game.Log();
  ASSERT_TRUE(game.Tap(*skip));
  ASSERT_TRUE(game.WaitLine(R"(event closed \{"name":"Level 1 Step 2"\})", 20)) << game.Log();
  const int x = static_cast<int>(x0 + 2 * pitch);
  const std::size_t beforeSwap = game.LogSize();
  ASSERT_TRUE(game.Drag(x, static_cast<int>(y0 + 6 * pitch), x, static_cast<int>(y0 + 5 * pitch)));
  ASSERT_TRUE(game.WaitLine(R"(swap \(6,2\)->\(5,2\) valid)", 20, beforeSwap)) << game.Log();
  // The move is counted (the counter on screen is the play window test's to read).
  EXPECT_TRUE(game.WaitLine(R"(moves left 19)", 20, beforeSwap)) << game.Log();
  e2e::Keep(game.Screenshot("play.png"), "flow-play.png");

  // The pause button answers once the move has come to rest: press until the popup shows.
  auto pause = game.Ui("CanvasUITop/PauseButton");
  ASSERT_TRUE(pause) << game.Log();
  bool paused = false;
  for (int attempt = 0; attempt < 10 && !paused; ++attempt) {
    ASSERT_TRUE(game.Tap(*pause));
    paused = game.WaitLine(R"(event popup \{"name":"SettingsPopup"\})", 3, beforeSwap).has_value();
  }
  ASSERT_TRUE(paused) << game.Log();
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  // The level being played, dark on the cream panel.
  auto playing = game.Ui("CanvasUIPopup/SettingsPopup(Clone)/Level");
  ASSERT_TRUE(playing);
  EXPECT_TRUE(Shows(game, *playing, "Level1"));
  e2e::Keep(game.Screenshot("pause.png"), "flow-pause.png");
  auto toMap = game.Ui("CanvasUIPopup/SettingsPopup(Clone)/Map");
  ASSERT_TRUE(toMap);
  const std::size_t before_map = game.LogSize();
  ASSERT_TRUE(game.Tap(*toMap));
  ASSERT_TRUE(game.WaitLine(R"(event scene \{"name":"2.MapScene_World1"\})", 30, before_map)) << game.Log();
}

}  // namespace
