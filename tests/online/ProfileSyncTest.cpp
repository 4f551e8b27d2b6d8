/*
 * Feeds hand-written JSON to the profile merge and compares the player record, the friend lists
 * and the files afterwards. The device is started offline, so the values under test come from the
 * JSON or from the test itself. Numbers arrive both as numbers and as text, and several inputs are
 * broken on purpose to fix where a merge stops, skips or clamps. Reading into a new
 * PlayerUserInfor shows what reached the disk.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/ClientGameController.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/platform/DeviceInfo.h"
#include "online/ProfileSync.h"
#include "tests/online/OnlineTestSupport.h"

using nlohmann::json;

// The merges of server replies into the record and the lists, on a device without network.
class ProfileSyncTest : public OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    // Offline has to be set before the start, or the start-up services would try to send to the
    // address below.
    engine::DeviceInfo::SetOfflineMode(true);
    StartDevice("http://127.0.0.1:1/");
    c = engine::Find<ClientGameController>();
    ASSERT_NE(c, nullptr);
  }
  ClientGameController* c = nullptr;
};

TEST_F(ProfileSyncTest, CreationLevelsTakeTheServersScoreWithTheStarsItEarnsAndTheMarks) {
  // Level 1 gives one, two and three stars from 2300, 2700 and 3600.
  struct Case {
    int score, stars, bonus;
  };
  // The scores sit on the thresholds or one below them: 3599 still earns two stars and 2699 one,
  // while 100 earns none. The bonus mark is 1 just for the three-star case.
  for (const Case& k :
       {Case{3600, 3, 1}, Case{2699, 1, 0}, Case{3599, 2, 0}, Case{2300, 1, 0}, Case{100, 0, 0}}) {
    SCOPED_TRACE(k.score);
    Me().arrLevelScore[0] = 99999;  // the server's word wins even over a better local score
    // Kinds are mixed on purpose: the id, level and coins are text and must end up as numbers,
    // while the numeric id_fb must end up as the text 1234.
    const json me = {{"index_id", "41"},
                     {"id_fb", 1234},
                     {"name", "Kit"},
                     {"level", "7"},
                     {"star", 12},
                     {"coin", "3"},
                     {"index_icon", 4},
                     {"booster_value", "1v2v3v4v5v6v7v8"},
                     {"json_levels", {{{"Level", "0"}, {"Score", std::to_string(k.score)}}}}};
    ProfileSync::SetPlayerInfor_Me_FromJson(&me);
    EXPECT_EQ(Me().arrLevelScore[0], k.score);
    EXPECT_EQ(Me().arrStar[0], k.stars);
    EXPECT_EQ(Me().arrBonusMark[0], k.bonus);
    EXPECT_EQ(Me().arrSynchMark[0], 1);
  }
  EXPECT_EQ(Me().iIndex_Id, 41);
  EXPECT_TRUE(Me().bIsCreateOnServer);
  EXPECT_EQ(Me().strId_Fb, "1234");
  EXPECT_EQ(Me().iLevelActive, 7);
  EXPECT_EQ(Me().iCoin, 3);
  EXPECT_EQ(Me().get_stringBoosterCurrentValue(), "1v2v3v4v5v6v7v8");
  EXPECT_EQ(Me().spriteAvata, "Sprites/Avatars/avatar_4");
  EXPECT_TRUE(engine::Log::Contains("Synch to Server"));
}

TEST_F(ProfileSyncTest, ABadCreationLevelStopsTheFillingThereAndKeepsWhatCameBefore) {
  // Entry 0 is applied, entry 1 has a level that is no number, and entry 3's score of 7 is never
  // reached, so level 3 stays at 0. The log names the entry by its position, [1].
  const json me = {
      {"index_id", 2},
      {"json_levels",
       {{{"Level", 1}, {"Score", 3100}}, {{"Level", "x"}, {"Score", 5}}, {{"Level", 3}, {"Score", 7}}}}};
  ProfileSync::SetPlayerInfor_Me_FromJson(&me);
  EXPECT_EQ(Me().arrLevelScore[1], 3100);
  EXPECT_EQ(Me().arrLevelScore[3], 0);
  EXPECT_TRUE(engine::Log::Contains("\"json_levels\"[1]"));
  // A level index beyond the game is refused the same way, and nothing is written out of bounds.
  const json far = {{"index_id", 2}, {"json_levels", {{{"Level", 3000}, {"Score", 1}}}}};
  // The score table has 3000 slots, so 2999 is the last valid index and 3000 is the first one
  // refused.
  ProfileSync::SetPlayerInfor_Me_FromJson(&far);
  EXPECT_TRUE(engine::Log::Contains("\"json_levels\"[0]"));
}

TEST_F(ProfileSyncTest, ConfirmedLevelListsMarkOnlyScoredLevelsAndASingleIndexWhatever) {
  Me().arrLevelScore[3] = 10;
  Me().arrLevelScore[7] = 10;
  Me().arrLevelScore[8] = 10;
  // The empty pieces before the first comma and after the last one are skipped. Level 8 has a
  // score but is not named, so it stays unmarked.
  c->SET_pMeLevelSynchedFromString(",3,7,");
  EXPECT_EQ(Me().arrSynchMark[3], 1);
  EXPECT_EQ(Me().arrSynchMark[7], 1);
  EXPECT_EQ(Me().arrSynchMark[8], 0);
  c->SET_pMeLevelSynchedFromString("4,5,8");  // 4 and 5 have no score
  EXPECT_EQ(Me().arrSynchMark[4], 0);
  EXPECT_EQ(Me().arrSynchMark[8], 1);
  // Text without a comma takes the single-index path, which does not look at the score.
  c->SET_pMeLevelSynchedFromString("12");
  EXPECT_EQ(Me().arrSynchMark[12], 1) << "one index is marked even without a score";
  c->SET_pMeLevelSynchedFromString("");
  c->SET_pMeLevelSynchedFromString("-1,99999,abc");
  EXPECT_TRUE(engine::Log::Contains("\"99999\" is not a level index"));
  // The marks are in the level file.
  PlayerUserInfor stored;
  // The test calls no save itself, so these marks were written by the calls that set them.
  ASSERT_TRUE(stored.readUserDataAndLevel());
  EXPECT_EQ(stored.arrSynchMark[12], 1);
  EXPECT_EQ(stored.arrSynchMark[3], 1);
}

TEST_F(ProfileSyncTest, TheUnsynchronisedListIsTheServersTextAndNothingWhenAllAreKnown) {
  EXPECT_FALSE(c->GET_pMeJsonLevelsNotSynch());
  Me().arrLevelScore[9] = 50;
  Me().arrLevelScore[0] = 5;
  Me().arrLevelScore[4] = 40;
  // Level 4 has a score but is already marked, so it is left out. The other two come out in index
  // order, 0 before 9, though 9 was set first.
  Me().arrSynchMark[4] = 1;
  EXPECT_EQ(*c->GET_pMeJsonLevelsNotSynch(),
            R"([ {"Level":"0", "Score":"5"}, {"Level":"9", "Score":"50"} ])");
  // What the server reads back is the same list.
  const json parsed = json::parse(*c->GET_pMeJsonLevelsNotSynch());
  EXPECT_EQ(parsed[1]["Level"], "9");
}

TEST_F(ProfileSyncTest, TheBundleFillsTheListsOnceWithAtMostTenRecommendations) {
  json bundle = {
      {"ListUserRecommend", json::array()},
      {"UserLevelRank", 4},
      {"UserStarRank", "5"},
      {"InforUserChange", {{"name", "Server name"}, {"coin", 777}, {"booster_value", "0v0v0v0v0v0v0v9"}}}};
  // Fifteen entries named P0 to P14 go in; the first ten are kept, so the last one left is P9.
  for (int i = 0; i < 15; ++i)
    bundle["ListUserRecommend"].push_back({{"index_id", i + 1}, {"name", "P" + std::to_string(i)}});
  // The first friend's level 2 gives slots 0 to 2. The score for level 5 and the entry with level
  // -1 fall outside and are dropped, which leaves -1, -1, 800. The quotes inside id_fb are
  // stripped.
  bundle["ListUserFriends"] = {
      {{"index_id", 99},
       {"id_fb", "\"555\""},
       {"level", 2},
       {"index_icon", 3},
       {"level_score", {{{"level", 2}, {"score", 800}}, {{"level", 5}, {"score", 9}}, {{"level", -1}}}}},
      {{"index_id", 98}, {"level", 2000000000}}};
  ProfileSync::SetPlayerInfor_All_FromJson(bundle);
  ASSERT_EQ(c->pList_UserRecommend.size(), 10u);
  EXPECT_EQ(c->pList_UserRecommend[9].strName, "P9");
  ASSERT_EQ(c->pList_UserFriends.size(), 2u);
  const PlayerBasicInfor& f = c->pList_UserFriends[0];
  EXPECT_EQ(f.strId_Fb, std::optional<std::string>("555"));
  EXPECT_EQ(f.arrLevelScore, (std::vector<std::int32_t>{-1, -1, 800}));
  EXPECT_EQ(f.spriteAvata, "Sprites/Avatars/avatar_3");
  EXPECT_EQ(f.iCoin, 50) << "what the entry leaves out keeps the summary's default";
  // The level is held to 3000 before the table is sized, which gives slots 0 to 3000, or 3001 in
  // all.
  EXPECT_EQ(c->pList_UserFriends[1].arrLevelScore.size(), 3001u)
      << "a level beyond the game cannot size the table";
  EXPECT_EQ(c->pList_UserRecommend[0].strId_Fb, std::nullopt);
  EXPECT_EQ(Me().m_iUserLevelRank, 4);
  EXPECT_EQ(Me().m_iUserStarRank, 5);
  // The bundle has no coin rank, so the field keeps 0.
  EXPECT_EQ(Me().m_iUserCoinRank, 0);
  EXPECT_EQ(Me().strName, "Server name");
  EXPECT_EQ(Me().iCoin, 777);
  // The last of the eight numbers in the booster text fills this field.
  EXPECT_EQ(Me().beginBombBreaker, 9);
  PlayerUserInfor stored;
  ASSERT_TRUE(stored.readUserDataAndLevel());
  EXPECT_EQ(stored.iCoin, 777);

  // After friend requests the three lists are replaced.
  c->RemoveUserFromListRecommend(3);
  EXPECT_EQ(c->pList_UserAddFriends.size(), 1u);
  // The reply names just the recommendations; the list of chosen players is emptied all the same.
  ProfileSync::ReloadAfterFriendRequests({{"ListUserRecommend", {{{"index_id", 50}}}}});
  EXPECT_TRUE(c->pList_UserAddFriends.empty());
  EXPECT_EQ(c->pList_UserRecommend.size(), 1u);
}

TEST_F(ProfileSyncTest, TheOnlineAvatarIsUsedOnlyFromACompleteSetOfTwenty) {
  Me().iIndex_Icon = 2;
  // Both neighbours of twenty fall back to the shipped picture for icon 2. The pass with 21
  // follows the accepted one, so it also shows that an online picture set earlier is replaced.
  for (std::size_t n : {19u, 20u, 21u}) {
    c->arrSpriteAvatarOnline.assign(n, "Online/face");
    c->SET_AvatarFor_Me(AvatarType::AVATAR_ONLINE);
    EXPECT_EQ(Me().spriteAvata, n == 20 ? "Online/face" : "Sprites/Avatars/avatar_2") << n;
  }
}
