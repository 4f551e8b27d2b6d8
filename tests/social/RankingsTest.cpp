#include <gtest/gtest.h>

#include "board/LevelLoader.h"
#include "data/ClientGameController.h"
#include "data/GameData.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectTransform.h"
#include "social/LeaderBoardLevelController.h"
#include "social/PlayerRows.h"
#include "tests/social/SocialTestSupport.h"

namespace {

// The rows of a tab's container, top to bottom, as the player reads them.
struct Row {
  std::string rank, name, level;
  bool medal;
};

}  // namespace

class RankingsTest : public SocialTest {
 protected:
  std::vector<Row> Rows(engine::GameObject* screen, const std::string& tab) {
    std::vector<Row> out;
    engine::GameObject* c = screen->FindChild("ScrollView/" + tab);
    if (!c) return out;
    for (engine::GameObject* r : c->Children())
      out.push_back({TextOf(r, "Rank"), TextOf(r, "Name"), TextOf(r, "Level"), ActiveAt(r, "RankMedal")});
    return out;
  }
};

TEST_F(RankingsTest, TheThreeTabsRankTheServersTopPlayersAndShowThePlayersOwnRankBelow) {
  StartServer();
  // Twelve others, so the new player is far outside the top ten by level; two share level 80.
  const std::int64_t levels[12] = {50, 80, 80, 20, 60, 70, 90, 100, 110, 120, 130, 140};
  for (int k = 0; k < 12; ++k)
    Seed("P" + std::to_string(k), levels[k], 300 - k * 20, k == 3 ? 1'000'000 : 100 + k, {});
  StartAs("me");
  ASSERT_GT(Me().iIndex_Id, 0);
  Me().iCoin = 500;

  engine::GameObject* screen = Open("Prefabs/MapScene/Popups/RankList");
  ASSERT_NE(screen, nullptr);
  const std::vector<Row> byLevel = Rows(screen, "Level");
  ASSERT_EQ(byLevel.size(), 10u);
  const char* expected[10] = {"Level 140", "Level 130", "Level 120", "Level 110", "Level 100",
                              "Level 90",  "Level 80",  "Level 80",  "Level 70",  "Level 60"};
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(byLevel[k].level, expected[k]);
    // Medals for the first three, the number from the fourth on.
    EXPECT_EQ(byLevel[k].medal, k < 3);
    EXPECT_EQ(ActiveAt(screen->FindChild("ScrollView/Level")->Child(k), "Rank"), k >= 3);
    EXPECT_EQ(byLevel[k].rank, std::to_string(k + 1));
  }
  // The two at level 80 stay in the server's order (the later player first).
  EXPECT_EQ(byLevel[6].name, "P2");
  EXPECT_EQ(byLevel[7].name, "P1");

  // The own row: the record's values and the rank the server counted (12 players above).
  EXPECT_EQ(Me().m_iUserLevelRank, 13);
  EXPECT_TRUE(ActiveAt(screen, "MeLevel"));
  EXPECT_FALSE(ActiveAt(screen, "MeStar"));
  EXPECT_EQ(TextOf(screen, "MeLevel/Rank"), "13");
  EXPECT_TRUE(ActiveAt(screen, "MeLevel/Rank"));
  EXPECT_FALSE(ActiveAt(screen, "MeLevel/RankMedal"));
  EXPECT_EQ(TextOf(screen, "MeLevel/Name"), Me().strName);
  EXPECT_TRUE(ActiveAt(screen, "ScrollView/Level"));
  EXPECT_FALSE(ActiveAt(screen, "ScrollView/Star"));

  // The coins tab: the millionaire first with a gold medal; the player's own coin row is shown
  // alone, with the player's coins.
  Press(screen, "TabFrame/Tab2");
  EXPECT_TRUE(ActiveAt(screen, "ScrollView/Coin"));
  EXPECT_FALSE(ActiveAt(screen, "ScrollView/Level"));
  EXPECT_TRUE(ActiveAt(screen, "MeCoin"));
  EXPECT_FALSE(ActiveAt(screen, "MeLevel"));
  const std::vector<Row> byCoin = Rows(screen, "Coin");
  ASSERT_FALSE(byCoin.empty());
  EXPECT_EQ(byCoin[0].name, "P3");
  EXPECT_TRUE(byCoin[0].medal);
  EXPECT_EQ(TextOf(screen, "MeCoin/Coins/Amount"), "500");
  EXPECT_EQ(TextOf(screen, "MeCoin/Rank"), std::to_string(Me().m_iUserCoinRank));
  auto* frame = screen->FindChild("TabFrame")->GetComponent<engine::Image>();
  EXPECT_EQ(frame->sprite, "Sprites/Social/tabs_2");
  // The selected tab's label is red, the others not.
  EXPECT_GT(screen->FindChild("TabFrame/Tab2/Label")->GetComponent<engine::Text>()->color.r, 0.5f);
  EXPECT_LT(screen->FindChild("TabFrame/Tab0/Label")->GetComponent<engine::Text>()->color.r, 0.5f);
}

TEST_F(RankingsTest, WithoutTheServerTheTabsAreEmptyAndTheOwnRowsShowRankZero) {
  StartServer();
  // A first start without network: nothing arrives.
  engine::DeviceInfo::SetOfflineMode(true);
  StartAs("me");
  engine::GameObject* screen = Open("Prefabs/MapScene/Popups/RankList");
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(Rows(screen, "Level").empty());
  EXPECT_EQ(TextOf(screen, "MeLevel/Rank"), "0");
  EXPECT_TRUE(ActiveAt(screen, "MeLevel/Rank"));
}

class LevelLeaderboardTest : public SocialTest {};

TEST_F(LevelLeaderboardTest, FriendsWithAScoreOnTheLevelAreRankedWithThePlayerWhoLosesTies) {
  StartServer();
  // Level 12 is index 11 on the server. Ann ties with the player; Bob never played it; Eve played
  // only level 13.
  struct Friend {
    const char* name;
    std::int64_t score;  // on level 12, -1: none
  };
  const Friend friends[] = {{"Ann", 4000}, {"Bob", -1},   {"Cid", 9000}, {"Dee", 8000}, {"Eve", -1},
                            {"Gil", 7000}, {"Hal", 6000}, {"Ivy", 3000}, {"Jo", 2000},  {"Kim", 1000}};
  std::vector<std::int64_t> ids;
  for (const Friend& f : friends) {
    std::vector<server::LevelScore> levels = {{3, 900}};
    if (f.score >= 0) levels.push_back({11, f.score});
    if (std::string(f.name) == "Eve") levels.push_back({12, 8000});
    ids.push_back(Seed(f.name, 20, 30, 10, levels));
  }
  StartAs("me");
  const auto me = Me().iIndex_Id;
  for (auto f : ids) ASSERT_EQ(app->game().AddFriendNow(f, me, nullptr), server::FriendOutcome::Ok);
  StartAs("me");  // the next start brings the friends with their scores
  ASSERT_EQ(engine::Find<ClientGameController>()->pList_UserFriends.size(), 10u);
  Me().arrLevelScore[11] = 4000;  // the player won level 12 with 4000

  LevelLoader* loader = engine::Find<LevelLoader>();
  if (!loader) loader = World().CreateObject("LevelLoader")->AddComponent<LevelLoader>();
  loader->level = 12;
  loader->LoadLevel();
  engine::GameObject* popup = Open("Prefabs/MapScene/Popups/LevelPopup");
  ASSERT_NE(popup, nullptr);
  engine::GameObject* strip = popup->FindChild("LeaderBoard/Strip/Content");
  ASSERT_NE(strip, nullptr);
  const std::string mine = Me().strName;
  const std::vector<std::pair<std::string, std::string>> want = {
      {"Cid", "9000"}, {"Dee", "8000"}, {"Gil", "7000"}, {"Hal", "6000"}, {"Ann", "4000"},
      {mine, "4000"},  {"Ivy", "3000"}, {"Jo", "2000"},  {"Kim", "1000"}};
  ASSERT_EQ(strip->Children().size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    SCOPED_TRACE(k);
    engine::GameObject* e = strip->Child(static_cast<int>(k));
    EXPECT_EQ(TextOf(e, "Name"), want[k].first);
    EXPECT_EQ(TextOf(e, "Score"), want[k].second);
    EXPECT_EQ(e->GetComponent<LeaderboardObjCtr>()->m_iRank, static_cast<int>(k) + 1);
    for (int m = 1; m <= 3; ++m) EXPECT_EQ(ActiveAt(e, "Medal" + std::to_string(m)), k + 1 == std::size_t(m));
    EXPECT_EQ(ActiveAt(e, "Rank"), k >= 3);
    // The player's name is drawn green, the friends' not.
    const engine::Color c = e->FindChild("Name")->GetComponent<engine::Text>()->color;
    EXPECT_EQ(c.g > 0.4f && c.r < 0.3f, k == 5);
  }
  // Sixth of nine, outside the medals: 0.1 s after the showing the strip moves to -(6/9) of its
  // width, past its end, and the view's spring settles it at the end, with the player in view.
  auto* content = strip->GetComponent<engine::RectTransform>();
  EXPECT_FLOAT_EQ(content->sizeDelta.x, 9 * 150.0f);
  device->RunFor(2);
  EXPECT_NEAR(content->AnchoredPosition().x, -(9 * 150.0f - 610), 2);
  const float x = content->AnchoredPosition().x;
  EXPECT_LE(-x, 5 * 150.0f);            // the player's entry starts in view
  EXPECT_GE(-x + 610, 6 * 150.0f - 1);  // and ends in it

  // Hidden, the strip empties; shown on level 13 only Eve's score is there, beside the player's 0.
  popup->SetActive(false);
  Frames();
  EXPECT_TRUE(strip->Children().empty());
  loader->level = 13;
  loader->LoadLevel();
  popup->SetActive(true);
  Frames();
  ASSERT_EQ(strip->Children().size(), 2u);
  EXPECT_EQ(TextOf(strip->Child(0), "Name"), "Eve");
  EXPECT_EQ(TextOf(strip->Child(1), "Score"), "0");
}
