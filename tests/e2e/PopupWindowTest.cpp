#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "tests/e2e/GameSession.h"
#include "tests/e2e/ScreenReading.h"

// The play screen's buttons and popups in a real window: pressed where the game says they are,
// and checked by what the screen shows (text by character recognition, pictures by colour).
namespace {

namespace fs = std::filesystem;

using namespace e2e::screen;
using e2e::Keep;

class PopupWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string why = s_.Unavailable(); !why.empty()) GTEST_SKIP() << why;
  }
  // A shipped level file, from the source tree the tests were built from.
  static fs::path Level(int number) {
    return fs::path(__FILE__).parent_path().parent_path().parent_path() / "resources" / "Levels" /
           (std::to_string(number) + ".json");
  }
  // Plays a level in the simulator up to the first swap, with the player files in `dataDir` and
  // `config` applied first (booster stock); returns its board.
  nlohmann::json Simulate(const fs::path& level, int number, const fs::path& dataDir,
                          const std::string& config) {
    const fs::path actions = s_.Scratch() / "no-actions.json", settings = s_.Scratch() / "config.json";
    std::ofstream(actions) << "[]";
    std::ofstream(settings) << config;
    auto [status, out] = e2e::Run({TELLIMOOR_SIM_PROGRAM, "play", "--level", level.string(), "--number",
                                   std::to_string(number), "--seed", "1", "--actions", actions.string(),
                                   "--config", settings.string(), "--data-dir", dataDir.string()},
                                  {}, s_.Scratch(), 120);
    EXPECT_EQ(status, 0) << e2e::ReadAll(s_.Scratch() / "run.err");
    std::string line, last;
    for (std::istringstream lines(out); std::getline(lines, line);)
      if (!line.empty()) last = line;
    return nlohmann::json::parse(last, nullptr, false);
  }
  // The colour of a top-bar or popup icon drawn above-left of its amount text: the icon's centre
  // is `up` and `left` canvas units from the text's centre, which is `width` units wide.
  Rgb IconBeside(const fs::path& shot, const e2e::UiRect& amount, float width, float left, float up) {
    const float scale = amount.w / width;
    return MeanColour(shot,
                      Around(amount.CentreX() - static_cast<int>(left * scale),
                             amount.CentreY() - static_cast<int>(up * scale), static_cast<int>(9 * scale)),
                      s_.Scratch());
  }
  // Reads the text of an interface object until it shows `expected`, or the time is up: where the
  // object is now (a popup grows as it opens), as words or as digits; returns the last read. The
  // log reports a place again only when it moved more than 4 pixels, so the place is also read
  // 4 pixels up and down (a cut through the digits reads as other digits).
  std::string ReadAt(const std::string& path, const std::string& expected, bool digits, double seconds = 60) {
    std::string read;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do {
      auto at = s_.Ui(path, 1);
      if (!at) continue;
      const fs::path shot = s_.Screenshot("read.png");
      for (int dy : {0, -4, 4}) {
        e2e::UiRect r = *at;
        r.y += dy;
        const std::string text = e2e::ReadText(shot, r, s_.Scratch(), digits);
        read = digits ? Digits(text) : Words(text);
        if (read == expected) break;
      }
      if (read == expected) break;
    } while (std::chrono::steady_clock::now() < end);
    if (read != expected) Keep(s_.Scratch() / "read.png", "misread.png");
    return read;
  }
  e2e::GameSession s_;
};

// Fixture 40.json: the only line one swap forms is (2,3) onto (2,2), beside the blues at (2,0)
// and (2,1); the hint marks those three pieces.
TEST_F(PopupWindow, TheHintButtonShowsTheHintOnTheBoard) {
  ASSERT_TRUE(s_.Start({"--level-file", e2e::Fixture("40.json").string()}));
  auto board = BoardOnScreen(s_);
  ASSERT_TRUE(board) << s_.Log();
  ASSERT_TRUE(s_.WaitLine("board state WAITING_USER_SWAP", 60)) << s_.Log();
  auto hint = s_.Ui("CanvasUITop/HintButton");
  ASSERT_TRUE(hint);
  fs::path before = s_.Screenshot("before-hint.png");
  auto changedCells = [&](const fs::path& now) {
    std::set<std::pair<int, int>> changed;
    const int half = static_cast<int>(board->pitch * 0.4f);
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 5; ++j) {
        const auto cell = Around(board->X(j), board->Y(i), half);
        const Rgb a = MeanColour(before, cell, s_.Scratch()), b = MeanColour(now, cell, s_.Scratch());
        if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 12) changed.insert({i, j});
      }
    return changed;
  };
  // The board at rest (the target popup's dimming gone): two pictures alike.
  for (int k = 0; k < 10; ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const fs::path again = s_.Screenshot("before-hint-again.png");
    const bool still = changedCells(again).empty();
    fs::copy_file(again, before, fs::copy_options::overwrite_existing);
    if (still) break;
  }
  ASSERT_TRUE(s_.Tap(*hint));
  // The marked pieces shake for a second and keep their mark.
  const std::set<std::pair<int, int>> expected{{2, 0}, {2, 1}, {2, 3}};
  std::set<std::pair<int, int>> changed;
  for (int k = 0; k < 100 && changed != expected; ++k) changed = changedCells(s_.Screenshot("hint.png"));
  EXPECT_EQ(changed, expected) << "cells whose look the hint changed";
}

// Level 7 is the first with a booster: the single breaker, with three in stock from an earlier
// play. Pressed, then a tap on a piece: one is used, and no move.
TEST_F(PopupWindow, ABoosterWithStockIsUsedOnTheTappedPiece) {
  Simulate(Level(7), 7, s_.DataDir(), R"({"boosters": {"SINGLE_BREAKER": 3}})");
  // Level 7's file played as level 7, without the hammer's tutorial (which gives one).
  ASSERT_TRUE(s_.Start({"--level-file", Level(7), "--number", "7"}));
  auto board = BoardOnScreen(s_);
  ASSERT_TRUE(board) << s_.Log();
  ASSERT_TRUE(s_.WaitLine("board state WAITING_USER_SWAP", 60)) << s_.Log();
  auto button = s_.Ui("CanvasUITop/Booster/Single Booster");
  auto stock = s_.Ui("CanvasUITop/Booster/Single Booster/Amount");
  auto moves = s_.Ui("CanvasUITop/TopBar/MovesPlate/Moves");
  ASSERT_TRUE(button && stock && moves) << s_.Log();
  ASSERT_EQ(ReadCountUntil(s_, *stock, "3", 60), "3") << "the stock the profile holds";
  const std::string movesBefore = s_.ReadUntil(*moves, "21", 60, true);
  ASSERT_EQ(movesBefore, "21");

  ASSERT_TRUE(s_.Tap(*button));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // armed a tenth of a second after the press
  ASSERT_TRUE(s_.Tap(board->X(4), board->Y(0)));
  EXPECT_EQ(ReadCountUntil(s_, *stock, "2", 60), "2") << "one used";
  EXPECT_EQ(s_.ReadUntil(*moves, "21", 60, true), "21") << "a booster costs no move";
}

// A new player on level 7: no stock, so the press opens the booster's offer. Closing it gives
// the board back: a swap is taken and the counter on screen counts it.
TEST_F(PopupWindow, ABoosterWithoutStockOffersItselfAndClosingLetsThePlayGoOn) {
  const nlohmann::json dealt = Simulate(Level(7), 7, s_.Scratch() / "sim-data", "{}");
  auto swap = LineUpSwap(dealt);
  ASSERT_TRUE(swap) << dealt.dump();
  // Level 7's file played as level 7, without the hammer's tutorial (which gives one).
  ASSERT_TRUE(s_.Start({"--level-file", Level(7), "--number", "7"}));
  auto board = BoardOnScreen(s_);
  ASSERT_TRUE(board) << s_.Log();
  ASSERT_TRUE(s_.WaitLine("board state WAITING_USER_SWAP", 60)) << s_.Log();
  auto button = s_.Ui("CanvasUITop/Booster/Single Booster");
  auto moves = s_.Ui("CanvasUITop/TopBar/MovesPlate/Moves");
  ASSERT_TRUE(button && moves) << s_.Log();
  ASSERT_EQ(s_.ReadUntil(*moves, "21", 60, true), "21");

  const std::size_t pressed = s_.LogSize();
  ASSERT_TRUE(s_.Tap(*button));
  auto close = s_.Ui("CanvasUIPopup/SingleBoosterPopup(Clone)/Close", 60);
  ASSERT_TRUE(close) << "no offer opened\n" << s_.Log().substr(pressed);
  ASSERT_TRUE(s_.WaitLine("board state OPENING_POPUP", 60, pressed));
  EXPECT_EQ(ReadAt("CanvasUIPopup/SingleBoosterPopup(Clone)/Ribbon/Title", "HAMMER", false), "HAMMER")
      << "which booster is offered";
  EXPECT_EQ(ReadAt("CanvasUIPopup/SingleBoosterPopup(Clone)/Pack1/Price/Cost", "60", true), "60");
  EXPECT_EQ(ReadAt("CanvasUIPopup/SingleBoosterPopup(Clone)/Pack2/Price/Cost", "180", true), "180");
  Keep(s_.Screenshot("booster-offer.png"), "booster-offer.png");
  close = s_.Ui("CanvasUIPopup/SingleBoosterPopup(Clone)/Close");
  ASSERT_TRUE(close);

  const std::size_t closing = s_.LogSize();
  ASSERT_TRUE(s_.Tap(*close));
  EXPECT_TRUE(s_.WaitLine("ui gone CanvasUIPopup/SingleBoosterPopup\\(Clone\\)/Close", 60, closing))
      << "the offer stays";
  ASSERT_TRUE(s_.WaitLine("board state WAITING_USER_SWAP", 60, closing)) << "the board stays locked";

  const auto [i, j, di, dj] = *swap;
  ASSERT_TRUE(s_.Drag(board->X(j), board->Y(i), board->X(j + dj), board->Y(i + di)));
  const std::string swapped = "swap \\(" + std::to_string(i) + "," + std::to_string(j) + "\\)->\\(" +
                              std::to_string(i + di) + "," + std::to_string(j + dj) + "\\) valid";
  ASSERT_TRUE(s_.WaitLine(swapped, 60, closing)) << s_.Log().substr(closing);
  EXPECT_EQ(s_.ReadUntil(*moves, "20", 60, true), "20") << "the player sees the move used";
}

// Fixture 40.json asks for twenty blue and twenty purple cookies. The top bar shows both icons
// from the first frame; the target popup shows them with their amounts, and nothing for the two
// unused slots.
TEST_F(PopupWindow, TheTargetsShowOnTheTopBarAtOnceAndInTheTargetPopup) {
  ASSERT_TRUE(s_.Start({"--level-file", e2e::Fixture("40.json").string()}));
  // The bar hides the slots the level leaves unused and centres the others in the same report.
  ASSERT_TRUE(s_.WaitLine("ui gone CanvasUITop/TopBar/Slot4/Amount")) << s_.Log();
  auto bar1 = s_.Ui("CanvasUITop/TopBar/Slot1/Amount");
  auto bar2 = s_.Ui("CanvasUITop/TopBar/Slot2/Amount");
  auto level = s_.Ui("CanvasUITop/TopBar/Level");
  ASSERT_TRUE(bar1 && bar2 && level) << s_.Log();
  // The first picture of the top bar: the window shows its first frames a moment after drawing
  // them (black, then the background alone), and the level number's dark plate says the bar is
  // drawn. The old bar waited 4 s of play before showing its icons. Each icon's centre is 37
  // units above its amount's (56 units wide).
  fs::path first;
  for (int k = 0; k < 300; ++k) {
    first = s_.Screenshot("first-frames.png");
    const Rgb plate = MeanColour(first, *level, s_.Scratch());
    if (plate.r > 20 && plate.r < 200) break;
  }
  EXPECT_PRED1(Blue, IconBeside(first, *bar1, 56, 0, 37)) << "the top bar's first icon";
  EXPECT_PRED1(Purple, IconBeside(first, *bar2, 56, 0, 37)) << "the top bar's second icon";

  ASSERT_TRUE(s_.Ui("CanvasUIPopup/TargetPopup(Clone)/Panel/Slot1/Amount", 60)) << "no target popup\n"
                                                                                << s_.Log();
  // Until its icons fly off (half a second in), each icon sits 74 units above its amount (110
  // units wide); the amounts stay until the popup closes. The popup grows as it opens: each
  // picture is read where the popup was then. A screenshot and its reading take a while on a busy
  // machine, so the icons and the amounts may be seen in different pictures.
  bool iconsSeen = false, amountsSeen = false;
  std::ostringstream looks;
  for (int k = 0; k < 20 && !(iconsSeen && amountsSeen); ++k) {
    const fs::path shot = s_.Screenshot("target-popup.png");
    auto amount1 = s_.Ui("CanvasUIPopup/TargetPopup(Clone)/Panel/Slot1/Amount", 0);
    auto amount2 = s_.Ui("CanvasUIPopup/TargetPopup(Clone)/Panel/Slot2/Amount", 0);
    if (!amount1 || !amount2) break;  // closed
    const Rgb icon1 = IconBeside(shot, *amount1, 110, 0, 74), icon2 = IconBeside(shot, *amount2, 110, 0, 74);
    const std::string amounts = e2e::ReadText(shot, *amount1, s_.Scratch(), true) + " " +
                                e2e::ReadText(shot, *amount2, s_.Scratch(), true);
    looks << "\n  " << icon1 << " " << icon2 << " \"" << amounts << "\"";
    const bool icons = Blue(icon1) && Purple(icon2);
    if (icons && amounts == "20 20") Keep(shot, "target-popup.png");
    iconsSeen = iconsSeen || icons;
    amountsSeen = amountsSeen || amounts == "20 20";
  }
  const bool seen = iconsSeen && amountsSeen;
  EXPECT_TRUE(seen) << "the popup's icons, a blue and a purple cookie, over their amounts; seen:"
                    << looks.str();
  EXPECT_FALSE(e2e::FindUi(s_.Log(), "CanvasUIPopup/TargetPopup(Clone)/Panel/Slot3/Amount"));
  EXPECT_FALSE(e2e::FindUi(s_.Log(), "CanvasUIPopup/TargetPopup(Clone)/Panel/Slot4/Amount"));
}

// Fixture 41.json: the board of 40.json, won by its one swap with nine moves left, and two stars
// from 500 points. Tapping during the bonus play skips it: 96 points a move left, and the win
// popup shows that score and two of its three stars.
TEST_F(PopupWindow, TapToSkipEndsTheBonusPlayAndTheWinPopupShowsTheResult) {
  ASSERT_TRUE(s_.Start({"--level-file", e2e::Fixture("41.json").string()}));
  auto board = BoardOnScreen(s_);
  ASSERT_TRUE(board) << s_.Log();
  ASSERT_TRUE(s_.WaitLine("board state WAITING_USER_SWAP", 60)) << s_.Log();
  ASSERT_TRUE(s_.Drag(board->X(3), board->Y(2), board->X(2), board->Y(2)));
  auto skip = s_.Ui("CanvasUIPopup/TapToSkip", 60);
  ASSERT_TRUE(skip) << "no bonus play\n" << s_.Log();
  ASSERT_TRUE(s_.Tap(skip->CentreX(), skip->y + skip->h * 3 / 4));
  auto skipped = s_.WaitLine(R"(bonus play skipped: score (\d+))", 60);
  ASSERT_TRUE(skipped) << "the tap did not skip\n" << s_.Log();
  const std::string skipScore = (*skipped)[1];  // the match lives only until the next wait
  auto result = s_.WaitLine(R"(level \d+ won: score (\d+), stars (\d))", 60);
  ASSERT_TRUE(result);
  const std::string score = (*result)[1], stars = (*result)[2];
  EXPECT_EQ(score, skipScore);
  ASSERT_EQ(stars, "2");

  ASSERT_TRUE(s_.Ui("CanvasUIPopup/WinPopup(Clone)/ScoreGroup/Score", 60)) << s_.Log();
  EXPECT_EQ(ReadAt("CanvasUIPopup/WinPopup(Clone)/ScoreGroup/Score", score, false), score)
      << "the score counted up on the popup";
  auto shown = s_.Ui("CanvasUIPopup/WinPopup(Clone)/ScoreGroup/Score");
  ASSERT_TRUE(shown);

  // The stars lie above the score (400 units wide): 150 units either side and 168 up, the middle
  // one 188 up.
  const float unit = shown->w / 400.0f;
  auto star = [&](const fs::path& shot, int k) {
    const int x = shown->CentreX() + static_cast<int>((k - 2) * 150 * unit);
    const int y = shown->CentreY() - static_cast<int>((k == 2 ? 188 : 168) * unit);
    return MeanColour(shot, Around(x, y, static_cast<int>(20 * unit)), s_.Scratch());
  };
  // The stars fill in one after another; a third would follow the second half a second later.
  fs::path shot;
  for (int k = 0; k < 100; ++k) {
    shot = s_.Screenshot("win-popup.png");
    if (Gold(star(shot, 2))) break;
  }
  EXPECT_PRED1(Gold, star(shot, 1));
  EXPECT_PRED1(Gold, star(shot, 2));
  for (int k = 0; k < 6; ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    shot = s_.Screenshot("win-popup.png");
    ASSERT_PRED1(Grey, star(shot, 3)) << "two stars of three";
  }
  Keep(shot, "win-popup.png");
}

}  // namespace
