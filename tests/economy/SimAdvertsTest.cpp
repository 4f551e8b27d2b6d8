/*
 * Runs the whole game from a JSON script of actions and judges it by the events it prints. The
 * script decides how the next video ends, so one run can try a skipped video and then a finished
 * one. The tests that play the game use a temporary data directory and cleared preferences, so
 * balances and counters start fresh, and they reset the device clock afterwards.
 */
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

// Returns the printed events in order, one JSON object per output line; a line that is not JSON
// makes the parse throw. A script that does not parse is reported with EXPECT, since ASSERT cannot
// be used in a function that returns a value, and the run then goes on with no actions.
std::vector<json> RunScript(const std::string& script, GameRunResult& result,
                            const std::string& config = "") {
  std::string error;
  auto actions = ParseGameActions(script, error);
  EXPECT_TRUE(actions) << error;
  GameRunOptions o;
  o.configJson = config;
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
  // Comes before the first ASSERT, which would leave the test at once and let the changed clock
  // reach later tests.
  engine::DeviceClock::Reset();
  ASSERT_EQ(result.exitStatus, 0) << result.error;
  std::vector<std::string> video;
  std::vector<std::string> rewards;
  for (const json& e : events) {
    // The event type is tested first because the other fields belong to adverts, and reading a
    // missing key from a const json object is undefined. Load events are left out so that only the
    // course of the two viewings is compared.
    if (e["ev"] == "ad" && e["kind"] == "video" && e["network"] == "house" && e["event"] != "load")
      video.push_back(e["event"]);
    if (e["ev"] == "analytics" && e["name"] == "ad") rewards.push_back(e["detail"]);
  }
  EXPECT_EQ(video, (std::vector<std::string>{"show", "skip", "close", "show", "reward", "close"}));
  EXPECT_EQ(rewards,
            (std::vector<std::string>{"WATCHADSFREECOIN_MAINVIDEO:CurLevel_0:CurCoin_20:AddAmount_20"}));
  // Equals a single AddAmount_20, so the skipped video paid nothing.
  EXPECT_EQ(events.back()["coins"], 20);
}

// A lost level continued by watching a video: five moves and no coins taken; a skipped video
// first leaves the popup as it was. The banner shows with the popup, and the exit asks for the
// loss's full-screen advert.
TEST(SimAdverts, TheLosePopupsVideoGivesFiveMovesForNothing) {
  testsupport::TempDir dir;
  engine::DataDirectory::SetOverride(dir.Path());
  engine::Preferences::DeleteAll();
  GameRunResult result;
  // The j delimiter is needed because names such as "LosePopup(Clone)" contain a parenthesis
  // followed by a quote, which would end a plain raw string. The first autoplay leads to the loss
  // and the second plays out the moves that the video gave.
  const auto events = RunScript(
      R"j([{"until": "1.HomeScene"}, {"button": "StartButton"}, {"until": "2.MapScene_World1"}, {"level": 37}, {"button": "LevelPopup(Clone)/PlayButton"},
      {"until": "3.PlayScene"}, {"autoplay": "random"}, {"wait": 1},
      {"read": "LosePopup(Clone)/VideoButton"}, {"read": "LosePopup(Clone)/ReplayPos1"},
      {"read": "HouseAdsCanvas/HouseBanner(Clone)"}, {"ad": "skip"}, {"button": "LosePopup(Clone)/VideoButton"}, {"wait": 6}, {"read": "LosePopup(Clone)"},
      {"ad": "finish"}, {"button": "LosePopup(Clone)/VideoButton"}, {"wait": 3},
      {"autoplay": "random"}, {"wait": 1}, {"button": "LosePopup(Clone)/Close"}, {"until": "2.MapScene_World1"}])j",
      result, R"({"levelActive": 37, "coins": 10})");
  engine::DeviceClock::Reset();
  ASSERT_EQ(result.exitStatus, 0) << result.error;
  std::vector<json> reads, designs;
  std::vector<int> movesAfterReward;
  bool rewarded = false, loseInterstitial = false;
  for (const json& e : events) {
    if (e["ev"] == "read") reads.push_back(e);
    if (e["ev"] == "analytics" && e["name"] == "design") designs.push_back(e["event"]);
    // Set before the moves check, so that only counts reported from the reward onwards are
    // collected; the first of them must be the fresh 5.
    if (e["ev"] == "ad" && e["kind"] == "video" && e["event"] == "reward") rewarded = true;
    if (rewarded && e["ev"] == "moves") movesAfterReward.push_back(e["left"]);
    if (e["ev"] == "ad" && e["kind"] == "interstitial" && e["event"] == "show") loseInterstitial = true;
  }
  // The reads arrive in script order: video button, replay button, banner, then the popup after
  // the skipped video.
  ASSERT_EQ(reads.size(), 4u);
  EXPECT_TRUE(reads[0]["shown"]) << "a video is ready: its button shows";
  EXPECT_FALSE(reads[1]["shown"]) << "and the lone replay button gives way";
  EXPECT_TRUE(reads[2]["shown"]) << "the banner shows with the popup";
  EXPECT_TRUE(reads[3]["shown"]) << "a skipped video leaves the popup open";
  ASSERT_FALSE(movesAfterReward.empty());
  EXPECT_EQ(movesAfterReward.front(), 5);
  EXPECT_EQ(designs, (std::vector<json>{"REVIVE_BYWATCHVIDEO:Level_37:CurCoin_10:CountTime_1"}));
  // After one continue the event says CountTime_1 while the stored number is already 2, one ahead.
  EXPECT_EQ(engine::Preferences::GetInt("REVIVE_LEVEL_37"), 2);
  EXPECT_EQ(events.back()["coins"], 10) << "the video costs no coins";
  EXPECT_TRUE(loseInterstitial);
}

// The message names the action by its index, and a value that is not a string is refused as well.
TEST(SimAdverts, AnUnknownOutcomeIsRefused) {
  std::string error;
  EXPECT_FALSE(ParseGameActions(R"([{"ad": "watch"}])", error));
  EXPECT_EQ(error, R"(actions[0]: "ad" takes "finish", "skip" or "fail")");
  EXPECT_FALSE(ParseGameActions(R"([{"ad": 1}])", error));
}

}  // namespace
