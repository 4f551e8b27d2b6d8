/*
 * Follows analytics from the texts of its events, through the lines of a local file, to their
 * delivery to a collecting server. One test plays a first run through the game's own screens and
 * compares the whole file with the expected lines. Others work on an AnalyticsLog directly in a
 * temporary directory, to see it rotate and set a damaged file aside. The last fixture starts a
 * real server on the loopback address. Delivery there goes on in the background, so after each
 * Deliver the client has to be polled until the log is no longer delivering.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "board/Board.h"
#include "board/HelpSwap.h"
#include "board/LevelLoader.h"
#include "config/ConfigGameManager.h"
#include "economy/ads/Analytics.h"
#include "economy/ads/AnalyticsLog.h"
#include "engine/platform/HttpClient.h"
#include "engine/render/ScreenRect.h"
#include "scenes/MapScene.h"
#include "server/ServerSettings.h"
#include "server/TellimoorServer.h"
#include "sim/BoardActions.h"
#include "sim/LegalSwaps.h"
#include "tests/economy/EconomyFixture.h"
#include "tests/server/LoopbackSettings.h"
#include "ui/HelpButton.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty list. A line that is not JSON makes the parser
// throw, which fails the test that asked for it.
std::vector<json> ReadLines(const fs::path& file) {
  std::vector<json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(json::parse(line));
  return out;
}

struct AnalyticsRun : EconomyWorld {
  // Presses and releases at the centre of the object's box, with a frame between so that the game
  // sees the two separately. A failed ASSERT here returns from this helper only; the calling test
  // goes on.
  void TapObject(engine::GameObject* o) {
    ASSERT_NE(o, nullptr);
    const auto box = engine::ScreenRect(*o);
    ASSERT_TRUE(box);
    rt.PointerDown(box->Centre());
    rt.Frame();
    rt.PointerUp(box->Centre());
    rt.RunFor(0.2);
  }
  // Looks through the events gathered so far, so a scene that was already entered satisfies it at
  // once.
  bool RunUntilScene(const std::string& name) {
    return rt.RunUntil([&] { return Count("scene", "name", name) > 0; }, 60);
  }
};

// A new player's first run, from the splash to the end of level 1 played with moves the board
// accepts, and the exact lines the file then holds.
TEST_F(AnalyticsRun, AFirstRunWritesTheCatalogueTextsInOrder) {
  Open("0.SplashScene");
  ASSERT_TRUE(RunUntilScene("1.HomeScene"));
  rt.RunFor(0.5);
  Tap("HomeCanvas/StartButton");
  ASSERT_TRUE(RunUntilScene("2.MapScene_World1"));
  rt.RunFor(0.5);
  TapObject(MapScene::instance->LevelButton(1));
  ASSERT_TRUE(rt.RunUntil([&] { return Count("popup", "name", "LevelPopup") > 0; }, 10));
  rt.RunFor(0.6);
  Tap("CanvasUIPopup/LevelPopup(Clone)/PlayButton");
  ASSERT_TRUE(RunUntilScene("3.PlayScene"));
  Board* board = nullptr;
  bool ended = false;
  // The limit counts passes, and a guide's panel uses one up just as a swap does.
  for (int move = 0; move < 200 && !ended; ++move) {
    ASSERT_TRUE(rt.RunUntil(
        [&] {
          // The board is looked up anew on each check, because there is none until the play scene
          // has built it.
          board = w.FindComponent<Board>();
          return board && (BoardLevelEnded(*board) || BoardReady(*board));
        },
        120));
    if (BoardLevelEnded(*board)) break;
    // A guide's panel waits for its button, as a player reads it and presses it.
    if (engine::GameObject* next = PressableNextButton(w)) {
      TapObject(next);
      rt.RunFor(0.5);
      continue;
    }
    auto swaps = LegalSwaps(*board);
    // Level 1 is guided: while a guide shows, the board takes only its swap.
    if (const int step = HelpSwapStep(); step > 0) {
      // The guide names cells by one running number, row times columns plus column: with 9
      // columns, cell (7,2) is 65. Swaps the guide would refuse are removed, so that the one
      // picked below is accepted.
      const int columns = LevelLoader::instance ? LevelLoader::instance->column : 0;
      std::erase_if(swaps, [&](const ScenarioAction& s) {
        return !HelpSwapAllowed(board->LevelName, step, s.i * columns + s.j, s.direction);
      });
    }
    ASSERT_FALSE(swaps.empty());
    // The first legal swap is taken with no plan to win, which is why the expected lines below
    // cover a win as well as a loss.
    ASSERT_TRUE(ApplyBoardAction(rt, *board, swaps.front()));
    rt.RunFor(0.1);
    ended = BoardLevelEnded(*board);
  }
  ASSERT_TRUE(rt.RunUntil([&] { return BoardLevelEnded(*board); }, 120));
  // The result goes out as its popup opens.
  ASSERT_TRUE(rt.RunUntil(
      [&] { return Count("popup", "name", "WinPopup") + Count("popup", "name", "LosePopup") > 0; }, 60));
  rt.RunFor(1);
  // Won means that none of the four targets has anything left; a count below zero also counts as
  // met.
  const bool won = board->target1Left <= 0 && board->target2Left <= 0 && board->target3Left <= 0 &&
                   board->target4Left <= 0;
  const std::string model = engine::DeviceInfo::DeviceModel();

  // The comparison is exact in number and order, so an analytics call added anywhere on this path
  // needs its line here. Neither the splash nor the play scene sets the current screen property.
  std::vector<json> expected = {
      {{"service", "app"}, {"name", "collection_enabled"}, {"enabled", true}},
      {{"service", "events"}, {"name", "custom_user_id"}, {"id", "UserID:0"}},
      {{"service", "events"}, {"name", "initialize"}},
      {{"service", "app"},
       {"name", "user_property"},
       {"property", "Player_Current_Screen"},
       {"value", "AND_1.HomeScene"}},
      {{"service", "app"},
       {"name", "user_property"},
       {"property", "Player_Current_Screen"},
       {"value", "AND_2.MapScene_World1"}},
  };
  // The popup's order: the advert controller's event, then the progression.
  const json progression = won ? json{{"service", "events"},
                                      {"name", "progression"},
                                      {"status", "complete"},
                                      {"progression01", "WIN_LEVEL_1"},
                                      {"progression02", "OPEN_GAME_COUNT_1"},
                                      {"score", board->score}}
                               : json{{"service", "events"},
                                      {"name", "progression"},
                                      {"status", "fail"},
                                      {"progression01", "LOSE_LEVEL_1"},
                                      {"progression02", board->GetString_TargetLeft()},
                                      {"progression03", "OPEN_GAME_COUNT_1"}};
  expected.push_back({{"service", "app"},
                      {"name", "event"},
                      {"event", won ? "AND_LevelComplete_WIN" : "AND_LevelComplete_LOSE"},
                      {"parameters",
                       {{"Version", "1.1.01-1"},
                        {"Complete_Level", won ? "Win_level_1" : "Lose_level_1"},
                        {"Devices_Model", model}}}});
  expected.push_back(progression);
  std::vector<json> lines = ReadLines(dir / "analytics.jsonl");
  const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  for (json& line : lines) {
    ASSERT_TRUE(line.contains("time")) << line.dump();
    EXPECT_TRUE(std::regex_match(line["time"].get<std::string>(), iso)) << line.dump();
    // The time differs from run to run, so only its form is checked (UTC, with milliseconds) and
    // it is removed before the lines are compared.
    line.erase("time");
  }
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(lines[k], expected[k]) << "line " << k + 1;
  EXPECT_EQ(engine::Preferences::GetInt("OPEN_GAME_COUNT"), 1);
  EXPECT_EQ(Count("analytics"), static_cast<int>(expected.size())) << "each line is also a game event";
}

TEST(AnalyticsTexts, OpenGameCountAndReviveCountersRiseAsTheCatalogueSays) {
  testsupport::TempDir dir;
  // The counters are kept in the preferences, so the test moves them to a directory of its own and
  // empties them to start from nothing.
  engine::DataDirectory::SetOverride(dir.Path());
  engine::Preferences::DeleteAll();
  ConfigGameManager config;
  ConfigGameManager::instance = &config;
  EXPECT_EQ(analytics_text::CountOpenGame(), 1);
  EXPECT_EQ(analytics_text::CountOpenGame(), 1) << "once a run";
  config.bIsCheckOpenGameCount = false;  // the next run
  EXPECT_EQ(analytics_text::CountOpenGame(), 2);
  // config is a local object, so the static pointer to it is cleared before it can outlive it.
  ConfigGameManager::instance = nullptr;
  EXPECT_EQ(analytics_text::ReviveByVideo(12, 40), "REVIVE_BYWATCHVIDEO:Level_12:CurCoin_40:CountTime_1");
  EXPECT_EQ(analytics_text::ReviveByVideo(12, 40), "REVIVE_BYWATCHVIDEO:Level_12:CurCoin_40:CountTime_2");
  // Revivals by video and by coins share one counter, so the first one paid with coins is number
  // 3.
  EXPECT_EQ(analytics_text::ReviveByCoins(12, 15), "REVIVE_BY25COIN:Level_12:CurCoin_15:CountTime_3");
  EXPECT_EQ(analytics_text::SkipLevel(3, 1200), "REVIVE_BYSKIP1000:Level_3:CurCoin_1200");
  EXPECT_EQ(analytics_text::BuyItem("OvenBreaker", 5, 300, 3, 90),
            "BUY_ITEM:OvenBreaker:CUR_LEVEL_5:CUR_COIN_300:AMOUNT_3_SUB_90_COIN");
  // The level is added to the play scene's name only; for the map the 4 is ignored.
  EXPECT_EQ(analytics_text::ScreenName("2.MapScene_World1", 4), "AND_2.MapScene_World1");
  EXPECT_EQ(analytics_text::ScreenName("3.PlayScene", 4), "AND_3.PlayScene_Level_4");
}

TEST(AnalyticsFile, ItRotatesAtItsLimitKeepingTheNewestFiles) {
  testsupport::TempDir dir;
  AnalyticsLog::Options o;
  o.file = dir / "analytics.jsonl";
  o.rotateBytes = 300;
  o.keepRotated = 2;
  AnalyticsLog log(o);
  // Each line takes at least 37 bytes, so the thirty come to over 1,100, more than three files of
  // 300 can hold. The oldest lines have to be dropped.
  for (int k = 1; k <= 30; ++k) ASSERT_TRUE(log.Append({{"n", k}, {"pad", std::string(20, 'x')}}));
  EXPECT_LE(fs::file_size(o.file), 300u);
  EXPECT_TRUE(fs::exists(dir / "analytics.1.jsonl"));
  EXPECT_TRUE(fs::exists(dir / "analytics.2.jsonl"));
  EXPECT_FALSE(fs::exists(dir / "analytics.3.jsonl"));
  // The newest lines, in order, across the kept files.
  std::vector<int> order;
  // A higher number means an older file, so this order reads the lines from oldest to newest.
  for (const char* name : {"analytics.2.jsonl", "analytics.1.jsonl", "analytics.jsonl"})
    for (const json& line : ReadLines(dir / name)) order.push_back(line["n"]);
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.back(), 30);
  // Steps of exactly one show that nothing was lost or doubled where one file ends and the next
  // begins; lines may be missing only at the old end.
  for (std::size_t k = 1; k < order.size(); ++k) EXPECT_EQ(order[k], order[k - 1] + 1);
}

// The cases are plain text, a last line cut short, valid JSON that is not an object, and control
// bytes after a good line. A readable first line does not save the file: it is set aside with the
// rest and not carried into the new one.
TEST(AnalyticsFile, ADamagedFileIsSetAsideWholeAndANewOneStarts) {
  for (const char* damage :
       {"not json at all\n", "{\"n\":1}\n{\"n\":2", "[1,2]\n", "{\"n\":1}\n\x01\x02\n"}) {
    SCOPED_TRACE(damage);
    testsupport::TempDir dir;
    const fs::path file = dir.Write("analytics.jsonl", damage);
    AnalyticsLog log({file});
    ASSERT_TRUE(log.Append({{"n", 3}}));
    std::vector<fs::path> aside;
    for (const auto& e : fs::directory_iterator(dir.Path()))
      if (e.path().filename().string().find("damaged") != std::string::npos) aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream in(aside[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damage) << "kept as it was";
    EXPECT_EQ(ReadLines(file), (std::vector<json>{{{"n", 3}}}));
  }
}

struct Collector : ::testing::Test {
  // Declared first and so destroyed last, after the server whose data lies in it.
  testsupport::TempDir dir;
  server::ServerSettings settings;
  std::unique_ptr<server::TellimoorServer> app;
  engine::HttpClient client;
  void SetUp() override {
    settings = testsupport::LoopbackServerSettings(dir / "server");
    settings.publicUrl = "http://127.0.0.1:1";
    app = std::make_unique<server::TellimoorServer>(settings);
    app->Start();
  }
  void TearDown() override {
    app->Stop();
    app->Wait();
  }
  // Uses the port the server is really listening on, which is why the public address in the
  // settings can be a dummy.
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(app->Port()) + "/analytics"; }
  // The answer to a delivery is taken in by Poll, so without this loop it would never finish. 500
  // passes of up to 20 ms give it about ten seconds.
  void Settle(AnalyticsLog& log) {
    for (int k = 0; k < 500 && log.Delivering(); ++k) {
      client.Wait(std::chrono::milliseconds(20));
      client.Poll();
    }
    ASSERT_FALSE(log.Delivering());
  }
};

TEST_F(Collector, BatchesReachTheServerOnceEvenAcrossARestart) {
  const fs::path file = dir / "data" / "analytics.jsonl";
  {
    AnalyticsLog log({file, 1u << 20, 3, 2});
    for (int k = 1; k <= 5; ++k) log.Append({{"service", "events"}, {"name", "design"}, {"n", k}});
    log.SetCollector(Url(), &client);
    // One Deliver need not empty the log, so batches are sent one after another until nothing is
    // left.
    while (log.Undelivered() > 0) {
      log.Deliver();
      Settle(log);
    }
    EXPECT_EQ(app->game().Count("events"), 5);
    // Appended but not delivered before this log is destroyed, so the sixth line remains only on
    // disk for the next one.
    log.Append({{"service", "events"}, {"name", "design"}, {"n", 6}});
  }
  // A new log on the same file stands for a restart. It has to learn from disk that five lines
  // have already gone, or all six would be sent again.
  AnalyticsLog again({file});
  again.SetCollector(Url(), &client);
  again.Deliver();
  Settle(again);
  EXPECT_EQ(app->game().Count("events"), 6) << "the line the last run did not send, and nothing twice";
  again.Deliver();
  EXPECT_FALSE(again.Delivering()) << "nothing left to send";

  // A collector that does not answer keeps the lines for later.
  again.Append({{"n", 7}});
  again.SetCollector("http://127.0.0.1:1/analytics", &client);
  again.Deliver();
  Settle(again);
  // A failed delivery must not mark its lines as sent.
  EXPECT_GT(again.Undelivered(), 0u);
  again.SetCollector(Url(), &client);
  again.Deliver();
  Settle(again);
  EXPECT_EQ(again.Undelivered(), 0u);
  // Seven in all: the failed attempt neither lost the last line nor led to it being counted twice.
  EXPECT_EQ(app->game().Count("events"), 7);
}

}  // namespace
