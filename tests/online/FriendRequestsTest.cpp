/*
 * Checks the form bodies that a player already known to the server sends from the friend and name
 * requests, and what the replies do to the in-memory lists. A test puts a JSON body into
 * `answers`, calls a send method on the server controller, lets Settle finish the exchange and
 * then compares the recorded requests, the lists and the lines handed to callbacks. The answer has
 * to be in place before the call that sends the request.
 */
#include <gtest/gtest.h>

#include "data/ClientGameController.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/platform/DeviceInfo.h"
#include "online/ServerGameController.h"
#include "tests/online/LoopbackServers.h"
#include "tests/online/OnlineTestSupport.h"

using testsupport::DecodeForm;
using testsupport::LoopbackHttpServer;
using testsupport::ReceivedRequest;
using testsupport::Reply;

// The requests the friend screens send, against a server whose answers the test chooses.
class FriendRequests : public OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    // A path missing from `answers` gets status 200 with the text 404, which is not JSON, so
    // start-up requests fill no lists by themselves.
    server = std::make_unique<LoopbackHttpServer>([this](const ReceivedRequest& r) {
      auto it = answers.find(PathOf(r.target));
      return std::optional<Reply>(it == answers.end() ? Reply{200, "text/plain", "404"}
                                                      : Reply{200, "application/json", it->second});
    });
    // A player the server created in an earlier run.
    engine::DeviceInfo::SetOfflineMode(true);
    // This start is offline, so the record can be filled and saved without a request. The second
    // start loads it as player 21, and Settle lets the start-up requests end before a test adds
    // its own.
    StartDevice(server->Url("/"));
    Me().bIsCreateOnServer = true;
    Me().iIndex_Id = 21;
    Me().save_AllData_pMe();
    EndDevice();
    engine::DeviceInfo::SetOfflineMode(false);
    StartDevice(server->Url("/"));
    ASSERT_TRUE(Settle());
    // Looked up after the second start, because EndDevice destroyed the first runtime.
    s = engine::Find<ServerGameController>();
    c = engine::Find<ClientGameController>();
  }
  std::vector<ReceivedRequest> Sent(const std::string& endpoint) {
    std::vector<ReceivedRequest> out;
    for (const auto& r : server->Requests())
      if (PathOf(r.target) == "/Tellimoor2020" + endpoint) out.push_back(r);
    return out;
  }
  std::map<std::string, std::string> answers;
  // Declared after `answers` and so destroyed before it, because the handler reads that map.
  std::unique_ptr<LoopbackHttpServer> server;
  ServerGameController* s = nullptr;
  ClientGameController* c = nullptr;
};

TEST_F(FriendRequests, ChosenPlayersGoAsOneListAndTheReplyReplacesTheLists) {
  s->SVF_SendRequestFriendFromListAndReload();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Sent("/SendRequestFriendFromListIDAndReload.php").empty()) << "nobody chosen, nothing sent";

  for (int id : {12, 40, 7}) c->pList_UserRecommend.push_back(PlayerBasicInfor{.iIndex_Id = id});
  // Removing a recommended player also puts the id on the list to be sent, so the order of removal
  // gives the field 12,40,7.
  for (int id : {12, 40, 7}) c->RemoveUserFromListRecommend(id);
  answers["/Tellimoor2020/SendRequestFriendFromListIDAndReload.php"] =
      R"({"ListUserRecommend": [{"index_id": 3}], "ListUserWaitForAcceptFriends": [{"index_id": 4}, {"index_id": 5}]})";
  s->SVF_SendRequestFriendFromListAndReload();
  ASSERT_TRUE(Settle());
  const auto sent = Sent("/SendRequestFriendFromListIDAndReload.php");
  ASSERT_EQ(sent.size(), 1u);
  // The pairs are compared as a vector, so the order of the form fields counts too.
  EXPECT_EQ(DecodeForm(sent[0].body),
            (std::vector<std::pair<std::string, std::string>>{
                {"keycode", s->GetKeycode()}, {"index_id", "21"}, {"list_friend_index_id", "12,40,7"}}));
  EXPECT_TRUE(c->pList_UserAddFriends.empty());
  ASSERT_EQ(c->pList_UserRecommend.size(), 1u);
  EXPECT_EQ(c->GET_NumberWaitForAccept(), 2);
}

TEST_F(FriendRequests, ResultLinesFollowTheTrimmedResult) {
  std::vector<std::string> lines;
  s->onRequestByIdResult = [&](const std::string& line) { lines.push_back(line); };
  for (const char* result : {"OK", "EXIST", "NO_EXIST", "ERROR", "MAYBE"}) {
    answers["/Tellimoor2020/SendRequestFriendByID.php"] =
        std::string(R"({"result": ")") + result + R"(", "name": "Lea"})";
    s->SVF_SendRequestFriendByID(8);
    // Each reply must arrive before the next pass replaces the answer for the same path.
    ASSERT_TRUE(Settle());
  }
  // Five results give four lines, since MAYBE adds none.
  EXPECT_EQ(lines,
            (std::vector<std::string>{"A request sent to Lea", "The user was in list Request or Friend",
                                      "The user not exit, Please check ID again!",
                                      "Have error when add, Please try again later"}))
      << "an unknown result shows no line";

  // By QR code, an OK with blanks round it adds the friend.
  std::string qrLine;
  bool redrawn = false;
  s->onQrCodeResult = [&](const std::string& line) { qrLine = line; };
  s->onFriendAddedByQrCode = [&] { redrawn = true; };
  answers["/Tellimoor2020/AddFriendNowByQRCode.php"] =
      R"({"result": "  OK ", "DataFriendAdded": {"index_id": 8, "name": "Lea", "level": 3, "level_score": [{"level": 1, "score": 900}]}})";
  // Level 3 sizes the friend's table to four slots, 0 to 3; the score 900 lands in slot 1 and the
  // others hold -1.
  s->SVF_AddFriendNowByQRCode(8);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(qrLine, "System have been added Lea to friends");
  EXPECT_TRUE(redrawn);
  ASSERT_EQ(c->pList_UserFriends.size(), 1u);
  EXPECT_EQ(c->pList_UserFriends[0].arrLevelScore, (std::vector<std::int32_t>{-1, 900, -1, -1}));

  // Offline nothing is sent, and the screens hear why in the log.
  engine::DeviceInfo::SetOfflineMode(true);
  const std::size_t before = server->RequestCount();
  s->SVF_AddFriendNowByQRCode(9);
  EXPECT_EQ(server->RequestCount(), before);
  EXPECT_TRUE(engine::Log::Contains("Dont have internet"));
}

TEST_F(FriendRequests, TheTypedNameGoesOnlyWithoutASocialLogin) {
  Me().strName = "Typed";
  s->SVF_UpdateUserInfor_Name();
  // The social id is set between the two calls, so just the first one sends.
  Me().strId_Fb = "4242";
  s->SVF_UpdateUserInfor_Name();
  ASSERT_TRUE(Settle());
  const auto sent = Sent("/UpdateUserInfor.php");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(DecodeForm(sent[0].body).back(), (std::pair<std::string, std::string>{"name", "Typed"}));
}
