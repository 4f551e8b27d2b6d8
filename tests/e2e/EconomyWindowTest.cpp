#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/e2e/GameSession.h"

// Free coins for a watched video and a turn of the lucky wheel, in the real window: the buttons
// pressed with the mouse, the coin total read off the screen.
namespace {

void Pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TEST(EconomyWindow, AWatchedVideoPaysCoinsAndTheWheelTurnsOnce) {
  e2e::GameSession game;
  if (auto why = game.Unavailable(); !why.empty()) GTEST_SKIP() << why;
  // A network, but no game server: nothing listens on the discard port.
  ASSERT_TRUE(game.Start({}, "http://127.0.0.1:9/"));
  ASSERT_TRUE(game.WaitLine(R"(event scene \{"name":"1.HomeScene"\})", 60)) << game.Log();
  auto start = game.Ui("HomeCanvas/StartButton");
  ASSERT_TRUE(start);
  ASSERT_TRUE(game.Tap(*start));
  ASSERT_TRUE(game.WaitLine(R"(event scene \{"name":"2.MapScene_World1"\})", 30)) << game.Log();
  ASSERT_TRUE(game.WaitLine(R"(advert: video of house loaded)", 30)) << game.Log();

  auto coins = game.Ui("MapScene/HUD/CoinBar/Amount");
  ASSERT_TRUE(coins);
  // A new player's label starts at 0 (a fresh data folder); the recogniser does not read that
  // lone digit on this bar, so the label is read once it has changed.

  // The free-coins popup, its video offer, the clip to its end.
  auto freeCoins = game.Ui("MapScene/HUD/BtnFreeCoins");
  ASSERT_TRUE(freeCoins);
  ASSERT_TRUE(game.Tap(*freeCoins));
  ASSERT_TRUE(game.WaitLine(R"(event popup \{"name":"FreeCoinByVideo"\})", 20)) << game.Log();
  Pause(900);
  e2e::Keep(game.Screenshot("free-coins.png"), "free-coins.png");
  auto watch = game.Ui("CanvasUIPopup/FreeCoinByVideo(Clone)/MainVideo/Button");
  ASSERT_TRUE(watch) << game.Log();
  std::size_t before = game.LogSize();
  ASSERT_TRUE(game.Tap(*watch));
  ASSERT_TRUE(game.WaitLine(R"(event ad \{"event":"show","kind":"video","network":"house"\})", 20, before))
      << game.Log();
  Pause(1500);
  e2e::Keep(game.Screenshot("video.png"), "video.png");
  auto countdown = game.Ui("HouseAdsCanvas/HouseVideo(Clone)/Countdown");
  ASSERT_TRUE(countdown);
  EXPECT_NE(game.Read(*countdown).find("Reward in"), std::string::npos) << "the clip counts down";
  ASSERT_TRUE(game.WaitLine(R"(event ad \{"event":"reward","kind":"video","network":"house"\})", 20, before))
      << game.Log();
  EXPECT_TRUE(game.WaitLine(R"(free coins: \+20 \(MAINVIDEO\))", 5, before)) << game.Log();
  auto close = game.Ui("HouseAdsCanvas/HouseVideo(Clone)/Close");
  ASSERT_TRUE(close);
  Pause(300);
  ASSERT_TRUE(game.Tap(*close));
  ASSERT_TRUE(game.WaitLine(R"(event ad \{"event":"close","kind":"video","network":"house"\})", 10, before));
  Pause(600);
  e2e::Keep(game.Screenshot("free-coins-paid.png"), "free-coins-paid.png");
  auto closePopup = game.Ui("CanvasUIPopup/FreeCoinByVideo(Clone)/Close");
  ASSERT_TRUE(closePopup);
  ASSERT_TRUE(game.Tap(*closePopup));
  Pause(900);
  EXPECT_EQ(game.ReadUntil(*coins, "20", 10, true), "20") << "the map's coin total after the video";

  // One free turn of the wheel.
  auto spin = game.Ui("MapScene/HUD/BtnLuckySpin");
  ASSERT_TRUE(spin);
  ASSERT_TRUE(game.Tap(*spin));
  ASSERT_TRUE(game.WaitLine(R"(event popup \{"name":"LuckySpinPopup"\})", 20)) << game.Log();
  Pause(1500);  // the opening, and the pictures drawn at their size
  e2e::Keep(game.Screenshot("wheel.png"), "wheel.png");
  auto freeSpin = game.Ui("CanvasUIPopup/LuckySpinPopup(Clone)/FreeSpin");
  ASSERT_TRUE(freeSpin);
  before = game.LogSize();
  ASSERT_TRUE(game.Tap(*freeSpin));
  ASSERT_TRUE(game.WaitLine(R"(lucky spin: turning to)", 10, before)) << game.Log();
  Pause(1500);
  e2e::Keep(game.Screenshot("wheel-turning.png"), "wheel-turning.png");
  auto won = game.WaitLine(R"(lucky spin: won (\d+) (coins|boosters))", 15, before);
  ASSERT_TRUE(won) << game.Log();
  // Copied: the match points into the log text, which the next wait reads anew.
  const int prize = std::stoi((*won)[1]);
  const bool coinPrize = (*won)[2] == "coins";
  Pause(800);
  e2e::Keep(game.Screenshot("wheel-prize.png"), "wheel-prize.png");
  auto timer = game.Ui("CanvasUIPopup/LuckySpinPopup(Clone)/Timer/Time");
  ASSERT_TRUE(timer);
  // Read a few times: the recogniser drops a digit of the bold numbers now and then.
  std::string read;
  for (int attempt = 0; attempt < 10 && read.find("2359") == std::string::npos; ++attempt)
    read = game.Read(*timer, true);
  EXPECT_NE(read.find("2359"), std::string::npos) << "the next free turn is a day away; read " << read;
  auto closeWheel = game.Ui("CanvasUIPopup/LuckySpinPopup(Clone)/Close");
  ASSERT_TRUE(closeWheel);
  before = game.LogSize();
  ASSERT_TRUE(game.Tap(*closeWheel));
  ASSERT_TRUE(game.WaitLine(R"(event closed \{"name":"LuckySpinPopup"\})", 10, before)) << game.Log();
  Pause(900);
  if (coinPrize) {
    const std::string total = std::to_string(20 + prize);
    EXPECT_EQ(game.ReadUntil(*coins, total, 10, true), total) << "the wheel's coins on the map";
  }

  // The daily rewards, claimed.
  // The closed popup's dimming takes presses until it is gone: press until the popup opens.
  auto daily = game.Ui("MapScene/HUD/BtnDailyRewards");
  ASSERT_TRUE(daily);
  bool opened = false;
  for (int attempt = 0; attempt < 10 && !opened; ++attempt) {
    ASSERT_TRUE(game.Tap(*daily));
    opened = game.WaitLine(R"(event popup \{"name":"DailyRewardsPopup"\})", 3, before).has_value();
  }
  ASSERT_TRUE(opened) << game.Log();
  Pause(900);
  e2e::Keep(game.Screenshot("daily-rewards.png"), "daily-rewards.png");
  auto claim = game.Ui("CanvasUIPopup/DailyRewardsPopup(Clone)/Claim");
  ASSERT_TRUE(claim);
  ASSERT_TRUE(game.Tap(*claim));
  ASSERT_TRUE(game.WaitLine(R"(daily rewards: day 1 claimed, 10 coins)", 10)) << game.Log();
  Pause(700);
  e2e::Keep(game.Screenshot("daily-rewards-claimed.png"), "daily-rewards-claimed.png");
}

}  // namespace
