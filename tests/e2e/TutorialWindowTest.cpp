#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>

#include "tests/app/AppTestSupport.h"
#include "tests/e2e/GameSession.h"

// A new player taught by the tutorial in a real window: the game started with a fresh data
// directory, the first levels played by following the guides. Where the hand points is read from
// the game's log (the step's "help" event), where the cells are from its board line, and what the
// step does to the screen from screenshots.
namespace {

using nlohmann::json;

struct Grid {
  int rows = 0, columns = 0;
  float x0 = 0, y0 = 0, pitch = 0;
  int X(int j) const { return static_cast<int>(x0 + j * pitch); }
  int Y(int i) const { return static_cast<int>(y0 + i * pitch); }
};

class TutorialWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string why = s_.Unavailable(); !why.empty()) GTEST_SKIP() << why;
  }

  std::optional<Grid> Board(std::size_t from = 0) {
    auto m = s_.WaitLine(
        R"(board (\d+)x(\d+): cell \(0,0\) at window \(([-\d.]+), ([-\d.]+)\), cell pitch ([\d.]+) px)", 90,
        from);
    if (!m) return std::nullopt;
    return Grid{std::stoi((*m)[1]), std::stoi((*m)[2]), std::stof((*m)[3]), std::stof((*m)[4]),
                std::stof((*m)[5])};
  }

  // The next tutorial step shown after `from` characters of the log.
  std::optional<json> Step(std::size_t from, double seconds = 60) {
    auto m = s_.WaitLine(R"(event help (\{.*\}))", seconds, from);
    if (!m) return std::nullopt;
    return json::parse((*m)[1].str());
  }

  // How bright the screen is around a point (0 black, 1 white).
  double Brightness(const std::filesystem::path& shot, int x, int y) {
    const std::string crop = "16x16+" + std::to_string(x - 8) + "+" + std::to_string(y - 8);
    auto [status, out] = e2e::Run({"convert", shot.string(), "-crop", crop, "+repage", "-colorspace", "gray",
                                   "-format", "%[fx:mean]", "info:"},
                                  {}, s_.Scratch());
    return status == 0 && !out.empty() ? std::stod(out) : -1;
  }

  // Reads a word of a panel (its title), a few times: the recogniser sometimes adds stray marks.
  std::string ReadWord(const std::string& path) {
    auto at = s_.Ui(path, 20);
    if (!at) return "";
    std::string letters;
    for (int attempt = 0; attempt < 6; ++attempt) {
      letters.clear();
      for (char c : s_.Read(*at))
        if (std::isalpha(static_cast<unsigned char>(c))) letters += static_cast<char>(std::toupper(c));
      if (!letters.empty()) break;
    }
    return letters;
  }

  // Follows a swap step: a drag the step refuses first, then the hand's own drag, both with the
  // mouse. Returns the log size before the guided drag.
  std::size_t FollowHand(const Grid& g, const json& step, std::size_t from) {
    const int fi = step["hand"][0][0], fj = step["hand"][0][1], ti = step["hand"][1][0],
              tj = step["hand"][1][1];
    // The same piece sideways: refused, nothing moves.
    const bool vertical = tj == fj;
    const int oi = vertical ? fi : fi + (fi > 0 ? -1 : 1), oj = vertical ? fj + (fj > 0 ? -1 : 1) : fj;
    EXPECT_TRUE(s_.Drag(g.X(fj), g.Y(fi), g.X(oj), g.Y(oi)));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_FALSE(std::regex_search(s_.Log().substr(from), std::regex(R"(swap \()")))
        << "a swap the guide does not show was made";
    const std::size_t before = s_.LogSize();
    EXPECT_TRUE(s_.Drag(g.X(fj), g.Y(fi), g.X(tj), g.Y(ti)));
    const std::string move = "swap \\(" + std::to_string(fi) + "," + std::to_string(fj) + "\\)->\\(" +
                             std::to_string(ti) + "," + std::to_string(tj) + "\\) valid";
    EXPECT_TRUE(s_.WaitLine(move, 20, before)) << s_.Log().substr(before);
    return before;
  }

  // Plays the level on screen through all of its tutorial: every step's hand followed, every
  // panel's button pressed, until the tutorial's last step has closed. Returns the steps seen.
  std::vector<std::string> FollowTutorial(const Grid& g, std::size_t from, const std::string& shotName) {
    std::vector<std::string> seen;
    bool keptGuide = false;
    for (int guard = 0; guard < 8; ++guard) {
      auto step = Step(from);
      if (!step) break;
      const std::string name = (*step)["step"];
      seen.push_back(name);
      from = s_.LogSize();
      if (step->contains("hand")) {
        // The highlighted cells stand out of the darkened board: the hand's target against a
        // corner the step does not light.
        const json& cells = (*step)["cells"];
        int ci = g.rows - 1, cj = 0;
        for (auto [i, j] : {std::pair{g.rows - 1, 0}, std::pair{g.rows - 1, g.columns - 1}, std::pair{0, 0}})
          if (std::find(cells.begin(), cells.end(), i * g.columns + j) == cells.end()) {
            ci = i;
            cj = j;
            break;
          }
        const int hi = (*step)["hand"][1][0], hj = (*step)["hand"][1][1];
        // The darkening fades in over the step's first moments, slower on a busy machine: looked
        // at until it shows, for a few seconds at most.
        double lit = 0, dim = 1;
        for (int look = 0; look < 8 && !(lit > dim + 0.15); ++look) {
          std::this_thread::sleep_for(std::chrono::milliseconds(look == 0 ? 900 : 400));
          const auto shot = s_.Screenshot("guide.png");
          lit = Brightness(shot, g.X(hj), g.Y(hi));
          dim = Brightness(shot, g.X(cj), g.Y(ci));
        }
        EXPECT_GT(lit, dim + 0.15) << name << ": lit " << lit << ", dimmed " << dim;
        // For people to look at: the first guide of the level with its hand on its way (the hand
        // shows 0.5 s into the step and every 2.5 s after), its pictures all drawn.
        if (!shotName.empty() && !keptGuide) {
          std::this_thread::sleep_for(std::chrono::milliseconds(2300));
          e2e::Keep(s_.Screenshot("kept.png"), shotName + "_guide.png");
          keptGuide = true;
        }
        const std::size_t guided = FollowHand(g, *step, from);
        EXPECT_TRUE(s_.WaitLine("event closed \\{\"name\":\"" + name + "\"\\}", 20, from));
        // The step is over as the swap starts: nothing of its guide is left on the board.
        double after = 0;
        for (int look = 0; look < 8 && !(after > dim + 0.15); ++look) {
          std::this_thread::sleep_for(std::chrono::milliseconds(400));
          after = Brightness(s_.Screenshot("after.png"), g.X(cj), g.Y(ci));
        }
        EXPECT_GT(after, dim + 0.15) << name << ": the darkening stayed (" << after << " after, " << dim
                                     << ")";
        // The next step comes once the move has settled, after the guided swap.
        from = guided;
        continue;
      }
      // A panel to read: its title on screen, then its button.
      const std::string panel = "CanvasUIPopup/Help/" + name;
      const bool intro = !s_.Ui(panel + "/Panel/Next", 3).has_value() ? false : true;
      const std::string button = intro ? panel + "/Panel/Next" : panel + "/Next";
      const std::string title = intro ? panel + "/Panel/Title" : panel + "/Title";
      EXPECT_FALSE(ReadWord(title).empty()) << name << ": no title on screen";
      if (!shotName.empty() && seen.size() == 1) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        e2e::Keep(s_.Screenshot("panel.png"), shotName + ".png");
      }
      auto at = s_.Ui(button, 20);
      if (!at) {
        ADD_FAILURE() << name << ": no button " << button;
        break;
      }
      EXPECT_TRUE(s_.Tap(*at));
      EXPECT_TRUE(s_.WaitLine("event closed \\{\"name\":\"" + name + "\"\\}", 20, from)) << name;
      if (!intro) break;  // GOT IT: the level's last step
    }
    return seen;
  }

  e2e::GameSession s_;
};

TEST_F(TutorialWindow, ANewPlayerIsTaughtLevelOneFromTheSplashScreen) {
  ASSERT_TRUE(s_.Start({}));
  auto start = s_.Ui("HomeCanvas/StartButton", 60);
  ASSERT_TRUE(start) << s_.Log();
  ASSERT_TRUE(s_.WaitLine(R"(event scene \{"name":"1.HomeScene"\})", 30));
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  ASSERT_TRUE(s_.Tap(*start));
  ASSERT_TRUE(s_.WaitLine(R"(event scene \{"name":"2.MapScene_World1"\})", 30)) << s_.Log();
  auto level = s_.Ui("MapScene/ScrollView/Content/levels/Level1", 20);
  ASSERT_TRUE(level);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  ASSERT_TRUE(s_.Tap(*level));
  auto play = s_.Ui("CanvasUIPopup/LevelPopup(Clone)/PlayButton", 20);
  ASSERT_TRUE(play) << s_.Log();
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  const std::size_t before = s_.LogSize();
  ASSERT_TRUE(s_.Tap(*play));
  auto grid = Board(before);
  ASSERT_TRUE(grid) << s_.Log();
  const auto seen = FollowTutorial(*grid, before, "level1");
  EXPECT_EQ(seen, (std::vector<std::string>{"Level 1 Step 1", "Level 1 Step 2", "Level 1 Step 3"}));
  // The tutorial over, the board takes the player's own swaps: any drag makes a swap line.
  const std::size_t after = s_.LogSize();
  ASSERT_TRUE(s_.WaitLine("board state WAITING_USER_SWAP", 30, 0));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ASSERT_TRUE(s_.Drag(grid->X(0), grid->Y(7), grid->X(1), grid->Y(7)));
  EXPECT_TRUE(s_.WaitLine(R"(swap \(7,0\)->\(7,1\))", 20, after)) << s_.Log().substr(after);
}

// Levels 2 and 3 for a player who has not passed them (a fresh profile): each teaches.
TEST_F(TutorialWindow, LevelTwoIsTaughtByItsGuides) {
  ASSERT_TRUE(s_.Start({"--level", "2"}));
  auto grid = Board();
  ASSERT_TRUE(grid) << s_.Log();
  EXPECT_EQ(FollowTutorial(*grid, 0, ""),
            (std::vector<std::string>{"Level 2 Step 1", "Level 2 Step 2", "Level 2 Step 3"}));
}

TEST_F(TutorialWindow, LevelThreeIsTaughtByItsGuides) {
  ASSERT_TRUE(s_.Start({"--level", "3"}));
  auto grid = Board();
  ASSERT_TRUE(grid) << s_.Log();
  EXPECT_EQ(FollowTutorial(*grid, 0, "level3"),
            (std::vector<std::string>{"Level 3 Step 1", "Level 3 Step 2", "Level 3 Step 3", "Level 3 Step 4",
                                      "Level 3 Step 5"}));
}

// The first booster tutorial: the panel dims all but the hammer, which the player presses; the
// second step lights the caged cookie, which the hammer breaks.
TEST_F(TutorialWindow, TheHammersTutorialGivesOneAndHasItUsedOnTheCage) {
  ASSERT_TRUE(s_.Start({"--level", "7"}));
  auto grid = Board();
  ASSERT_TRUE(grid) << s_.Log();
  auto first = Step(0);
  ASSERT_TRUE(first) << s_.Log();
  EXPECT_EQ((*first)["step"], "Level 7 Step 1");
  auto hammer = s_.Ui("CanvasUITop/Booster/Single Booster", 20);
  auto amount = s_.Ui("CanvasUITop/Booster/Single Booster/Amount", 20);
  ASSERT_TRUE(hammer && amount) << s_.Log();
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));
  // The pointing hand lies under the count's round badge: its corners, outside the badge, are read
  // off.
  const e2e::UiRect digit{amount->x + 5, amount->y + 4, amount->w - 10, amount->h - 8};
  EXPECT_EQ(s_.ReadUntil(digit, "1", 10, true), "1") << "a free hammer is on the button";
  auto given = apptest::StoredProfile(s_.DataDir());
  ASSERT_TRUE(given);
  EXPECT_EQ(given->singleBreaker, 1);
  e2e::Keep(s_.Screenshot("booster.png"), "booster7.png");
  const std::size_t before = s_.LogSize();
  ASSERT_TRUE(s_.Tap(*hammer));
  auto second = Step(before, 20);
  ASSERT_TRUE(second) << s_.Log().substr(before);
  EXPECT_EQ((*second)["step"], "Level 7 Step 2");
  const int ti = (*second)["tap"][0], tj = (*second)["tap"][1];
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  e2e::Keep(s_.Screenshot("booster2.png"), "booster7_step2.png");
  const std::size_t tapped = s_.LogSize();
  ASSERT_TRUE(s_.Tap(grid->X(tj), grid->Y(ti)));
  EXPECT_TRUE(s_.WaitLine(R"(event closed \{"name":"Level 7 Step 2"\})", 20, tapped))
      << s_.Log().substr(tapped);
  // The stock as the game stored it: the free hammer, spent.
  auto stored = apptest::StoredProfile(s_.DataDir());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->singleBreaker, 0);
}

}  // namespace
