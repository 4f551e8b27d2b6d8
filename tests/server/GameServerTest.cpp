/*
 * Sends the game's form requests to a running server and checks both the replies and what the game
 * store holds afterwards. Players are made through the fixture, then changed by pushes, updates
 * and friend requests, and read back either as the JSON bundle or straight from the store. The
 * rules under test are that better scores and unlocked levels survive later writes, that
 * friendships need acceptance unless added by QR code, and that refused requests leave no trace.
 * The last test repeats the score rule with many clients writing at once.
 */
#include <algorithm>
#include <nlohmann/json.hpp>
#include <thread>

#include "tests/server/ServerFixture.h"

using nlohmann::json;

namespace {

class GameServer : public ServerTest {
 protected:
  // A status other than 200 is only recorded as a failure here and the body is still parsed, so a
  // reply that is not JSON ends the test with a parse exception.
  json Bundle(std::int64_t id) {
    auto reply = Call("/GetUserInforFromServer.php", {{"index_id", std::to_string(id)}});
    EXPECT_EQ(reply.status, 200u) << reply.body;
    return json::parse(reply.body);
  }
  // The unlocked level sent is always two above the level played, so tests that check a player's
  // level must expect that: a push of level 4 asks for 6.
  TestReply Push(std::int64_t id, int level, int score, int star = 3, int coin = 10) {
    return Call("/PushLevelComplete.php", {{"index_id", std::to_string(id)},
                                           {"level", std::to_string(level)},
                                           {"score", std::to_string(score)},
                                           {"star", std::to_string(star)},
                                           {"coin", std::to_string(coin)},
                                           {"level_active", std::to_string(level + 2)},
                                           {"booster_value", "1v2v3v4v5v6v7v8"}});
  }
  // Reads the store directly rather than through a reply, so levels keep the numbers they were
  // pushed with, and the map makes comparisons independent of the order of the rows.
  std::map<std::int64_t, std::int64_t> Scores(std::int64_t id) {
    std::map<std::int64_t, std::int64_t> out;
    for (const auto& l : app->game().Levels(id)) out[l.level] = l.score;
    return out;
  }
};

// The game's own layout of the list: "[ " ... " ]", members and elements joined by ", ".
const char* kThreeLevels =
    "[ {\"Level\":\"0\", \"Score\":\"1200\"}, {\"Level\":\"4\", \"Score\":\"800\"}, {\"Level\":\"9\", "
    "\"Score\":\"50\"} ]";

}  // namespace

TEST_P(GameServer, CreatesAPlayerFromTheDeviceIdOnceAndGivesTheOwnPlayerObject) {
  auto reply = Call("/CreateUser.php", {{"imei_id", "device-1"}});
  ASSERT_EQ(reply.status, 200u) << reply.body;
  auto me = json::parse(reply.body);
  std::vector<std::string> keys;
  // The default json type sorts its keys, so the body is parsed a second time into ordered_json to
  // see the order in which the server wrote them.
  auto ordered = nlohmann::ordered_json::parse(reply.body);
  for (auto& [k, v] : ordered.items()) keys.push_back(k);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"index_id", "id_fb", "name", "level", "star", "coin", "index_icon",
                                      "booster_value", "json_levels", "level_synch_result"}));
  EXPECT_EQ(me["id_fb"], "1111111111");
  EXPECT_EQ(me["level"], 1);
  EXPECT_EQ(me["booster_value"], "0v0v0v0v0v0v0v0");
  EXPECT_TRUE(me["json_levels"].empty());
  EXPECT_EQ(json::parse(Call("/CreateUser.php", {{"imei_id", "device-1"}}).body)["index_id"], me["index_id"]);
  EXPECT_NE(NewPlayer("device-2"), me["index_id"].get<std::int64_t>());
  EXPECT_EQ(app->game().Count("players"), 2);
}

TEST_P(GameServer, CreationWithTheDevicesDataKeepsItsResultsAndNamesThemSynchronised) {
  // The order matters to the test itself: further down it replaces and then drops json_levels
  // through data.back(), and changes the device id through data[0].
  Fields data = {{"imei_id", "device-3"},
                 {"id_fb", "1111111111"},
                 {"name", "Ann"},
                 {"level", "11"},
                 {"star", "25"},
                 {"coin", "340"},
                 {"index_icon", "2"},
                 {"booster_value", "1v0v0v2v0v0v0v5"},
                 {"json_levels", kThreeLevels}};
  auto me = json::parse(Call("/CreateUser.php", data).body);
  EXPECT_EQ(me["level_synch_result"], "0,4,9");
  EXPECT_EQ(me["name"], "Ann");
  EXPECT_EQ(me["coin"], 340);
  EXPECT_EQ(me["json_levels"].size(), 3u);
  EXPECT_EQ(me["json_levels"][0]["Level"], 0);
  EXPECT_EQ(me["json_levels"][0]["Score"], 1200);
  // The same device again with a worse result for level 0 and a new one: the better result wins.
  data.back().second = "[ {\"Level\":\"0\", \"Score\":\"10\"}, {\"Level\":\"2\", \"Score\":\"70\"} ]";
  auto again = json::parse(Call("/CreateUser.php", data).body);
  EXPECT_EQ(again["index_id"], me["index_id"]);
  // Level 0 is named although its 10 lost to the stored 1200: the list tells which levels were
  // received, not which scores changed. Levels 4 and 9, not sent this time, are absent from it but
  // stay stored.
  EXPECT_EQ(again["level_synch_result"], "0,2");
  EXPECT_EQ(Scores(me["index_id"]),
            (std::map<std::int64_t, std::int64_t>{{0, 1200}, {2, 70}, {4, 800}, {9, 50}}));
  // Without json_levels the creation still works.
  data.pop_back();
  data[0].second = "device-4";
  EXPECT_EQ(json::parse(Call("/CreateUser.php", data).body)["level_synch_result"], "");
}

TEST_P(GameServer, PushedResultsKeepTheBetterScoreAndTheProgress) {
  auto id = NewPlayer("device-5");
  EXPECT_EQ(Push(id, 4, 900).body, "5011");
  // A worse score is still acknowledged. Only the score is kept from before; the stars and coins
  // of this later push replace the earlier 3 and 10.
  EXPECT_EQ(Push(id, 4, 300, 5, 77).body, "5011");
  EXPECT_EQ(Scores(id), (std::map<std::int64_t, std::int64_t>{{4, 900}}));
  auto p = *app->game().Find(id);
  EXPECT_EQ(p.level, 6);
  EXPECT_EQ(p.star, 5);
  EXPECT_EQ(p.coin, 77);
  EXPECT_EQ(p.boosterValue, "1v2v3v4v5v6v7v8");

  // The list carries 800 for level 4, below the 900 already pushed, so that level must stay as it
  // is while 0 and 9 are added.
  auto synch =
      Call("/PushLevelToSynch.php", {{"index_id", std::to_string(id)}, {"json_levels", kThreeLevels}});
  EXPECT_EQ(json::parse(synch.body), json({{"level_synch_result", "0,4,9"}}));
  EXPECT_EQ(Scores(id), (std::map<std::int64_t, std::int64_t>{{0, 1200}, {4, 900}, {9, 50}}));
}

TEST_P(GameServer, BundleHasRankingsFriendsAndRecommendations) {
  std::vector<std::int64_t> ids;
  for (int i = 0; i < 4; ++i) {
    ids.push_back(NewPlayer("rank-" + std::to_string(i)));
    // Stars and levels rise with i while coins fall, so the rankings run in opposite directions
    // and a mix-up between them shows. The stars are 10, 20, 30, 40, the coins 1000, 999, 998, 997
    // and the unlocked levels 2, 12, 22, 32.
    Push(ids[i], i * 10, 100, 10 * (i + 1), 1000 - i);
  }
  auto b = Bundle(ids[1]);
  for (const char* list : {"ListUserRecommend", "ListUserFriends", "ListUserWaitForAcceptFriends",
                           "ListUserTopLevel", "ListUserTopStar", "ListUserTopCoin"})
    EXPECT_TRUE(b[list].is_array()) << list;
  // Player 1 has 20 stars, with 30 and 40 above it, hence third; its 999 coins are beaten only by
  // 1000, hence second; its level 12 is below 22 and 32, hence third.
  EXPECT_EQ(b["UserStarRank"], 3);
  EXPECT_EQ(b["UserCoinRank"], 2);
  EXPECT_EQ(b["UserLevelRank"], 3);
  EXPECT_EQ(b["ListUserTopStar"][0]["index_id"], ids[3]);
  EXPECT_EQ(b["ListUserTopCoin"][0]["index_id"], ids[0]);
  EXPECT_EQ(b["ListUserRecommend"].size(), 3u);
  for (auto& r : b["ListUserRecommend"]) {
    EXPECT_NE(r["index_id"], ids[1]);
    EXPECT_FALSE(r.contains("imei")) << "a device id never leaves the server";
  }
  auto random =
      json::parse(Call("/GetRandomUserNotFriends.php", {{"index_id", std::to_string(ids[1])}}).body);
  EXPECT_EQ(random["ListUserRecommend"].size(), 3u);
  EXPECT_EQ(Call("/GetUserInforFromServer.php", {{"index_id", "999999"}}).status, 404u);
}

// Every friend's levels come with the friend, in level order, and no one else's.
TEST_P(GameServer, BundleGivesEachFriendItsOwnLevels) {
  auto me = NewPlayer("levels-me");
  auto stranger = NewPlayer("levels-stranger");
  Push(stranger, 1, 999);
  // The first friend's levels are pushed out of order and the second friend has none, so the test
  // covers both the sorting and a friend with an empty list between two with levels.
  const std::vector<std::vector<std::pair<int, int>>> friendsLevels = {
      {{7, 70}, {2, 20}, {0, 5}}, {}, {{4, 40}}, {{1, 10}, {3, 30}}};
  std::vector<std::int64_t> friends;
  for (std::size_t f = 0; f < friendsLevels.size(); ++f) {
    friends.push_back(NewPlayer("levels-friend-" + std::to_string(f)));
    for (auto [level, score] : friendsLevels[f]) ASSERT_EQ(Push(friends.back(), level, score).body, "5011");
    auto added =
        json::parse(Call("/AddFriendNowByQRCode.php", {{"index_id", std::to_string(me)},
                                                       {"friend_index_id", std::to_string(friends.back())}})
                        .body);
    ASSERT_EQ(added["result"], "OK");
  }
  // The player's own result, like the stranger's above, must not turn up in any friend's list.
  Push(me, 6, 600);
  auto list = Bundle(me)["ListUserFriends"];
  ASSERT_EQ(list.size(), friends.size());
  // Friends are expected in the order they were added, which the index relies on.
  for (std::size_t f = 0; f < friends.size(); ++f) {
    EXPECT_EQ(list[f]["index_id"], friends[f]);
    // Pairs compare by their first member, so this sorts by level.
    auto sorted = friendsLevels[f];
    std::sort(sorted.begin(), sorted.end());
    json expected = json::array();
    // The reply numbers levels from one.
    for (auto [level, score] : sorted) expected.push_back({{"level", level + 1}, {"score", score}});
    EXPECT_EQ(list[f]["level_score"], expected) << "friend " << f;
  }
}

TEST_P(GameServer, FriendRequestsNeedTheOtherSidesAcceptance) {
  auto a = NewPlayer("friend-a"), b = NewPlayer("friend-b"), c = NewPlayer("friend-c");
  Push(b, 2, 4400);
  auto request = [&](std::int64_t from, std::int64_t to) {
    return json::parse(Call("/SendRequestFriendByID.php",
                            {{"index_id", std::to_string(from)}, {"friend_index_id", std::to_string(to)}})
                           .body);
  };
  auto accept = [&](std::int64_t me, std::int64_t other) {
    return json::parse(Call("/SendAcceptFriendFromID.php",
                            {{"index_id", std::to_string(me)}, {"friend_index_id", std::to_string(other)}})
                           .body)["ListUserFriends"];
  };
  auto ok = request(a, b);
  EXPECT_EQ(ok["result"], "OK");
  EXPECT_EQ(ok["name"], "Player" + std::to_string(b));
  // One pending request covers the pair in both directions, so b asking a is refused as well until
  // the first request is answered.
  EXPECT_EQ(request(a, b)["result"], "EXIST");
  EXPECT_EQ(request(b, a)["result"], "EXIST");
  EXPECT_EQ(request(a, 987654)["result"], "NO_EXIST");
  // Asking oneself is answered like asking an unknown player, whereas an unknown sender, on the
  // next line, gets ERROR.
  EXPECT_EQ(request(a, a)["result"], "NO_EXIST");
  EXPECT_EQ(request(987654, a)["result"], "ERROR");
  // The sender cannot accept its own request, nor can a third player.
  EXPECT_TRUE(accept(a, b).empty());
  EXPECT_TRUE(accept(c, a).empty());
  EXPECT_EQ(Bundle(b)["ListUserWaitForAcceptFriends"][0]["index_id"], a);
  auto added = accept(b, a);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0]["index_id"], a);
  auto aFriends = Bundle(a)["ListUserFriends"];
  ASSERT_EQ(aFriends.size(), 1u);
  // The result was pushed as level 2; the reply numbers levels from one, so it appears as 3.
  EXPECT_EQ(aFriends[0]["level_score"], json::parse(R"([{"level":3,"score":4400}])"));
  EXPECT_TRUE(Bundle(b)["ListUserWaitForAcceptFriends"].empty());
  EXPECT_TRUE(accept(b, a).empty()) << "an accepted request is gone";

  // Adding by QR code makes the friendship at once, with no acceptance by b. The pair then exists
  // for both sides, so b adding c in turn gets EXIST.
  auto qr = json::parse(Call("/AddFriendNowByQRCode.php",
                             {{"index_id", std::to_string(c)}, {"friend_index_id", std::to_string(b)}})
                            .body);
  EXPECT_EQ(qr["result"], "OK");
  EXPECT_EQ(qr["DataFriendAdded"]["index_id"], b);
  EXPECT_EQ(qr["DataFriendAdded"]["level_score"].size(), 1u);
  EXPECT_EQ(json::parse(Call("/AddFriendNowByQRCode.php",
                             {{"index_id", std::to_string(b)}, {"friend_index_id", std::to_string(c)}})
                            .body)["result"],
            "EXIST");
  EXPECT_EQ(Bundle(b)["ListUserFriends"].size(), 2u);

  auto d = NewPlayer("friend-d");
  auto reload = json::parse(Call("/SendRequestFriendFromListIDAndReload.php",
                                 {{"index_id", std::to_string(d)},
                                  {"list_friend_index_id", std::to_string(a) + "," + std::to_string(c)}})
                                .body);
  // The waiting list holds requests received, not sent: d has just asked a and c and still sees
  // none, while a sees d in its own list.
  EXPECT_TRUE(reload["ListUserWaitForAcceptFriends"].empty());
  for (auto& r : reload["ListUserRecommend"])
    EXPECT_EQ(r["index_id"], b) << "requested players are not offered";
  EXPECT_EQ(Bundle(a)["ListUserWaitForAcceptFriends"][0]["index_id"], d);
}

TEST_P(GameServer, UpdatesNamesSocialIdsAndProgress) {
  auto id = NewPlayer("update-1");
  auto sid = std::to_string(id);
  EXPECT_EQ(Call("/UpdateUserInfor.php", {{"index_id", sid}, {"name", "Zoë"}}).body, "5011");
  EXPECT_EQ(Call("/UpdateUserInfor.php", {{"index_id", sid}, {"id_fb", "42"}, {"name", "Anna"}}).body,
            "5011");
  EXPECT_EQ(Call("/UpdateUserInfor.php", {{"index_id", sid}, {"level", "30"}, {"star", "61"}}).body, "5011");
  // A lower level is acknowledged like any other update but changes nothing. Star is not sent
  // here, so the 61 from the update before must remain too.
  EXPECT_EQ(Call("/UpdateUserInfor.php", {{"index_id", sid}, {"level", "3"}}).body, "5011");
  auto p = *app->game().Find(id);
  EXPECT_EQ(p.name, "Anna");
  EXPECT_EQ(p.idFb, "42");
  EXPECT_EQ(p.level, 30) << "the unlocked level never goes back";
  EXPECT_EQ(p.star, 61);
  // An update that names a player but carries nothing to change is a bad request; one for a player
  // that does not exist is 404 instead.
  EXPECT_EQ(Call("/UpdateUserInfor.php", {{"index_id", sid}}).status, 400u);
  EXPECT_EQ(Call("/UpdateUserInfor.php", {{"index_id", "777777"}, {"name", "x"}}).status, 404u);

  auto avatars = json::parse(Call("/GetOnlineAvatarLink.php", {}).body);
  ASSERT_EQ(avatars.size(), static_cast<std::size_t>(settings.avatarCount));
  // Avatars are numbered from zero, so the entry at index 3 links to 3.png.
  EXPECT_EQ(avatars[3]["avatar_link"], "http://127.0.0.1:1/avatars/3.png");
}

TEST_P(GameServer, RefusesBadRequestsAndStoresNothingFromThem) {
  auto id = NewPlayer("hostile-1");
  auto sid = std::to_string(id);
  // A request that would be accepted as it stands. Each case below alters or drops one field, so
  // the refusal can be put down to that field alone.
  const Fields good = {{"index_id", sid},
                       {"level", "4"},
                       {"score", "100"},
                       {"star", "3"},
                       {"coin", "10"},
                       {"level_active", "5"},
                       {"booster_value", "0v0v0v0v0v0v0v0"}};
  struct Case {
    const char* field;
    const char* value;  // nullptr: the field left out
    unsigned status;
  };
  // Malformed or out-of-range values give 400, whereas 99999999 is a well-formed id that belongs
  // to no player and gives 404. An empty score is sent as an empty field, unlike the nullptr
  // cases, where the field is not sent.
  const Case cases[] = {
      {"index_id", "abc", 400},      {"index_id", "1e3", 400},
      {"index_id", "-1", 400},       {"index_id", "99999999", 404},
      {"index_id", nullptr, 400},    {"level", "3000", 400},
      {"level", "4 OR 1=1", 400},    {"score", "-5", 400},
      {"score", "99999999999", 400}, {"score", "", 400},
      {"booster_value", "1v2", 400}, {"booster_value", "1v2v3v4v5v6v7v-8", 400},
      {"coin", nullptr, 400},        {"star", "3; DROP TABLE players", 400},
  };
  for (const auto& c : cases) {
    Fields fields;
    // The field names are compared as text, since f.first is a std::string. The fields keep their
    // order, and the altered one stays in its place.
    for (const auto& f : good)
      if (f.first != c.field)
        fields.push_back(f);
      else if (c.value)
        fields.emplace_back(f.first, c.value);
    auto reply = Call("/PushLevelComplete.php", fields);
    EXPECT_EQ(reply.status, c.status)
        << c.field << "=" << (c.value ? c.value : "(missing)") << ": " << reply.body;
    EXPECT_EQ(reply.body.rfind("error: ", 0), 0u);
  }
  // The repeated score would beat the first one if the server took the last value, so the whole
  // form has to be refused rather than one of the two chosen.
  Fields repeated = good;
  repeated.emplace_back("score", "900");
  EXPECT_EQ(Call("/PushLevelComplete.php", repeated).status, 400u);
  auto wrongKey = good;
  wrongKey.insert(wrongKey.begin(), {"keycode", "c29tZXRoaW5nIGVsc2U"});
  // Posted through the client directly, because these forms need a wrong keycode and then none at
  // all; both are refused with 403 before any result is stored.
  EXPECT_EQ(client->Post("/Tellimoor2020/PushLevelComplete.php", EncodeForm(wrongKey)).status, 403u);
  EXPECT_EQ(client->Post("/Tellimoor2020/PushLevelComplete.php", EncodeForm(good)).status, 403u);
  EXPECT_TRUE(Scores(id).empty());

  // In turn: no JSON, an object instead of a list, a level that is not a number, a level out of
  // range, a missing score, and elements that are not objects.
  for (const char* bad : {"not json", "{\"Level\":1}", "[{\"Level\":\"x\",\"Score\":\"1\"}]",
                          "[{\"Level\":3000,\"Score\":1}]", "[{\"Level\":1}]", "[1,2]"}) {
    EXPECT_EQ(Call("/PushLevelToSynch.php", {{"index_id", sid}, {"json_levels", bad}}).status, 400u) << bad;
  }
  EXPECT_EQ(Call("/CreateUser.php", {{"imei_id", "a'b"}}).status, 400u);
  EXPECT_EQ(Call("/CreateUser.php", {}).status, 400u);
  EXPECT_EQ(
      Call("/SendRequestFriendFromListIDAndReload.php", {{"index_id", sid}, {"list_friend_index_id", "1,x"}})
          .status,
      400u);
  // Names are refused for their length, for bytes that are not valid UTF-8 and for control
  // characters such as a tab.
  EXPECT_EQ(Call("/UpdateUserInfor.php", {{"index_id", sid}, {"name", std::string(65, 'n')}}).status, 400u);
  EXPECT_EQ(Call("/UpdateUserInfor.php", {{"index_id", sid}, {"name", "bad\xff"}}).status, 400u);
  EXPECT_EQ(Call("/UpdateUserInfor.php", {{"index_id", sid}, {"name", "tab\there"}}).status, 400u);
  // 10 << 20 is 10,485,760 bytes. The body is turned down for its size with 413, not with the 400
  // that unreadable levels get.
  std::string tenMegabytes(10 << 20, 'x');
  EXPECT_EQ(Call("/PushLevelToSynch.php", {{"index_id", sid}, {"json_levels", tenMegabytes}}).status, 413u);
  EXPECT_TRUE(Scores(id).empty());
  // Only the player made at the start exists, so neither refused creation left a row behind.
  EXPECT_EQ(app->game().Count("players"), 1);
}

TEST_P(GameServer, SqlMetacharactersAreStoredAsPlainText) {
  // Holds both kinds of quotes, a statement end, a comment start, the LIKE wildcards and a
  // backslash. The name must come back byte for byte, both after an update and after a creation.
  const std::string nasty = "Robert'); DROP TABLE players;-- \"%_\\ ' OR '1'='1";
  auto id = NewPlayer("meta-1");
  auto sid = std::to_string(id);
  EXPECT_EQ(Call("/UpdateUserInfor.php", {{"index_id", sid}, {"name", nasty}}).body, "5011");
  EXPECT_EQ(app->game().Find(id)->name, nasty);
  auto created = json::parse(Call("/CreateUser.php", {{"imei_id", "meta-2"},
                                                      {"id_fb", "1111111111"},
                                                      {"name", nasty},
                                                      {"level", "1"},
                                                      {"star", "0"},
                                                      {"coin", "0"},
                                                      {"index_icon", "0"},
                                                      {"booster_value", "0v0v0v0v0v0v0v0"},
                                                      {"json_levels", ""}})
                                 .body);
  EXPECT_EQ(created["name"], nasty);
  // Device ids are held to a stricter rule than names: the quote that a name may contain gets the
  // request refused, and the count of two below shows that no player was made.
  EXPECT_EQ(Call("/CreateUser.php", {{"imei_id", "x' OR 1=1 --"}}).status, 400u);
  EXPECT_EQ(app->game().Count("players"), 2);
}

TEST_P(GameServer, ConcurrentWritersOnOnePlayerKeepEveryBestResult) {
  auto id = NewPlayer("busy-1");
  const int writers = 8, pushes = 40;
  std::vector<std::thread> threads;
  std::atomic<int> acknowledged{0};
  for (int w = 0; w < writers; ++w) {
    // The writer's number is captured by value because the loop changes w while the threads run.
    // The rest is captured by reference, which holds because every thread is joined before the
    // test goes on.
    threads.emplace_back([&, w] {
      // Each thread posts through a client of its own, so the requests can really overlap at the
      // server.
      TestClient own(app->Port());
      for (int i = 0; i < pushes; ++i) {
        Fields f = {{"keycode", settings.ExpectedKeycode()},
                    {"index_id", std::to_string(id)},
                    {"level", std::to_string(i % 10)},
                    {"score", std::to_string(w * 1000 + i)},
                    {"star", "1"},
                    {"coin", "1"},
                    {"level_active", std::to_string(1 + w)},
                    {"booster_value", "0v0v0v0v0v0v0v0"}};
        // Successes are counted in an atomic and checked once after the joins, which also shows a
        // refused push that the final scores alone would hide.
        if (own.Post("/Tellimoor2020/PushLevelComplete.php", EncodeForm(f)).body == "5011") ++acknowledged;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(acknowledged, writers * pushes);
  auto scores = Scores(id);
  ASSERT_EQ(scores.size(), 10u);
  // Level 4 is pushed at i = 4, 14, 24 and 34, and the highest writer is number 7, so its best
  // score is 7 * 1000 + 34 = 7034. Lower scores may arrive after it, so a write that did not
  // compare with the stored score would lose it.
  for (int level = 0; level < 10; ++level) EXPECT_EQ(scores[level], (writers - 1) * 1000 + 30 + level);
  // Writer w sends the unlocked level 1 + w, at most 8, and that must stand even when a lower
  // writer's push comes last.
  EXPECT_EQ(app->game().Find(id)->level, writers);
}

SERVER_BACKENDS(GameServer);
