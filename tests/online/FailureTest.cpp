#include <gtest/gtest.h>

#include "data/ClientGameController.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/platform/Preferences.h"
#include "online/MGAssetsStorage.h"
#include "tests/online/LoopbackServers.h"
#include "tests/online/OnlineTestSupport.h"

using testsupport::LoopbackHttpServer;
using testsupport::ReceivedRequest;
using testsupport::Reply;

// A server that answers every request the same wrong way: the start-up goes on with the local
// record, says in the log what went wrong, and the next start tries again.
struct BadReply {
  const char* what;
  std::optional<Reply> reply;  // nothing: never answers
  const char* logged;          // what the log says about the creation
};

void PrintTo(const BadReply& b, std::ostream* out) {
  *out << b.what;
}

class FailingServer : public OnlineTest, public testing::WithParamInterface<BadReply> {};

TEST_P(FailingServer, TheGameGoesOnWithLocalDataAndLogsIt) {
  const BadReply& bad = GetParam();
  LoopbackHttpServer server([&](const ReceivedRequest&) { return bad.reply; });
  // A request that never ends is ended by the time limit setting.
  StartDevice(server.Url("/"), "\"fHttpTimeout\": 1");
  ASSERT_TRUE(Settle(20));
  EXPECT_GE(server.RequestCount(), 3u) << "the avatar links, the creation and the version were asked for";
  EXPECT_TRUE(engine::Log::Contains(bad.logged)) << bad.what;

  // No player came back: still uncreated, with a whole local record and the shipped app list.
  EXPECT_FALSE(Me().bIsCreateOnServer);
  EXPECT_EQ(Me().iIndex_Id, 0);
  EXPECT_EQ(Me().arrLevelScore.size(), 3000u);
  const MGAssetsStorage* more = engine::Find<MGAssetsStorage>();
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(more->m_pStructItem.size(), 17u);
  // Play goes on and keeps its results.
  GameData::SaveLevelStatistics(1, 2500, 1);
  EXPECT_EQ(GameData::GetLevelScore(1), 2500);

  // The next start asks for the creation again, this time with what the device knows.
  const std::size_t before = server.RequestCount();
  StartDevice(server.Url("/"), "\"fHttpTimeout\": 1");
  ASSERT_TRUE(Settle(20));
  bool again = false;
  for (std::size_t k = before; k < server.Requests().size(); ++k)
    again |= PathOf(server.Requests()[k].target) == "/Tellimoor2020/CreateUser.php" &&
             server.Requests()[k].body.find("json_levels") != std::string::npos;
  EXPECT_TRUE(again);
  EXPECT_EQ(GameData::GetLevelScore(1), 2500);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, FailingServer,
    testing::Values(BadReply{"empty", Reply{200, "text/plain", ""}, "no player came back"},
                    BadReply{"404", Reply{200, "text/plain", "404"}, "no player came back"},
                    BadReply{"not JSON", Reply{200, "text/html", "<html>maintenance</html>"}, "is not JSON"},
                    BadReply{"a list", Reply{200, "application/json", "[1, 2, 3]"}, "not a JSON object"},
                    BadReply{"no id", Reply{200, "application/json", R"({"index_id": "abc", "name": 7})"},
                             "has no player id"},
                    BadReply{"server error", Reply{500, "text/plain", "oops"}, "failed: HTTP 500"},
                    BadReply{"closed", Reply{0, "", ""}, "CreateUser.php failed: Empty reply"},
                    BadReply{"silent", std::nullopt, "CreateUser.php failed: Operation timed out"}),
    [](const testing::TestParamInfo<BadReply>& info) {
      std::string name;
      for (char c : std::string(info.param.what))
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
      return name;
    });

TEST_F(OnlineTest, AWrongShapedBundleOrListChangesNothingAndStopsNothing) {
  // Every reply parses but holds the wrong kinds: lists that are not lists, ranks that are text.
  LoopbackHttpServer server([](const ReceivedRequest& r) {
    const std::string path = PathOf(r.target);
    if (path == "/Tellimoor2020/CreateUser.php")
      return std::optional<Reply>(
          Reply{200, "application/json", R"({"index_id": 5, "json_levels": "none"})"});
    if (path == "/Tellimoor2020/GetUserInforFromServer.php")
      return std::optional<Reply>(Reply{200, "application/json",
                                        R"({"ListUserFriends": {"a": 1}, "ListUserRecommend": [1, "x", null],
                                            "UserLevelRank": "first", "InforUserChange": [1]})"});
    if (path == "/Tellimoor2020/GetOnlineAvatarLink.php")
      return std::optional<Reply>(Reply{200, "application/json", R"({"avatar_link": "x"})"});
    if (path == "/GetVersion.php")
      return std::optional<Reply>(Reply{200, "application/json", R"({"version": {"ver": 9}})"});
    return std::optional<Reply>(Reply{200, "application/json", R"({"data": "everything"})"});
  });
  StartDevice(server.Url("/"));
  ASSERT_TRUE(Settle());
  ClientGameController* c = engine::Find<ClientGameController>();
  EXPECT_TRUE(Me().bIsCreateOnServer);
  EXPECT_EQ(Me().iIndex_Id, 5);
  EXPECT_TRUE(c->pList_UserFriends.empty());
  EXPECT_TRUE(c->pList_UserRecommend.empty()) << "entries that are not players are left out";
  EXPECT_EQ(Me().m_iUserLevelRank, 0);
  EXPECT_TRUE(engine::Log::Contains("\"json_levels\" is not an array"));
  EXPECT_TRUE(engine::Log::Contains("Error when request data from server!"));
  // The bad list was not cached: the shipped one is still there at version 2.9.
  EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("Version", 0), 2.9f);
}
