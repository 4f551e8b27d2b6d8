#include <gtest/gtest.h>

#include <sstream>

#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/Preferences.h"
#include "sim/GameRunner.h"
#include "tests/economy/EconomyFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using nlohmann::json;

std::vector<json> RunScript(const std::string& script, GameRunResult& result) {
  std::string error;
  auto actions = ParseGameActions(script, error);
  EXPECT_TRUE(actions) << error;
  GameRunOptions o;
  o.actions = actions ? *actions : std::vector<GameAction>{};
  o.serverUrl = kNoGameServer;
  DeviceWithNetwork network;
  std::ostringstream out;
  result = RunGame(o, out);
  std::vector<json> events;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) events.push_back(json::parse(line));
  return events;
}

// The runner scripts the advert outcome and reports the adverts and the analytics of a run.
TEST(SimAdverts, AScriptedVideoOnTheFreeCoinsPopupPaysAndIsReported) {
  testsupport::TempDir dir;
  engine::DataDirectory::SetOverride(dir.Path());
  engine::Preferences::DeleteAll();
  GameRunResult result;
  const auto events =
      RunScript(R"([{"until": "1.HomeScene"}, {"button": "StartButton"}, {"until": "2.MapScene_World1"},
      {"wait": 2}, {"button": "HUD/BtnFreeCoins"}, {"wait": 1}, {"ad": "skip"}, {"button": "MainVideo/Button"},
      {"wait": 6}, {"ad": "finish"}, {"button": "MainVideo/Button"}, {"wait": 1}])",
                result);
  engine::DeviceClock::Reset();
  ASSERT_EQ(result.exitStatus, 0) << result.error;
  std::vector<std::string> video;
  std::vector<std::string> rewards;
  for (const json& e : events) {
    if (e["ev"] == "ad" && e["kind"] == "video" && e["network"] == "house" && e["event"] != "load")
      video.push_back(e["event"]);
    if (e["ev"] == "analytics" && e["name"] == "ad") rewards.push_back(e["detail"]);
  }
  EXPECT_EQ(video, (std::vector<std::string>{"show", "skip", "close", "show", "reward", "close"}));
  EXPECT_EQ(rewards,
            (std::vector<std::string>{"WATCHADSFREECOIN_MAINVIDEO:CurLevel_0:CurCoin_20:AddAmount_20"}));
  EXPECT_EQ(events.back()["coins"], 20);
}

TEST(SimAdverts, AnUnknownOutcomeIsRefused) {
  std::string error;
  EXPECT_FALSE(ParseGameActions(R"([{"ad": "watch"}])", error));
  EXPECT_EQ(error, R"(actions[0]: "ad" takes "finish", "skip" or "fail")");
  EXPECT_FALSE(ParseGameActions(R"([{"ad": 1}])", error));
}

}  // namespace
