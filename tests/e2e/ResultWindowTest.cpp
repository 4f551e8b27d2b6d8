#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <thread>

#include "tests/e2e/GameSession.h"
#include "tests/e2e/ScreenReading.h"

// A level played to its end in the real window, swap by swap where the game's log says its cells
// are, and the popups of its result read off the screen: the win popup's stars and counts and the
// map's next level, the lose popup's continue, and the coin shop with the test store over it.
namespace {

namespace fs = std::filesystem;
using namespace e2e::screen;
using e2e::Keep;

class ResultWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string why = s_.Unavailable(); !why.empty()) GTEST_SKIP() << why;
  }

  // Plays the board shown, one swap that lines up three at a time on the board the game hands
  // over, until `popup` opens (logged after `from`); false when the game stops taking swaps.
  ::testing::AssertionResult PlayUntil(const std::string& popup, std::size_t from = 0, int maxSwaps = 80) {
    auto board = BoardOnScreen(s_);
    if (!board) return ::testing::AssertionFailure() << "no board on screen\n" << s_.Log();
    const std::string opened = R"(event popup \{"name":")" + popup + R"("\})";
    for (int swaps = 0; swaps < maxSwaps; ++swaps) {
      auto next = s_.WaitLine("(" + opened + "|board grid (.*)|event help )", 60, from);
      if (!next) return ::testing::AssertionFailure() << "the board stopped taking swaps\n" << Tail();
      if (next->str(0).find("event popup") != std::string::npos) return ::testing::AssertionSuccess();
      bool followed = false;
      if (auto guided = FollowOpenGuide(*board, followed); !guided) return guided;
      if (followed) {
        // Play on from the board handed over last, unless a swap has made it stale.
        const std::string log = s_.Log();
        const std::size_t grid = log.rfind("board grid "), swap = log.rfind(") valid");
        from = grid != std::string::npos && (swap == std::string::npos || grid > swap) ? grid : log.size();
        continue;
      }
      // The latest board handed over, after what matched (a no-move check may hand a new one).
      const std::string log = s_.Log();
      const std::size_t at = log.rfind("board grid ");
      const std::string line = log.substr(at + 11, log.find('\n', at) - at - 11);
      from = log.size();
      const auto swap = LineUpSwap(nlohmann::json::parse(line, nullptr, false));
      if (!swap) continue;  // the game finds the board has no move and deals again
      const auto [i, j, di, dj] = *swap;
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      if (!s_.Drag(board->X(j), board->Y(i), board->X(j + dj), board->Y(i + di)))
        return ::testing::AssertionFailure() << "the drag failed at swap " << swaps << "\n" << Tail();
      // A drag before the pieces have settled is not taken: make it again from the same board.
      if (!s_.WaitLine(R"(swap \(\d+,\d+\)->\(\d+,\d+\) valid)", 5, from)) from = at;
    }
    return ::testing::AssertionFailure() << popup << " did not open after " << maxSwaps << " swaps\n"
                                         << Tail();
  }

  // A tutorial step the game shows and has not closed yet is done as the player is shown: the
  // hand's swap dragged, a panel's button pressed; `followed` says whether one was open.
  ::testing::AssertionResult FollowOpenGuide(const Board& board, bool& followed) {
    const std::string log = s_.Log();
    const std::size_t at = log.rfind("event help ");
    if (at == std::string::npos) return ::testing::AssertionSuccess();
    const std::size_t end = log.find('\n', at);
    const auto step = nlohmann::json::parse(log.substr(at + 11, end - at - 11), nullptr, false);
    if (!step.is_object()) return ::testing::AssertionFailure() << "a help line that is not JSON";
    const std::string name = step.value("step", "");
    const std::string closed = "event closed \\{\"name\":\"" + name + "\"\\}";
    if (std::regex_search(log.substr(at), std::regex(closed))) return ::testing::AssertionSuccess();
    followed = true;
    if (step.contains("hand")) {
      const int fi = step["hand"][0][0], fj = step["hand"][0][1], ti = step["hand"][1][0],
                tj = step["hand"][1][1];
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
      s_.Drag(board.X(fj), board.Y(fi), board.X(tj), board.Y(ti));
      if (!s_.WaitLine(R"(swap \(\d+,\d+\)->\(\d+,\d+\) valid)", 20, at))
        return ::testing::AssertionFailure() << name << ": the guided swap was not made\n" << Tail();
    } else {
      // A panel: an opening one has its button inside, the closing one ("got it") on itself.
      const std::string panel = "CanvasUIPopup/Help/" + name;
      auto button = s_.Ui(panel + "/Panel/Next", 3);
      if (!button) button = s_.Ui(panel + "/Next", 10);
      if (!button) return ::testing::AssertionFailure() << name << ": no button on its panel\n" << Tail();
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
      s_.Tap(*button);
    }
    if (!s_.WaitLine(closed, 20, at))
      return ::testing::AssertionFailure() << name << " did not close\n" << Tail();
    return ::testing::AssertionSuccess();
  }

  // Level 1 cut to two moves with a target of 200 cookies: it ends in the lose popup.
  fs::path UnwinnableLevel() {
    nlohmann::json level =
        nlohmann::json::parse(std::ifstream(fs::path(TELLIMOOR_TEST_RESOURCES) / "Levels/1.json"));
    level["properties"]["moves"] = "2";
    level["properties"]["target_1"] = "2,200,1";
    const fs::path file = s_.Scratch() / "hard.json";
    std::ofstream(file) << level.dump();
    return file;
  }

  // The game's log of the board's last moves, without the interface's places.
  std::string Tail() {
    std::istringstream lines(s_.Log());
    std::vector<std::string> kept;
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("ui ", 0) != 0) kept.push_back(line);
    std::string out;
    for (std::size_t k = kept.size() > 40 ? kept.size() - 40 : 0; k < kept.size(); ++k) out += kept[k] + "\n";
    return out;
  }

  // The result the game logged for the level: score, stars and bonus coins.
  std::array<int, 3> Result() {
    auto m = s_.WaitLine(R"(level (won|lost): score (\d+), stars (\d+), bonus (\d+))", 30);
    if (!m) return {-1, -1, -1};
    return {std::stoi((*m)[2]), std::stoi((*m)[3]), std::stoi((*m)[4])};
  }

  // Where a popup's widget stands once its popup has opened (it grows into place).
  std::optional<e2e::UiRect> Opened(const std::string& path) {
    if (!s_.Ui(path, 20)) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    return s_.Ui(path, 5);
  }

  std::string ReadDigits(const std::string& path, const std::string& expected, double seconds = 20) {
    auto at = s_.Ui(path, 10);
    if (!at) return "<no " + path + ">";
    std::string read;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do {
      for (int dy : {0, -3, 3}) {
        e2e::UiRect r = *at;
        r.y += dy;
        read = Digits(s_.Read(r, true));
        if (read == expected) return read;
      }
    } while (std::chrono::steady_clock::now() < end);
    return read;
  }

  e2e::GameSession s_;
};

std::string Thousands(int v) {
  std::string s = std::to_string(v);
  for (int at = static_cast<int>(s.size()) - 3; at > 0; at -= 3) s.insert(static_cast<std::size_t>(at), ",");
  return s;
}

// A new player wins level 1: the win popup fills in the stars earned one after another, counts the
// score up (and the bonus into the coin bar on three stars), and its button leads to the map, where
// level 2's popup opens by itself.
TEST_F(ResultWindow, WinningLevelOneCountsUpAndTheMapOpensTheNextLevel) {
  ASSERT_TRUE(s_.Start({}));
  ASSERT_TRUE(s_.WaitLine(R"(event scene \{"name":"1.HomeScene"\})", 60)) << s_.Log();
  auto start = s_.Ui("HomeCanvas/StartButton");
  ASSERT_TRUE(start);
  ASSERT_TRUE(s_.Tap(*start));
  ASSERT_TRUE(s_.WaitLine(R"(event scene \{"name":"2.MapScene_World1"\})", 30)) << s_.Log();
  auto level1 = s_.Ui("MapScene/ScrollView/Content/levels/Level1");
  ASSERT_TRUE(level1);
  ASSERT_TRUE(s_.Tap(*level1));
  ASSERT_TRUE(s_.WaitLine(R"(event popup \{"name":"LevelPopup"\})", 20)) << s_.Log();
  std::this_thread::sleep_for(std::chrono::milliseconds(900));  // where it stands once opened
  auto play = s_.Ui("CanvasUIPopup/LevelPopup(Clone)/PlayButton", 20);
  ASSERT_TRUE(play);
  ASSERT_TRUE(s_.Tap(*play));
  ASSERT_TRUE(s_.WaitLine(R"(event scene \{"name":"3.PlayScene"\})", 30)) << s_.Log();
  ASSERT_TRUE(PlayUntil("WinPopup"));
  const auto [score, stars, bonus] = Result();
  ASSERT_GE(score, 0) << s_.Log();

  // Half a second in: no star yet, and the score has not counted to its end.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  auto scoreText = s_.Ui("CanvasUIPopup/WinPopup(Clone)/ScoreGroup/Score");
  ASSERT_TRUE(scoreText);
  const fs::path early = s_.Screenshot("win-early.png");
  auto title = s_.Ui("CanvasUIPopup/WinPopup(Clone)/Level");
  ASSERT_TRUE(title);
  // The stars are pictures, placed in the popup's units from its level line (400 units wide).
  auto star = [&](const fs::path& shot, int k) {
    const float unit = static_cast<float>(title->w) / 400.0f;
    const int x = title->CentreX() + static_cast<int>((k - 2) * 150 * unit);
    const int y = title->CentreY() + static_cast<int>((k == 2 ? 92 : 112) * unit);
    return MeanColour(shot, Around(x, y, static_cast<int>(14 * unit)), s_.Scratch());
  };
  EXPECT_PRED1(Grey, star(early, 1)) << "the first star fills a second after the popup opens";
  EXPECT_NE(Digits(e2e::ReadText(early, *scoreText, s_.Scratch(), true)), std::to_string(score))
      << "the score counts up";
  // Then the stars of the result, gold, and the score in full.
  EXPECT_EQ(ReadDigits("CanvasUIPopup/WinPopup(Clone)/ScoreGroup/Score", std::to_string(score)),
            std::to_string(score))
      << Thousands(score);
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  const fs::path counted = s_.Screenshot("win.png");
  Keep(counted, "win-popup.png");
  for (int k = 1; k <= 3; ++k) {
    if (k <= stars)
      EXPECT_PRED1(Gold, star(counted, k)) << "star " << k;
    else
      EXPECT_PRED1(Grey, star(counted, k)) << "star " << k;
  }
  EXPECT_EQ(ReadDigits("CanvasUIPopup/CoinBar/Coin Amount", std::to_string(bonus)), std::to_string(bonus))
      << "the coin bar shows the balance with the bonus";

  auto next = s_.Ui("CanvasUIPopup/WinPopup(Clone)/NextButton");
  ASSERT_TRUE(next);
  const std::size_t leaving = s_.LogSize();
  ASSERT_TRUE(s_.Tap(*next));
  ASSERT_TRUE(s_.WaitLine(R"(event scene \{"name":"2.MapScene_World1"\})", 30, leaving)) << s_.Log();
  ASSERT_TRUE(s_.WaitLine(R"(event popup \{"name":"LevelPopup"\})", 20, leaving)) << "no popup by itself";
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  EXPECT_EQ(ReadDigits("CanvasUIPopup/LevelPopup(Clone)/Ribbon/Number", "0002"), "0002");
  Keep(s_.Screenshot("next-level.png"), "map-next-level-popup.png");
}

// A level that cannot be won in its two moves: the lose popup offers five more moves for coins.
// The coin shop opened from its coin bar sells through the test store, which says it takes no
// money, and the coins bought show on the lose popup beneath; the continue then gives five moves.
TEST_F(ResultWindow, LosingOffersAContinueAndTheShopSellsThroughTheTestStore) {
  const fs::path file = UnwinnableLevel();
  // The player's files with some coins in them, written by the simulator.
  const fs::path actions = s_.Scratch() / "none.json", config = s_.Scratch() / "coins.json";
  std::ofstream(actions) << "[]";
  std::ofstream(config) << R"({"coins": 30})";
  auto [status, out] = e2e::Run({TELLIMOOR_SIM_PROGRAM, "run", "--actions", actions.string(), "--config",
                                 config.string(), "--data-dir", s_.DataDir().string()},
                                {}, s_.Scratch(), 120);
  ASSERT_EQ(status, 0) << out;

  ASSERT_TRUE(s_.Start({"--level-file", file.string(), "--number", "5"}));
  ASSERT_TRUE(PlayUntil("LosePopup"));
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  EXPECT_EQ(ReadDigits("CanvasUIPopup/LosePopup(Clone)/CoinBar/Amount", "30"), "30");
  // The coin drawn against the price can read as one more digit beside it.
  EXPECT_NE(ReadDigits("CanvasUIPopup/LosePopup(Clone)/KeepButton/Price/Cost", "25").find("25"),
            std::string::npos);
  Keep(s_.Screenshot("lose.png"), "lose-popup.png");

  auto shop = s_.Ui("CanvasUIPopup/LosePopup(Clone)/CoinBar/BtnShop");
  ASSERT_TRUE(shop);
  ASSERT_TRUE(s_.Tap(*shop));
  auto buy = Opened("CanvasUIPopup/ShopPopupPlay(Clone)/Packs/Pack1/Buy");
  ASSERT_TRUE(buy) << s_.Log();
  EXPECT_EQ(ReadDigits("CanvasUIPopup/ShopPopupPlay(Clone)/Packs/Pack1/Coins", "200"), "200");
  Keep(s_.Screenshot("shop.png"), "coin-shop.png");
  ASSERT_TRUE(s_.Tap(*buy));
  auto confirm = Opened("CanvasUIPopup/TestStorePopup(Clone)/BuyButton");
  ASSERT_TRUE(confirm) << s_.Log();
  auto badge = s_.Ui("CanvasUIPopup/TestStorePopup(Clone)/Badge/Label");
  ASSERT_TRUE(badge);
  EXPECT_NE(Words(s_.Read(*badge)).find("NO MONEY"), std::string::npos) << "the dialog says it is a test";
  Keep(s_.Screenshot("store.png"), "test-store-dialog.png");
  const std::size_t buying = s_.LogSize();
  ASSERT_TRUE(s_.Tap(*confirm));
  ASSERT_TRUE(s_.WaitLine(R"(event purchase \{"product":"product_1","result":"success"\})", 20, buying));
  ASSERT_TRUE(s_.WaitLine(R"(event coins \{"value":230\})", 20, buying));
  auto ok = Opened("CanvasUIPopup/StoreMessagePopup(Clone)/Close");
  ASSERT_TRUE(ok);
  Keep(s_.Screenshot("thanks.png"), "store-message.png");
  ASSERT_TRUE(s_.Tap(*ok));
  ASSERT_TRUE(s_.WaitLine(R"(event closed \{"name":"StoreMessagePopup"\})", 20, buying));
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  auto close = s_.Ui("CanvasUIPopup/ShopPopupPlay(Clone)/Close");
  ASSERT_TRUE(close);
  ASSERT_TRUE(s_.Tap(*close));
  ASSERT_TRUE(s_.WaitLine(R"(event closed \{"name":"ShopPopupPlay"\})", 20, buying));
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_EQ(ReadDigits("CanvasUIPopup/LosePopup(Clone)/CoinBar/Amount", "230"), "230")
      << "the lose popup's coins follow the purchase";

  auto keep = s_.Ui("CanvasUIPopup/LosePopup(Clone)/KeepButton");
  ASSERT_TRUE(keep);
  const std::size_t continuing = s_.LogSize();
  ASSERT_TRUE(s_.Tap(*keep));
  ASSERT_TRUE(s_.WaitLine("moves left 5", 20, continuing)) << s_.Log().substr(buying);
  ASSERT_TRUE(s_.WaitLine(R"(event coins \{"value":205\})", 20, continuing));
  ASSERT_TRUE(s_.WaitLine("board state WAITING_USER_SWAP", 20, continuing));
  EXPECT_EQ(ReadDigits("CanvasUITop/TopBar/MovesPlate/Moves", "5"), "5")
      << "the top bar shows the five moves";
  // The five moves play on to a second loss, whose continue costs more.
  ASSERT_TRUE(PlayUntil("LosePopup", continuing));
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  EXPECT_NE(ReadDigits("CanvasUIPopup/LosePopup(Clone)/KeepButton/Price/Cost", "50").find("50"),
            std::string::npos);
}

// A device with a network: the lose popup offers five moves for a video beside the replay
// button, and the clip watched to its end continues the level with no coins taken.
TEST_F(ResultWindow, AWatchedVideoContinuesALostLevel) {
  const fs::path file = UnwinnableLevel();
  // A network, but no game server: nothing listens on the discard port.
  ASSERT_TRUE(s_.Start({"--level-file", file.string(), "--number", "5"}, "http://127.0.0.1:9/"));
  ASSERT_TRUE(s_.WaitLine(R"(advert: video of house loaded)", 30)) << s_.Log();
  ASSERT_TRUE(PlayUntil("LosePopup"));
  auto watch = Opened("CanvasUIPopup/LosePopup(Clone)/VideoButton");
  ASSERT_TRUE(watch) << "a video is ready: the popup offers it";
  auto label = s_.Ui("CanvasUIPopup/LosePopup(Clone)/VideoButton/Label");
  ASSERT_TRUE(label);
  // White letters on the orange button: only what is near white is read, a few times over, as the
  // recogniser now and then loses a letter of the outlined word.
  std::string watchRead;
  for (int attempt = 0; attempt < 6 && watchRead != "WATCH"; ++attempt)
    watchRead = Words(ReadLightWord(s_, *label, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", attempt % 2 ? 80 : 85));
  EXPECT_EQ(watchRead, "WATCH");
  Keep(s_.Screenshot("lose-video.png"), "lose-popup-video.png");
  const std::size_t before = s_.LogSize();
  ASSERT_TRUE(s_.Tap(*watch));
  ASSERT_TRUE(s_.WaitLine(R"(event ad \{"event":"reward","kind":"video","network":"house"\})", 30, before))
      << s_.Log().substr(before);
  auto close = s_.Ui("HouseAdsCanvas/HouseVideo(Clone)/Close", 10);
  ASSERT_TRUE(close);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(s_.Tap(*close));
  ASSERT_TRUE(s_.WaitLine("moves left 5", 20, before)) << s_.Log().substr(before);
  ASSERT_TRUE(s_.WaitLine("board state WAITING_USER_SWAP", 20, before));
  EXPECT_EQ(ReadDigits("CanvasUITop/TopBar/MovesPlate/Moves", "5"), "5")
      << "the top bar shows the five moves";
  EXPECT_FALSE(std::regex_search(s_.Log().substr(before), std::regex(R"(event coins)"))) << "no coins taken";
}

}  // namespace
