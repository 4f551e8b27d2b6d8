#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/app/AppTestSupport.h"

// The whole game as `tellimoor-sim run` plays it: from the splash scene, pressing buttons through
// the pointer as a player would.
namespace {

namespace fs = std::filesystem;
using apptest::Sim;
using apptest::SimRun;
using nlohmann::json;

std::vector<json> Events(const std::string& trace) {
  std::vector<json> events;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) events.push_back(json::parse(line, nullptr, false));
  return events;
}

// The events of one kind, in order.
std::vector<json> Only(const std::vector<json>& events, const char* kind) {
  std::vector<json> out;
  for (const json& e : events)
    if (e.is_object() && e.value("ev", "") == kind) out.push_back(e);
  return out;
}

SimRun RunScript(const testsupport::TempDir& dir, const char* actions, std::vector<std::string> extra = {}) {
  const fs::path file = dir.Write("actions.json", actions);
  std::vector<std::string> args{"run", "--actions", file.string(), "--data-dir", (dir / "data").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  return Sim(dir, args);
}

TEST(SimRun, StartsOnTheSplashAndListsWhatCanBePressedOnEachScene) {
  testsupport::TempDir dir;
  const SimRun run =
      RunScript(dir, R"([{"until": "1.HomeScene"}, {"button": "StartButton"}, {"wait": 0.2}])");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto events = Events(run.out);
  const auto scenes = Only(events, "scene");
  ASSERT_GE(scenes.size(), 2u) << run.out;
  EXPECT_EQ(scenes[0]["name"], "0.SplashScene");
  EXPECT_EQ(scenes[1]["name"], "1.HomeScene");
  // The splash hands over after its two fades of about four seconds.
  EXPECT_NEAR(Only(events, "transition").front()["t"].get<double>(), 4.0, 0.1);
  const auto buttons = Only(events, "buttons");
  ASSERT_FALSE(buttons.empty());
  // The home screen's list (the splash's comes before it, the map's after).
  ASSERT_GE(buttons.size(), 2u);
  const json& home = buttons[1]["paths"];
  EXPECT_NE(std::find(home.begin(), home.end(), "HomeCanvas/StartButton"), home.end()) << home.dump();
  EXPECT_EQ(Only(events, "transition").back()["to"], "2.MapScene");
  const json final = events.back();
  ASSERT_EQ(final.value("ev", ""), "final");
  EXPECT_EQ(final["levelActive"], 1);
  EXPECT_EQ(final["coins"], 0);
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
      // The fade covers the screen: nothing under it takes a finger.
      {"under the fade",
       R"([{"until": "1.HomeScene"}, {"button": "StartButton"}, {"button": "StartButton"}])",
       "StartButton is not active or cannot be pressed now"},
      {"a board action off the board", R"([{"until": "1.HomeScene"}, {"swap": [0, 0, "LEFT"]}])",
       "no level is being played"},
      {"a bad action", R"([{"level": 0}])", "\"level\" takes a level number from 1 to 3000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    const SimRun run = RunScript(dir, c.actions);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

}  // namespace
