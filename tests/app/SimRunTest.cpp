#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/app/AppTestSupport.h"

// The whole game as `tellimoor-sim run` plays it: from the splash scene, pressing buttons through
// the pointer as a player would.
namespace {

namespace fs = std::filesystem;
using apptest::Events;
using apptest::Only;
using apptest::Sim;
using apptest::SimRun;
using nlohmann::json;

SimRun RunScript(const testsupport::TempDir& dir, const char* actions, std::vector<std::string> extra = {}) {
  const fs::path file = dir.Write("actions.json", actions);
  std::vector<std::string> args{"run", "--actions", file.string(), "--data-dir", (dir / "data").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  return Sim(dir, args);
}

// The buttons listed right after an event of `kind` named `name`.
json ButtonsAfter(const std::vector<json>& events, const char* kind, const char* name) {
  for (std::size_t k = 0; k + 1 < events.size(); ++k)
    if (events[k].value("ev", "") == kind && events[k].value("name", "") == name)
      for (std::size_t n = k + 1; n < events.size(); ++n)
        if (events[n].value("ev", "") == "buttons") return events[n]["paths"];
  return json::array();
}

bool Holds(const json& paths, const char* path) {
  return std::find(paths.begin(), paths.end(), path) != paths.end();
}

// A new player's first minute: splash, home, the map, level 1's popup, the level itself and the
// first move its tutorial shows.
TEST(SimRun, FromTheSplashToTheFirstMoveOfLevelOne) {
  testsupport::TempDir dir;
  const SimRun run = RunScript(dir, R"([{"until": "1.HomeScene"}, {"button": "StartButton"},
      {"until": "2.MapScene_World1"}, {"level": 1}, {"button": "LevelPopup(Clone)/PlayButton"},
      {"until": "3.PlayScene"}, {"wait": 4}, {"button": "Level 1 Step 1/Panel/Next"}, {"swap": [1, 5, "TOP"]}])");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto events = Events(run.out);
  std::vector<std::string> shown;
  for (const json& e : Only(events, "scene")) shown.push_back(e["name"]);
  EXPECT_EQ(shown,
            (std::vector<std::string>{"0.SplashScene", "1.HomeScene", "2.MapScene_World1", "3.PlayScene"}));
  // The splash hands over after its two fades of about four seconds.
  EXPECT_NEAR(Only(events, "transition").front()["t"].get<double>(), 4.0, 0.1);
  EXPECT_TRUE(Holds(ButtonsAfter(events, "scene", "1.HomeScene"), "HomeCanvas/StartButton"));
  const json map = ButtonsAfter(events, "scene", "2.MapScene_World1");
  EXPECT_TRUE(Holds(map, "MapScene/ScrollView/Content/levels/Level1")) << map.dump();
  const json popup = ButtonsAfter(events, "popup", "LevelPopup");
  EXPECT_TRUE(Holds(popup, "CanvasUIPopup/LevelPopup(Clone)/PlayButton")) << popup.dump();
  EXPECT_FALSE(Holds(popup, "MapScene/ScrollView/Content/levels/Level1")) << "the popup covers the map";
  EXPECT_FALSE(Only(events, "swap").empty()) << "the board took the move";
  const json final = events.back();
  ASSERT_EQ(final.value("ev", ""), "final");
  EXPECT_EQ(final["scene"], "3.PlayScene");
  EXPECT_EQ(final["levelActive"], 1);
  EXPECT_EQ(final["boosters"].size(), 8u);
}

TEST(SimRun, AButtonThatIsNotThereOrNotPressableIsAnError) {
  struct Case {
    const char* what;
    const char* actions;
    const char* says;
  };
  const Case cases[] = {
      {"absent", R"([{"until": "1.HomeScene"}, {"button": "NoSuchButton"}])", "no button NoSuchButton"},
      // The fade covers the screen: nothing under it takes a finger (the button acts a moment
      // after it is released).
      {"under the fade",
       R"([{"until": "1.HomeScene"}, {"button": "StartButton"}, {"wait": 0.3}, {"button": "StartButton"}])",
       "StartButton is not active or cannot be pressed now"},
      {"a board action off the board", R"([{"until": "1.HomeScene"}, {"swap": [0, 0, "LEFT"]}])",
       "no level is being played"},
      {"a bad action", R"([{"level": 0}])", "\"level\" takes a level number from 1 to 3000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    const SimRun run = RunScript(dir, c.actions);
    EXPECT_EQ(run.status, 2) << run.err << run.out.substr(run.out.size() > 600 ? run.out.size() - 600 : 0);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

}  // namespace
