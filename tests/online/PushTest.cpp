/*
 * Saves level results on a device and checks what goes to the level push endpoint and what comes
 * back into the profile. The first test talks to the real server, the others to a loopback server
 * with fixed replies. The level's synch mark links the two sides: it is 0 while a result waits and
 * 1 once the server has confirmed it. Results are saved with one-based level numbers, while marks
 * and requests use zero-based indices. Settle has to run after a save, before requests or marks
 * are looked at.
 */
#include <gtest/gtest.h>

#include "data/ClientGameController.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "tests/online/LoopbackServers.h"
#include "tests/online/OnlineTestSupport.h"

using testsupport::DecodeForm;
using testsupport::LoopbackHttpServer;
using testsupport::ReceivedRequest;
using testsupport::Reply;

using LevelPush = OnlineTest;

TEST_F(LevelPush, ABetterResultGoesToTheServerAtOnceAndIsMarkedWhenItConfirms) {
  StartServer();
  StartDevice(ServerUrl());
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(Me().bIsCreateOnServer);

  GameData::SaveLevelStatistics(5, 4500, 1);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(CountRequests("/Tellimoor2020/PushLevelComplete.php"), 1u);
  EXPECT_EQ(Me().arrSynchMark[4], 1);
  const auto onServer = OnServer(Me().iIndex_Id);
  // Level 5 is stored under index 4, so the pair is {4, 4500}.
  EXPECT_EQ(onServer.levels, (std::vector<std::pair<std::int64_t, std::int64_t>>{{4, 4500}}));
  EXPECT_EQ(onServer.coin, Me().iCoin);

  // A weaker replay stores nothing and sends nothing.
  GameData::SaveLevelStatistics(5, 4000, 1);
  ASSERT_TRUE(Settle());
  // The count covers the whole test, so 1 still means the first push alone.
  EXPECT_EQ(CountRequests("/Tellimoor2020/PushLevelComplete.php"), 1u);
}

TEST_F(LevelPush, OnlyTheExactConfirmationMarksTheLevel) {
  struct Case {
    int status;
    std::string body;
    int mark;
  };
  // Status 200 and the exact body 5011 are both needed: one trailing newline, one leading space or
  // a status of 500 leaves the mark at 0.
  const Case cases[] = {{200, "5011", 1}, {200, "5011\n", 0}, {200, " 5011", 0}, {200, "OK", 0},
                        {200, "", 0},     {200, "404", 0},    {500, "5011", 0},  {0, "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("reply " + std::to_string(c.status) + " \"" + c.body + "\"");
    LoopbackHttpServer server([&](const ReceivedRequest& r) {
      if (PathOf(r.target) == "/Tellimoor2020/PushLevelComplete.php")
        return std::optional<Reply>(Reply{c.status, "text/plain", c.body});
      return std::optional<Reply>(Reply{404, "text/plain", "no"});
    });
    // An offline start lets the test turn the fresh player into a created one with id 9 before any
    // request goes out.
    engine::DeviceInfo::SetOfflineMode(true);
    StartDevice(server.Url("/"));
    Me().bIsCreateOnServer = true;
    Me().iIndex_Id = 9;
    // The next start reads the player from its files, so the edited fields must be saved before
    // the device ends.
    Me().save_AllData_pMe();
    EndDevice();
    engine::DeviceInfo::SetOfflineMode(false);
    StartDevice(server.Url("/"));
    ASSERT_TRUE(Settle());
    const int before = Me().arrSynchMark[4];
    ASSERT_EQ(before, 0);

    // The case's place in the table gives each one its own score, from 4010 for the first to 4080
    // for the eighth.
    const std::int32_t score = 4000 + static_cast<std::int32_t>(&c - cases) * 10 + 10;
    GameData::SaveLevelStatistics(5, score, 1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Me().arrSynchMark[4], c.mark);
    ReceivedRequest push;
    // Keeps the last push. If none was sent, the body stays empty and the field count below fails.
    for (const auto& r : server.Requests())
      if (PathOf(r.target) == "/Tellimoor2020/PushLevelComplete.php") push = r;
    const auto fields = DecodeForm(push.body);
    ASSERT_EQ(fields.size(), 8u);
    const std::vector<std::string> names = {"keycode", "index_id", "level",        "score",
                                            "star",    "coin",     "level_active", "booster_value"};
    for (std::size_t k = 0; k < names.size(); ++k) EXPECT_EQ(fields[k].first, names[k]);
    EXPECT_EQ(fields[1].second, "9");
    EXPECT_EQ(fields[2].second, "4") << "the level index is zero-based";
    EXPECT_EQ(fields[3].second, std::to_string(score));
    if (c.mark == 0) {
      EXPECT_TRUE(engine::Log::Contains("PushLevelComplete.php")) << "a refusal is logged";
    }
    EndDevice();
    // The next case needs a new profile: a mark or score left here would change what it sends.
    std::filesystem::remove_all(dir / "device");
    // Without this, a refusal logged by one case would satisfy the log check of the next.
    engine::Log::Clear();
  }
}

TEST_F(LevelPush, OfflineOrUncreatedNothingIsSentAndTheResultWaits) {
  LoopbackHttpServer server([](const ReceivedRequest&) {
    return std::optional<Reply>(Reply{200, "text/plain", "5011"});
  });
  engine::DeviceInfo::SetOfflineMode(true);
  StartDevice(server.Url("/"));
  Me().bIsCreateOnServer = true;
  Me().iIndex_Id = 9;
  GameData::SaveLevelStatistics(2, 3500, 1);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_EQ(Me().arrSynchMark[1], 0);
  // Online but not yet created on the server: the result goes out with the creation later.
  engine::DeviceInfo::SetOfflineMode(false);
  // With the network back, the creation flag alone now holds the push back.
  Me().bIsCreateOnServer = false;
  GameData::SaveLevelStatistics(3, 3500, 1);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(CountRequests("/Tellimoor2020/PushLevelComplete.php"), 0u);
}
