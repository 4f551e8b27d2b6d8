#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "tests/app/AppTestSupport.h"

// The tutorial as a new player meets it, through `tellimoor-sim run`: from the splash to a level
// picked on the map, pressing the tutorial's buttons and making the moves its hand shows.
namespace {

namespace fs = std::filesystem;
using apptest::Events;
using apptest::Only;
using apptest::Sim;
using apptest::SimRun;
using nlohmann::json;

std::vector<std::string> Names(const std::vector<json>& events, const char* kind, const char* key) {
  std::vector<std::string> out;
  for (const json& e : Only(events, kind)) out.push_back(e.value(key, ""));
  return out;
}

// The tutorial's own steps among the closed events (popups close there too).
std::vector<std::string> ClosedSteps(const std::vector<json>& events) {
  std::vector<std::string> out;
  for (const std::string& n : Names(events, "closed", "name"))
    if (n.rfind("Level ", 0) == 0) out.push_back(n);
  return out;
}

// Plays `level` from the map of a player whose unlocked level is `active`: the actions after the
// play scene has come.
SimRun PlayLevel(const testsupport::TempDir& dir, int level, int active, const json& actions,
                 json config = json::object(), std::vector<std::string> before = {},
                 const std::vector<std::string>& after = {}) {
  json script = json::array({{{"until", "1.HomeScene"}},
                             {{"button", "StartButton"}},
                             {{"until", "2.MapScene_World1"}},
                             {{"level", level}}});
  script.push_back({{"button", "LevelPopup(Clone)/PlayButton"}});
  script.push_back({{"until", "3.PlayScene"}});
  for (const json& a : actions) script.push_back(a);
  config["levelActive"] = active;
  const fs::path file = dir.Write("actions.json", script.dump());
  const fs::path conf = dir.Write("config.json", config.dump());
  std::vector<std::string> args = std::move(before);
  for (const char* a : {"run", "--actions"}) args.push_back(a);
  args.insert(args.end(), {file.string(), "--config", conf.string(), "--data-dir", (dir / "data").string()});
  args.insert(args.end(), after.begin(), after.end());
  return Sim(dir, args);
}

std::string Tail(const SimRun& run) {
  return run.err + "\n" + run.out.substr(run.out.size() > 1500 ? run.out.size() - 1500 : 0);
}

json Swap(int i, int j, const char* direction) {
  return {{"swap", {i, j, direction}}};
}
json Wait(double s) {
  return {{"wait", s}};
}
json Press(const std::string& button) {
  return {{"button", button}};
}

// A guided swap: the cell the hand starts on, the way it slides, and a swap of the same cell the
// other way, which the step refuses.
struct GuidedSwap {
  int i, j;
  const char* direction;
  const char* wrong;
};
int Di(const char* d) {
  return std::string(d) == "TOP" ? -1 : std::string(d) == "BOTTOM" ? 1 : 0;
}
int Dj(const char* d) {
  return std::string(d) == "LEFT" ? -1 : std::string(d) == "RIGHT" ? 1 : 0;
}

struct GuidedLevel {
  int level;
  bool intro;  // a first panel read before the guided swaps (NEXT)
  std::vector<GuidedSwap> swaps;
  std::vector<std::string> steps;  // every step shown, in order
};

// Levels 1 to 5: each step's hand shows the one swap the step takes; a wrong one is refused and a
// guided one is made; the last panel's GOT IT ends the tutorial, after which any swap is taken.
TEST(SimTutorial, GuidedLevelsShowTheirStepsInOrderAndTakeOnlyTheShownSwap) {
  const std::vector<GuidedLevel> levels = {
      {1, true, {{1, 5, "TOP", "LEFT"}}, {"Level 1 Step 1", "Level 1 Step 2", "Level 1 Step 3"}},
      {2,
       false,
       {{3, 4, "TOP", "BOTTOM"}, {4, 6, "TOP", "LEFT"}},
       {"Level 2 Step 1", "Level 2 Step 2", "Level 2 Step 3"}},
      {3,
       false,
       {{1, 6, "BOTTOM", "LEFT"},
        {4, 6, "BOTTOM", "RIGHT"},
        {3, 2, "TOP", "LEFT"},
        {3, 2, "BOTTOM", "RIGHT"}},
       {"Level 3 Step 1", "Level 3 Step 2", "Level 3 Step 3", "Level 3 Step 4", "Level 3 Step 5"}},
      {4,
       false,
       {{4, 4, "RIGHT", "TOP"}, {6, 5, "LEFT", "BOTTOM"}},
       {"Level 4 Step 1", "Level 4 Step 2", "Level 4 Step 3"}},
      {5, false, {{5, 3, "LEFT", "TOP"}}, {"Level 5 Step 1", "Level 5 Step 2"}},
  };
  for (const GuidedLevel& g : levels) {
    SCOPED_TRACE("level " + std::to_string(g.level));
    json actions = json::array({Wait(4)});
    if (g.intro) actions.push_back(Press("Level 1 Step 1/Panel/Next"));
    for (const GuidedSwap& s : g.swaps) {
      actions.push_back(Swap(s.i, s.j, s.wrong));
      actions.push_back(Swap(s.i, s.j, s.direction));
      actions.push_back(Wait(8));
    }
    actions.push_back(Press(g.steps.back() + "/Next"));
    actions.push_back(Swap(0, 0, "RIGHT"));
    testsupport::TempDir dir;
    const SimRun run = PlayLevel(dir, g.level, g.level, actions);
    ASSERT_EQ(run.status, 0) << Tail(run);
    const auto events = Events(run.out);
    EXPECT_EQ(Names(events, "help", "step"), g.steps);
    EXPECT_EQ(ClosedSteps(events), g.steps) << "each step ends, and before the next shows";
    // The guided swaps are the hands' moves, made as shown; the wrong ones never started.
    const auto swaps = Only(events, "swap");
    ASSERT_EQ(swaps.size(), g.swaps.size() + 1) << Tail(run);
    std::vector<json> hands;
    for (const json& h : Only(events, "help"))
      if (h.contains("hand")) hands.push_back(h["hand"]);
    ASSERT_EQ(hands.size(), g.swaps.size());
    for (std::size_t k = 0; k < g.swaps.size(); ++k) {
      const GuidedSwap& s = g.swaps[k];
      EXPECT_TRUE(swaps[k]["valid"].get<bool>()) << "swap " << k;
      EXPECT_EQ(swaps[k]["from"], json({s.i, s.j}));
      EXPECT_EQ(hands[k], json({{s.i, s.j}, {s.i + Di(s.direction), s.j + Dj(s.direction)}})) << "step " << k;
    }
    // Once the tutorial is over the board takes any swap again.
    EXPECT_EQ(swaps.back()["from"], json({0, 0}));
  }
}

// A swap that makes no line and goes back ends the tutorial of level 2 at once, its panel with it.
TEST(SimTutorial, AWrongSwapThatGoesBackEndsTheTutorialOfLevelTwo) {
  testsupport::TempDir dir;
  const SimRun run = PlayLevel(dir, 2, 2,
                               json::array({Wait(4), Swap(3, 4, "TOP"), Wait(8), Swap(4, 6, "TOP"), Wait(8),
                                            // The top corner is far from both lines: this makes none.
                                            Swap(0, 0, "RIGHT"), Wait(2)}));
  ASSERT_EQ(run.status, 0) << Tail(run);
  const auto events = Events(run.out);
  const auto swaps = Only(events, "swap");
  ASSERT_EQ(swaps.size(), 3u);
  ASSERT_FALSE(swaps[2]["valid"].get<bool>()) << "the corner swap was meant to make no line";
  EXPECT_EQ(ClosedSteps(events),
            (std::vector<std::string>{"Level 2 Step 1", "Level 2 Step 2", "Level 2 Step 3"}));
  EXPECT_GT(Only(events, "closed").back()["t"].get<double>(), swaps[2]["t"].get<double>());
}

// A level already passed is replayed without its tutorial, and the board takes any swap.
TEST(SimTutorial, AReplayAfterWinningHasNoTutorial) {
  for (int level : {1, 2, 7}) {
    SCOPED_TRACE("level " + std::to_string(level));
    testsupport::TempDir dir;
    const SimRun run = PlayLevel(dir, level, level + 1, json::array({Swap(0, 0, "RIGHT")}));
    ASSERT_EQ(run.status, 0) << Tail(run);
    const auto events = Events(run.out);
    EXPECT_TRUE(Only(events, "help").empty());
    EXPECT_EQ(Only(events, "swap").size(), 1u);
    if (level == 7) {
      EXPECT_EQ(events.back()["boosters"]["SINGLE_BREAKER"], 0) << "no free hammer on a replay";
    }
  }
}

// Level 6 points at the hint button: pressing it ends the tutorial and shows a move; a swap
// instead ends it too.
TEST(SimTutorial, TheHintButtonsGuideEndsWithThePressOrAMove) {
  struct Case {
    const char* what;
    json action;
  };
  const Case cases[] = {{"the hint button", Press("CanvasUITop/HintButton")},
                        {"a swap", Swap(5, 3, "BOTTOM")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    const SimRun run = PlayLevel(dir, 6, 6, json::array({Wait(4), c.action, Wait(3)}));
    ASSERT_EQ(run.status, 0) << Tail(run);
    const auto events = Events(run.out);
    const auto help = Only(events, "help");
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0]["step"], "Level 6 Step 1");
    EXPECT_EQ(help[0]["button"], "CanvasUITop/HintButton");
    EXPECT_EQ(ClosedSteps(events), std::vector<std::string>{"Level 6 Step 1"});
    if (std::string(c.what) == "the hint button") {
      EXPECT_FALSE(Only(events, "hint").empty()) << "a move is shown";
    }
  }
}

// Each in-play booster's tutorial: the first panel points at the booster (a first one is given),
// pressing it arms it and the second step shows where to use it; using it there ends the
// tutorial with the booster spent.
TEST(SimTutorial, EveryBoosterTutorialGivesItsBoosterAndHasItUsed) {
  struct Case {
    int level;
    const char* booster;
    const char* button;
    int columns;
    std::vector<std::pair<int, int>> taps;
  };
  const Case cases[] = {
      {7, "SINGLE_BREAKER", "Single Booster", 9, {{3, 3}}},
      {12, "ROW_BREAKER", "Row Booster", 9, {{6, 4}}},
      {15, "COLUMN_BREAKER", "Column Booster", 7, {{0, 1}}},
      {18, "RAINBOW_BREAKER", "Rainbow Booster", 9, {{4, 4}}},
      {25, "OVEN_BREAKER", "Oven Booster", 9, {{0, 3}, {7, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.booster);
    json actions = json::array({Wait(4), {{"booster", c.booster}}, Wait(1)});
    for (auto [i, j] : c.taps) actions.push_back({{"tap", {i, j}}});
    actions.push_back(Wait(4));
    testsupport::TempDir dir;
    const SimRun run = PlayLevel(dir, c.level, c.level, actions);
    ASSERT_EQ(run.status, 0) << Tail(run);
    const auto events = Events(run.out);
    const std::string first = "Level " + std::to_string(c.level) + " Step 1";
    const std::string second = "Level " + std::to_string(c.level) + " Step 2";
    const auto help = Only(events, "help");
    ASSERT_EQ(help.size(), 2u) << Tail(run);
    EXPECT_EQ(help[0]["step"], first);
    EXPECT_EQ(help[0]["button"], std::string("CanvasUITop/Booster/") + c.button);
    EXPECT_EQ(help[1]["step"], second);
    // The second step lights up where the booster goes; the taps are on those cells.
    const json cells = help[1]["cells"];
    for (auto [i, j] : c.taps)
      EXPECT_NE(std::find(cells.begin(), cells.end(), i * c.columns + j), cells.end()) << i << "," << j;
    EXPECT_TRUE(help[1].contains("tap") || help[1].contains("hand"));
    EXPECT_EQ(ClosedSteps(events), (std::vector<std::string>{first, second}));
    EXPECT_EQ(events.back()["boosters"][c.booster], 0) << "given, then used";
  }
}

TEST(SimTutorial, TheGivenBoosterIsAGiftOnlyWhenThePlayerHasNone) {
  struct Case {
    int stock;
    int after;
  };
  for (const Case c : {Case{0, 1}, Case{3, 3}}) {
    SCOPED_TRACE("stock " + std::to_string(c.stock));
    testsupport::TempDir dir;
    const SimRun run =
        PlayLevel(dir, 7, 7, json::array({Wait(4)}), {{"boosters", {{"SINGLE_BREAKER", c.stock}}}});
    ASSERT_EQ(run.status, 0) << Tail(run);
    const auto events = Events(run.out);
    EXPECT_EQ(Names(events, "help", "step"), std::vector<std::string>{"Level 7 Step 1"});
    EXPECT_EQ(events.back()["boosters"]["SINGLE_BREAKER"], c.after);
  }
}

// The map explains the pre-level boosters beside the level popup of levels 10, 20 and 23, the
// first time only; GOT IT, closing the popup or pressing a pre-level booster puts the explanation
// away.
TEST(SimTutorial, TheMapExplainsThePreLevelBoostersBeforeTheirLevels) {
  struct Case {
    int level, active;
    const char* press;  // after the explanation, or null
    bool shown;
  };
  const Case cases[] = {
      {10, 10, "Level 10 Begin Step 1/Next", true},
      {20, 20, "Level 20 Begin Step 1/Next", true},
      {23, 23, "LevelPopup(Clone)/Close", true},
      {10, 10, "LevelPopup(Clone)/Boosters/Booster1", true},
      {10, 11, nullptr, false},
      {11, 11, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", active " + std::to_string(c.active));
    json script = json::array({{{"until", "1.HomeScene"}},
                               {{"button", "StartButton"}},
                               {{"until", "2.MapScene_World1"}},
                               {{"level", c.level}},
                               Wait(1)});
    if (c.press) script.push_back(Press(c.press));
    script.push_back(Wait(1));
    testsupport::TempDir dir;
    const fs::path file = dir.Write("actions.json", script.dump());
    const fs::path conf = dir.Write("config.json", json({{"levelActive", c.active}}).dump());
    const SimRun run = Sim(dir, {"run", "--actions", file.string(), "--config", conf.string(), "--data-dir",
                                 (dir / "data").string()});
    ASSERT_EQ(run.status, 0) << Tail(run);
    const auto events = Events(run.out);
    const auto help = Only(events, "help");
    if (!c.shown) {
      EXPECT_TRUE(help.empty());
      continue;
    }
    const std::string name = "Level " + std::to_string(c.level) + " Begin Step 1";
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0]["step"], name);
    // Half a second after the level popup opened.
    const auto popups = Only(events, "popup");
    const auto levelPopup =
        std::find_if(popups.begin(), popups.end(), [](const json& e) { return e["name"] == "LevelPopup"; });
    ASSERT_NE(levelPopup, popups.end());
    EXPECT_NEAR(help[0]["t"].get<double>() - (*levelPopup)["t"].get<double>(), 0.5, 0.05);
    EXPECT_EQ(ClosedSteps(events), std::vector<std::string>{name});
  }
}

// A tutorial panel whose resource is missing shows nothing, ends the tutorial there and leaves the
// board free: the swap the missing step would have restricted is taken like any other.
TEST(SimTutorial, AMissingPanelShowsNothingAndLeavesTheLevelPlayable) {
  struct Case {
    const char* missing;
    std::vector<std::string> shown;
    json actions;
  };
  const Case cases[] = {
      {"Level2Step1", {}, json::array({Wait(4), Swap(0, 0, "RIGHT")})},
      {"Level2Step2",
       {"Level 2 Step 1"},
       json::array({Wait(4), Swap(3, 4, "TOP"), Wait(8), Swap(0, 0, "RIGHT")})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    testsupport::TempDir dir;
    // The game's resources, all but the one panel.
    const fs::path real = engine::Resources::Root(), copy = dir / "resources";
    const fs::path help = fs::path("Prefabs") / "PlayScene" / "Help";
    fs::path at;
    for (const fs::path& part : help) {
      fs::create_directories(copy / at);
      for (const auto& e : fs::directory_iterator(real / at))
        if (e.path().filename() != part) fs::create_symlink(e.path(), copy / at / e.path().filename());
      at /= part;
    }
    fs::create_directories(copy / help);
    for (const auto& e : fs::directory_iterator(real / help))
      if (e.path().stem() != c.missing) fs::create_symlink(e.path(), copy / help / e.path().filename());
    const SimRun run = PlayLevel(dir, 2, 2, c.actions, json::object(), {"--resources", copy.string()},
                                 {"--log", (dir / "log.txt").string()});
    ASSERT_EQ(run.status, 0) << Tail(run);
    const auto events = Events(run.out);
    EXPECT_EQ(Names(events, "help", "step"), c.shown);
    EXPECT_EQ(ClosedSteps(events), c.shown);
    const auto swaps = Only(events, "swap");
    ASSERT_FALSE(swaps.empty());
    EXPECT_EQ(swaps.back()["from"], json({0, 0})) << "the board is not locked to the missing step's swap";
    const std::string log = testsupport::ReadAll(dir / "log.txt");
    EXPECT_NE(log.find(std::string("Prefabs/PlayScene/Help/") + c.missing), std::string::npos)
        << "the developer log names the missing panel: " << log;
  }
}

}  // namespace
