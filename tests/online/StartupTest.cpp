/*
 * Follows what a starting client exchanges with the server: creating the player, fetching the
 * bundle and pushing results that are not yet confirmed. Two things in the stored profile decide
 * what is sent, whether the player is created on the server and which levels carry a synch mark.
 * Tests that need an earlier run play one offline, end the device and start again online, so the
 * second start has to work from the profile files. A proxy or a scripted loopback server keeps the
 * raw requests, whose form fields are then compared by name and order.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/ClientGameController.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Preferences.h"
#include "online/MGAssetsStorage.h"
#include "online/ServerGameController.h"
#include "tests/online/LoopbackServers.h"
#include "tests/online/OnlineTestSupport.h"

using namespace std::chrono_literals;
using testsupport::DecodeForm;
using testsupport::LoopbackHttpServer;
using testsupport::ReceivedRequest;
using testsupport::Reply;

namespace {

// The record as the profile files hold it, read back the way the game reads it.
PlayerUserInfor StoredRecord() {
  PlayerUserInfor stored;
  // A failed read is reported without ending the test, because a function that returns a value
  // cannot use ASSERT.
  EXPECT_TRUE(stored.readUserDataAndLevel());
  return stored;
}

// Names stay in the order they were sent, so comparing the list also checks the order of the form.
std::vector<std::string> FieldNames(const ReceivedRequest& r) {
  std::vector<std::string> names;
  for (const auto& [name, value] : DecodeForm(r.body)) names.push_back(name);
  return names;
}

// Returns the first field of that name. The marker text tells an absent field from one sent empty.
std::string Field(const ReceivedRequest& r, const std::string& name) {
  for (const auto& [n, v] : DecodeForm(r.body))
    if (n == name) return v;
  return "<missing>";
}

}  // namespace

using Startup = OnlineTest;

TEST_F(Startup, AFirstStartOnlineCreatesThePlayerFromTheDeviceIdAloneThenFetchesTheBundle) {
  StartServer();
  // Requests pass through to the real server, and the proxy keeps their bodies for the checks
  // below.
  LoopbackHttpServer proxy(ForwardTo(app->Port()));
  StartDevice(proxy.Url("/"));
  ASSERT_TRUE(Settle());

  // The pointer to the creation request points into this copy, so the vector must stay unchanged
  // while it is in use.
  std::vector<ReceivedRequest> sent = proxy.Requests();
  const ReceivedRequest* create = nullptr;
  std::size_t createAt = 0, bundleAt = 0;
  for (std::size_t k = 0; k < sent.size(); ++k) {
    // The inner assignment records the position and selects the element in one step.
    if (PathOf(sent[k].target) == "/Tellimoor2020/CreateUser.php") create = &sent[createAt = k];
    if (PathOf(sent[k].target) == "/Tellimoor2020/GetUserInforFromServer.php") bundleAt = k;
  }
  ASSERT_NE(create, nullptr);
  EXPECT_EQ(FieldNames(*create), (std::vector<std::string>{"keycode", "imei_id"}));
  EXPECT_EQ(Field(*create, "imei_id"), engine::DeviceInfo::UniqueIdentifier());
  // bundleAt stays 0 if the bundle was never requested, so this also fails when the request is
  // missing.
  EXPECT_GT(bundleAt, createAt) << "the bundle is asked for once the player exists";

  // One key code for every form of the run, the server's own, with no "=" at its end.
  const std::string keycode = Field(*create, "keycode");
  EXPECT_EQ(keycode, settings.ExpectedKeycode());
  EXPECT_NE(keycode.back(), '=');
  for (const auto& r : sent) {
    // The key code travels in the form body, which a GET does not have.
    if (r.method != "POST") continue;
    EXPECT_EQ(Field(r, "keycode"), keycode) << r.target;
  }

  // The device holds the server's player, in memory and in its files.
  const auto onServer = OnServer(Me().iIndex_Id);
  EXPECT_GT(onServer.id, 0);
  EXPECT_EQ(Me().iCoin, onServer.coin);
  EXPECT_EQ(Me().strName, onServer.name);
  const PlayerUserInfor stored = StoredRecord();
  EXPECT_TRUE(stored.bIsCreateOnServer);
  EXPECT_EQ(stored.iIndex_Id, onServer.id);
  for (const std::string& r : Requests()) EXPECT_NE(r.find(" 200"), std::string::npos) << r;
}

TEST_F(Startup, AFirstStartOfflineSendsNothingAndLeavesAnUncreatedPlayerWithTheShippedAppList) {
  engine::DeviceInfo::SetOfflineMode(true);
  StartDevice("http://127.0.0.1:1/");
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(exchanges.empty()) << Requests().front();

  const PlayerUserInfor stored = StoredRecord();
  EXPECT_FALSE(stored.bIsCreateOnServer);
  EXPECT_EQ(stored.arrLevelScore.size(), 3000u);
  // The default given here is the opposite of the expected value, so a key that was never written
  // fails the check.
  EXPECT_EQ(engine::Preferences::GetString("OpenApp_FirstTime", "Yes"), "No");
  EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("Version", 0), 2.9f);
  const MGAssetsStorage* more = engine::Find<MGAssetsStorage>();
  ASSERT_NE(more, nullptr);
  ASSERT_EQ(more->m_pStructItem.size(), 17u);
  for (const auto& item : more->m_pStructItem) {
    EXPECT_EQ(item.spriteIcon, "Sprites/UI/app_icon");
    EXPECT_FALSE(item.strName.empty());
  }
  // Play goes on with the local record.
  GameData::SaveLevelStatistics(1, 2500, 1);
  // Level 1 is kept at index 0.
  EXPECT_EQ(StoredRecord().arrLevelScore[0], 2500);
}

TEST_F(Startup, ACreatedPlayersUnsynchronisedResultsGoOutBesideTheBundleRequestAndTheConfirmedOnesAreMarked) {
  // The server answers neither until both have arrived: a client that waited for the bundle before
  // pushing would never get either.
  LoopbackHttpServer* self = nullptr;
  // The handler needs the server's own request list, but the server is still being built here. It
  // therefore goes through self, which is set before the device starts.
  LoopbackHttpServer server([&](const ReceivedRequest& r) {
    const std::string path = PathOf(r.target);
    const bool paired =
        path == "/Tellimoor2020/GetUserInforFromServer.php" || path == "/Tellimoor2020/PushLevelToSynch.php";
    // Other requests are answered at once; just the bundle and the level push wait for each other.
    if (!paired) return std::optional<Reply>(Reply{200, "text/plain", "404"});
    // Counts requests to either path, so two are reached when the second of the pair arrives.
    auto both = [&] {
      int n = 0;
      for (const auto& seen : self->Requests()) {
        const std::string p = PathOf(seen.target);
        n += p == "/Tellimoor2020/GetUserInforFromServer.php" || p == "/Tellimoor2020/PushLevelToSynch.php";
      }
      return n >= 2;
    };
    // A client that sends the two one after the other gets a 503 after five seconds instead of
    // hanging, and the rank and mark checks then fail.
    if (!self->WaitFor(both, 5s)) return std::optional<Reply>(Reply{503, "text/plain", "alone"});
    // Indices 0 and 4 confirm levels 1 and 5. Level 10, index 9, was sent too but is left out on
    // purpose.
    if (path == "/Tellimoor2020/PushLevelToSynch.php")
      return std::optional<Reply>(Reply{200, "application/json", R"({"level_synch_result":"0,4"})"});
    return std::optional<Reply>(Reply{200, "application/json", R"({"UserLevelRank": 3})"});
  });
  self = &server;

  // A player the server created in an earlier run, with three results it never heard of.
  engine::DeviceInfo::SetOfflineMode(true);
  StartDevice(server.Url("/"));
  Me().bIsCreateOnServer = true;
  Me().iIndex_Id = 77;
  // Gives the scores 1000, 5000 and 10000 at indices 0, 4 and 9.
  for (int level : {1, 5, 10}) GameData::SaveLevelStatistics(level, 1000 * level, 1);
  EndDevice();
  engine::DeviceInfo::SetOfflineMode(false);

  StartDevice(server.Url("/"));
  ASSERT_TRUE(Settle());
  ReceivedRequest push;
  for (const auto& r : server.Requests())
    if (PathOf(r.target) == "/Tellimoor2020/PushLevelToSynch.php") push = r;
  EXPECT_EQ(FieldNames(push), (std::vector<std::string>{"keycode", "index_id", "json_levels", "star", "coin",
                                                        "level_active", "booster_value"}));
  EXPECT_EQ(Field(push, "index_id"), "77");
  // The text is compared exactly, so the spaces, the quoted numbers and the ascending order of
  // levels are part of the format.
  EXPECT_EQ(
      Field(push, "json_levels"),
      R"([ {"Level":"0", "Score":"1000"}, {"Level":"4", "Score":"5000"}, {"Level":"9", "Score":"10000"} ])");
  // The rank comes from the bundle reply, which shows that the other half of the pair was handled
  // as well.
  EXPECT_EQ(Me().m_iUserLevelRank, 3);
  const PlayerUserInfor stored = StoredRecord();
  EXPECT_EQ(stored.arrSynchMark[0], 1);
  EXPECT_EQ(stored.arrSynchMark[4], 1);
  EXPECT_EQ(stored.arrSynchMark[9], 0) << "the server did not name it";
}

TEST_F(Startup, APlayerCreatedOfflineIsCreatedWithEverythingTheDeviceKnowsAtTheFirstOnlineStart) {
  StartServer();
  // This offline session builds up progress while the player is still unknown to the server.
  engine::DeviceInfo::SetOfflineMode(true);
  StartDevice(ServerUrl());
  GameData::SaveLevelStatistics(1, 2500, 1);
  // Set after the level is saved, so the amount is 321 whatever the result did to the coins.
  GameData::SavePlayerCoin(321);
  EndDevice();
  engine::DeviceInfo::SetOfflineMode(false);

  LoopbackHttpServer proxy(ForwardTo(app->Port()));
  StartDevice(proxy.Url("/"));
  ASSERT_TRUE(Settle());
  ReceivedRequest create;
  for (const auto& r : proxy.Requests())
    if (PathOf(r.target) == "/Tellimoor2020/CreateUser.php") create = r;
  // Eight fields more than the creation of a player with no earlier run, which sends just the key
  // code and the device id.
  EXPECT_EQ(FieldNames(create),
            (std::vector<std::string>{"keycode", "imei_id", "id_fb", "name", "level", "star", "coin",
                                      "index_icon", "booster_value", "json_levels"}));
  // Winning level 1 makes level 2 the active one. This field is one-based, while json_levels below
  // names the same win as level 0.
  EXPECT_EQ(Field(create, "level"), "2");
  EXPECT_EQ(Field(create, "coin"), "321");
  EXPECT_EQ(Field(create, "json_levels"), R"([ {"Level":"0", "Score":"2500"} ])");
  // The creation reply's levels come back marked; nothing is left to push.
  EXPECT_TRUE(Me().bIsCreateOnServer);
  EXPECT_EQ(StoredRecord().arrSynchMark[0], 1);
  EXPECT_EQ(OnServer(Me().iIndex_Id).levels, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 2500}}));
  EXPECT_EQ(CountRequests("/Tellimoor2020/PushLevelToSynch.php"), 0u);
}
