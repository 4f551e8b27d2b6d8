#include <gtest/gtest.h>

#include "data/GameData.h"
#include "engine/platform/DeviceInfo.h"
#include "tests/online/OnlineTestSupport.h"

// Ten levels played without network, then a start with it: afterwards the device and the server
// agree on every level, the coins and each booster count.
class OfflineThenOnline : public OnlineTest {
 protected:
  // What ten won levels leave in the record: scores and stars, the next level unlocked, coins won
  // and spent, boosters bought and used.
  void PlayTenLevels() {
    for (int level = 1; level <= 10; ++level) {
      GameData::SaveLevelStatistics(level, 5000 + 100 * level, static_cast<std::uint8_t>(1 + level % 3));
      GameData::SaveLevelActive(level + 1);
      GameData::SavePlayerCoin(GameData::GetPlayerCoin() + 10 * level);
    }
    GameData::SaveRowBreaker(3);
    GameData::SaveOvenBreaker(1);
    GameData::SaveBeginFiveMoves(2);
    GameData::SavePlayerCoin(GameData::GetPlayerCoin() - 60);
  }

  void ExpectAgreement() {
    const PlayerUserInfor& me = Me();
    const ServerPlayer s = OnServer(me.iIndex_Id);
    ASSERT_GT(s.id, 0);
    EXPECT_EQ(s.level, me.iLevelActive);
    EXPECT_EQ(s.star, me.iStar);
    EXPECT_EQ(s.coin, me.iCoin);
    EXPECT_EQ(s.boosterValue, const_cast<PlayerUserInfor&>(me).get_stringBoosterCurrentValue());
    std::vector<std::pair<std::int64_t, std::int64_t>> device;
    for (std::size_t i = 0; i < me.arrLevelScore.size(); ++i)
      if (me.arrLevelScore[i] > 0) device.emplace_back(static_cast<std::int64_t>(i), me.arrLevelScore[i]);
    EXPECT_EQ(s.levels, device);
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(me.arrSynchMark[i], 1) << "level index " << i;
    EXPECT_EQ(device.size(), 10u);
  }
};

TEST_F(OfflineThenOnline, APlayerWhoNeverWasOnlineIsCreatedWithAllOfIt) {
  StartServer();
  engine::DeviceInfo::SetOfflineMode(true);
  StartDevice(ServerUrl());
  PlayTenLevels();
  ASSERT_TRUE(Settle());
  EndDevice();

  engine::DeviceInfo::SetOfflineMode(false);
  StartDevice(ServerUrl());
  ASSERT_TRUE(Settle());
  ExpectAgreement();
  EXPECT_EQ(Me().iLevelActive, 11);
}

TEST_F(OfflineThenOnline, APlayerCreatedEarlierPushesTheResultsAndTheProgressMadeMeanwhile) {
  StartServer();
  StartDevice(ServerUrl());
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(Me().bIsCreateOnServer);
  EndDevice();

  engine::DeviceInfo::SetOfflineMode(true);
  StartDevice(ServerUrl());
  PlayTenLevels();
  EndDevice();

  engine::DeviceInfo::SetOfflineMode(false);
  StartDevice(ServerUrl());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(CountRequests("/Tellimoor2020/PushLevelToSynch.php"), 1u);
  ExpectAgreement();

  // And a later start, with nothing left to push, keeps them agreeing.
  StartDevice(ServerUrl());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(CountRequests("/Tellimoor2020/PushLevelToSynch.php"), 0u);
  ExpectAgreement();
}
