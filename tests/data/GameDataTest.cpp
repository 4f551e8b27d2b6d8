/*
 * Drives the player record through the static GameData calls and the profile coordinator, then
 * checks the result in memory, in the files on disk and in the results pushed out. The fixture
 * stands in for the game: it tells GameData which level is being played and collects each pushed
 * result. Calls take level numbers from 1, while the arrays and pushes use an index from 0, so
 * level 7 is index 6. An unchanged inode shows that a file was not written, and a fresh
 * PlayerUserInfor read from disk shows what was really saved.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "data/ProfileFile.h"
#include "data/RegisterDataComponents.h"
#include "engine/core/Prefab.h"
#include "tests/data/DataTestSupport.h"

namespace {

using namespace datatest;
using testsupport::ReadAll;

// Reads the file anew instead of asking the record, so a value changed only in memory fails. The
// text for a missing file can match no expected number.
std::string FileValue(const char* element) {
  auto doc =
      XMLParser::ParseXML("UserData.xml", XMLParser::FileLocation::PersistantResource, true, "QVSDataGame");
  return doc ? doc->document_element().child(element).attribute("value").value() : "<no file>";
}

// One recorded call of the result push. The defaulted comparison lets whole vectors be compared,
// so the number and order of calls count too.
struct Push {
  int levelIndex;
  std::int32_t score;
  bool operator==(const Push&) const = default;
};

// Both hooks capture this test object. The base class's TearDown replaces them with empty ones, so
// none is left pointing at a destroyed test.
class GameDataTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    GameData::SetLevelResultPush([this](int index, std::int32_t score) { pushes.push_back({index, score}); });
    GameData::SetPlayingLevelSource([this] { return playing; });
  }

  // A player with levels 1..active unlocked, each with score 100 * level and 1 star, on disk.
  PlayerUserInfor& PlayerAt(int active) {
    PlayerUserInfor& me = NewPlayer();
    me.iLevelActive = active;
    // Stops below active: PlayerAt(10) fills levels 1 to 9, leaves level 10 without score or
    // stars, and sets iStar to 9. A first result for the highest level therefore beats 0.
    for (int level = 1; level < active; ++level) {
      me.arrLevelScore[static_cast<std::size_t>(level - 1)] = 100 * level;
      me.arrStar[static_cast<std::size_t>(level - 1)] = 1;
    }
    me.iStar = active - 1;
    me.save_AllData_pMe();
    return me;
  }

  std::vector<Push> pushes;
  // The level reported as being played; 0 means that none is loaded.
  int playing = 0;
};

TEST_F(GameDataTest, NewRecordUnlocksLevelOneAndWritesIt) {
  NewPlayer();
  EXPECT_EQ(Me().iLevelActive, 0);
  // This query also writes: it raises the 0 of a new record to 1 and saves it.
  EXPECT_EQ(GameData::GetLevelActive(), 1);
  EXPECT_EQ(Me().iLevelActive, 1);
  EXPECT_EQ(FileValue("LevelActive"), "1");
}

TEST_F(GameDataTest, HighestLevelAboveTheLastIsBroughtBackAndWritten) {
  NewPlayer().iLevelActive = 3005;  // as a server might send it
  EXPECT_EQ(GameData::GetLevelActive(), 3000);
  EXPECT_EQ(FileValue("LevelActive"), "3000");
  // Taken after the correction has been saved, so the second query must leave this very file in
  // place.
  const ino_t written = InodeOf(UserDataFile());
  EXPECT_EQ(GameData::GetLevelActive(), 3000);
  EXPECT_EQ(InodeOf(UserDataFile()), written) << "a level in range is not written again";
}

TEST_F(GameDataTest, OnlyABetterScoreIsRecorded) {
  PlayerUserInfor& me = PlayerAt(10);
  // Index 6 is level 7. Its score is raised from 700 to 1500 and saved, so the inodes taken next
  // belong to this state.
  me.arrLevelScore[6] = 1500;
  me.arrStar[6] = 1;
  me.save_AllData_pMe();
  const ino_t data = InodeOf(UserDataFile()), levels = InodeOf(LevelFile());

  // An equal score is not a better one, so the additional star is dropped and neither file is
  // rewritten.
  GameData::SaveLevelStatistics(7, 1500, 2);
  EXPECT_EQ(GameData::GetLevelScore(7), 1500);
  EXPECT_EQ(GameData::GetLevelStar(7), 1) << "stars only come with a better score";
  EXPECT_EQ(InodeOf(UserDataFile()), data);
  EXPECT_EQ(InodeOf(LevelFile()), levels);
  EXPECT_TRUE(pushes.empty());

  GameData::SaveLevelStatistics(7, 1400, 3);
  EXPECT_EQ(GameData::GetLevelStar(7), 1) << "a lower score with more stars changes nothing";
  EXPECT_TRUE(pushes.empty());

  // No request leaves this test (the push is the test's own), so the device may say it has network.
  ::setenv("TELLIMOOR_OFFLINE", "0", 1);
  // Needed for the push to go out at all. TearDown resets the offline mode but not this flag, so
  // it is switched back straight after the save.
  engine::DeviceInfo::SetNetworkAssumed(true);
  GameData::SaveLevelStatistics(7, 1600, 2);
  engine::DeviceInfo::SetNetworkAssumed(false);
  ::setenv("TELLIMOOR_OFFLINE", "1", 1);
  EXPECT_EQ(GameData::GetLevelScore(7), 1600);
  EXPECT_EQ(GameData::GetLevelStar(7), 2);
  EXPECT_EQ(me.iStar, 9 - 1 + 2) << "levels 1..9 had one star each; level 7 now has two";
  EXPECT_EQ(me.arrSynchMark[6], 0) << "synchronised only once the server confirms";
  // One push in total, from the 1600 alone, with index 6 for level 7.
  EXPECT_EQ(pushes, (std::vector<Push>{{6, 1600}}));
  // A separate record filled from disk, so these values cannot come from the one in memory.
  PlayerUserInfor loaded;
  ASSERT_TRUE(loaded.readUserDataAndLevel());
  EXPECT_EQ(loaded.arrLevelScore[6], 1600);
  EXPECT_EQ(loaded.arrStar[6], 2);
  EXPECT_EQ(loaded.iStar, 10);
}

TEST_F(GameDataTest, WithoutNetworkTheResultWaitsUnsynchronised) {
  PlayerAt(3);
  engine::DeviceInfo::SetOfflineMode(true);
  GameData::SaveLevelStatistics(2, 5000, 3);
  EXPECT_TRUE(pushes.empty());
  EXPECT_EQ(GameData::GetLevelScore(2), 5000);
  // The mark stays 0, so the result can still be recognised as not yet sent, while the score
  // itself is already kept.
  EXPECT_EQ(Me().arrSynchMark[1], 0);
  // Nobody to push to is no error either.
  engine::DeviceInfo::SetOfflineMode(false);
  GameData::SetLevelResultPush({});
  // 6000 beats the stored 5000; an equal score would be dropped and prove nothing.
  GameData::SaveLevelStatistics(2, 6000, 3);
  EXPECT_EQ(GameData::GetLevelScore(2), 6000);
}

TEST_F(GameDataTest, UnlockingTheNextLevel) {
  // The next level opens only when the finished level is both the highest unlocked and the one
  // being played, and lies below 3000. With 7 unlocked and 6 loaded, a result for level 7 is kept
  // but 8 stays closed.
  const struct {
    const char* what;
    int active, playing, level, expectedActive;
  } cases[] = {
      {"the highest level, being played", 7, 7, 7, 8},
      {"an earlier level, being played", 7, 4, 4, 7},
      {"the highest level, but another is loaded", 7, 6, 7, 7},
      {"no level loaded", 7, 0, 7, 7},
      {"the last level", 3000, 3000, 3000, 3000},
      {"the level before the last", 2999, 2999, 2999, 3000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Sets the record up anew for each row, so an unlock in one case does not carry over to the
    // next.
    PlayerAt(c.active);
    playing = c.playing;
    // High enough to beat any stored score (level 4 holds 400), so the unlocking rule alone
    // decides the outcome.
    GameData::SaveLevelStatistics(c.level, 1000000, 3);
    EXPECT_EQ(Me().iLevelActive, c.expectedActive);
    EXPECT_EQ(FileValue("LevelActive"), std::to_string(c.expectedActive));
  }
}

TEST_F(GameDataTest, TotalStarsCountOnlyUnlockedLevels) {
  PlayerUserInfor& me = NewPlayer();
  me.iLevelActive = 3;
  me.arrStar[0] = 3;
  me.arrStar[1] = 2;
  me.arrStar[2] = 1;
  me.arrStar[3] = 3;  // beyond the unlocked level
  // 3 + 2 + 1 from levels 1 to 3; the 3 stars set for level 4 are left out.
  EXPECT_EQ(Controller().GetTotalStar(), 6);
  playing = 3;
  GameData::SaveLevelStatistics(3, 10, 2);
  EXPECT_EQ(me.iLevelActive, 4);
  // Level 3 goes from 1 star to 2 and opens level 4, whose 3 stars now count: 10. The sum must be
  // taken after the unlock, or it would be 7.
  EXPECT_EQ(me.iStar, 3 + 2 + 2 + 3);
}

TEST_F(GameDataTest, LevelsOutsideTheRangeAreRefused) {
  PlayerAt(5);
  const ino_t data = InodeOf(UserDataFile()), levels = InodeOf(LevelFile());
  // Both edges just outside 1..3000, a negative level and a very large one. As an array index,
  // level - 1 would be out of bounds for each.
  for (int level : {0, -1, 3001, 1 << 30}) {
    SCOPED_TRACE(level);
    engine::Log::Clear();
    GameData::SaveLevelStatistics(level, 100000, 3);
    GameData::SaveLevelActive(level);
    Me().set_BonusStatus(level, 1);
    EXPECT_EQ(GameData::GetLevelScore(level), 0);
    EXPECT_EQ(GameData::GetLevelStar(level), 0);
    EXPECT_EQ(Me().get_BonusStatus(level), 0);
    // Three changes and three queries are made with the level, and each logs its refusal once.
    EXPECT_EQ(engine::Log::Count("level " + std::to_string(level) + " is not in 1..3000"), 6u);
  }
  EXPECT_EQ(Me().iLevelActive, 5);
  EXPECT_EQ(InodeOf(UserDataFile()), data);
  EXPECT_EQ(InodeOf(LevelFile()), levels);
  EXPECT_TRUE(pushes.empty());
}

TEST_F(GameDataTest, CoinAndBoosterSettersRewriteOnlyThePlayerDataFile) {
  PlayerAt(2);
  const ino_t levels = InodeOf(LevelFile());
  // Pairs each XML element with its setter and getter, so a setter that wrote a neighbouring field
  // would be caught.
  const struct {
    const char* element;
    void (*save)(std::int32_t);
    std::int32_t (*get)();
  } fields[] = {
      {"Coin", GameData::SavePlayerCoin, GameData::GetPlayerCoin},
      {"singleBreaker", GameData::SaveSingleBreaker, GameData::GetSingleBreaker},
      {"rowBreaker", GameData::SaveRowBreaker, GameData::GetRowBreaker},
      {"columnBreaker", GameData::SaveColumnBreaker, GameData::GetColumnBreaker},
      {"rainbowBreaker", GameData::SaveRainbowBreaker, GameData::GetRainbowBreaker},
      {"ovenBreaker", GameData::SaveOvenBreaker, GameData::GetOvenBreaker},
      {"beginFiveMoves", GameData::SaveBeginFiveMoves, GameData::GetBeginFiveMoves},
      {"beginRainbow", GameData::SaveBeginRainbow, GameData::GetBeginRainbow},
      {"beginBombBreaker", GameData::SaveBeginBombBreaker, GameData::GetBeginBombBreaker},
  };
  // Grows by 7 per field (11, 18, 25 and so on), so no two fields share a value that could hide a
  // mix-up.
  std::int32_t value = 11;
  for (const auto& f : fields) {
    SCOPED_TRACE(f.element);
    const ino_t before = InodeOf(UserDataFile());
    f.save(value);
    EXPECT_EQ(f.get(), value);
    EXPECT_NE(InodeOf(UserDataFile()), before);
    EXPECT_EQ(FileValue(f.element), std::to_string(value));
    value += 7;
  }
  // The coins still hold the 11 from the first row after eight other saves, so 11 - 5 leaves 6.
  GameData::SavePlayerCoin(GameData::GetPlayerCoin() - 5);
  EXPECT_EQ(FileValue("Coin"), "6");
  EXPECT_EQ(InodeOf(LevelFile()), levels);
  EXPECT_TRUE(pushes.empty());
}

TEST_F(GameDataTest, WithoutARecordQueriesAnswerZeroAndChangesAreRefused) {
  // Controller() has not been called, so there is no record. The highest level still answers 1,
  // its lowest value, while the other queries answer 0.
  EXPECT_EQ(GameData::GetLevelActive(), 1);
  EXPECT_EQ(GameData::GetLevelScore(5), 0);
  EXPECT_EQ(GameData::GetLevelStar(5), 0);
  EXPECT_EQ(GameData::GetPlayerCoin(), 0);
  GameData::SavePlayerCoin(50);
  EXPECT_TRUE(engine::Log::Contains("SavePlayerCoin: there is no player record yet"));
  // A record whose levels are not filled yet answers 0 and records nothing.
  Controller();
  EXPECT_EQ(GameData::GetLevelScore(5), 0);
  // Refused before anything is saved, so no level file appears.
  GameData::SaveLevelStatistics(5, 100, 1);
  EXPECT_TRUE(engine::Log::Contains("has no levels yet"));
  EXPECT_FALSE(fs::exists(LevelFile()));
}

TEST_F(GameDataTest, BoosterValueText) {
  PlayerUserInfor& me = Me();
  const std::int32_t counts[] = {3, -1, 2, 0, 0, 5, 0, 1};
  // The order here is the order of the numbers in the text, and the loops below rely on it.
  std::int32_t* fields[] = {&me.singleBreaker, &me.rowBreaker,     &me.columnBreaker, &me.rainbowBreaker,
                            &me.ovenBreaker,   &me.beginFiveMoves, &me.beginRainbow,  &me.beginBombBreaker};
  for (int i = 0; i < 8; ++i) *fields[i] = counts[i];
  EXPECT_EQ(me.get_stringBoosterCurrentValue(), "3v0v2v0v0v5v0v1");
  EXPECT_EQ(me.rowBreaker, 0) << "the negative count is 0 in the record";

  // Each 'v' at either end is dropped and the rest is split. Any count of parts other than eight
  // sets all fields to 0, while a part that is empty or no number leaves every field as it was,
  // even those before it. A sign or leading space is accepted, and -1 is kept on reading although
  // writing turns it into 0.
  const struct {
    const char* text;
    std::vector<std::int32_t> expected;  // empty: unchanged
  } reads[] = {
      {"1v2v3v4v5v6v7v8", {1, 2, 3, 4, 5, 6, 7, 8}},
      {"vv9v8v7v6v5v4v3v2vvv", {9, 8, 7, 6, 5, 4, 3, 2}},
      {"v1v2v3v", {0, 0, 0, 0, 0, 0, 0, 0}},
      {"1v2v3v4v5v6v7v8v9", {0, 0, 0, 0, 0, 0, 0, 0}},
      {"", {}},
      {"1v2v3v4vxv6v7v8", {}},
      {"1v2vv4v5v6v7v8", {}},
      {"-1v+2v3v4v5v6v7v 8", {-1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const auto& r : reads) {
    SCOPED_TRACE(r.text);
    // Values from 40 to 47 appear in no expected result, so an untouched field can be told from
    // one that was read.
    for (int i = 0; i < 8; ++i) *fields[i] = 40 + i;
    me.read_BoosterValueFromString(r.text);
    std::vector<std::int32_t> now;
    for (auto* f : fields) now.push_back(*f);
    const std::vector<std::int32_t> unchanged = {40, 41, 42, 43, 44, 45, 46, 47};
    EXPECT_EQ(now, r.expected.empty() ? unchanged : r.expected);
  }
}

TEST_F(GameDataTest, BonusMarks) {
  PlayerAt(5);
  EXPECT_EQ(Me().get_BonusStatus(4), 0);
  // Nothing else saves after this call, so the mark read back below shows that the setter writes
  // the file itself. Level 4 is index 3.
  Me().set_BonusStatus(4, 1);
  EXPECT_EQ(Me().get_BonusStatus(4), 1);
  PlayerUserInfor loaded;
  ASSERT_TRUE(loaded.readUserDataAndLevel());
  EXPECT_EQ(loaded.arrBonusMark[3], 1);
  EXPECT_EQ(loaded.get_BonusStatus(4), 1);
  EXPECT_EQ(loaded.get_BonusStatus(5), 0);
}

TEST_F(GameDataTest, OwnRankingEntriesFollowTheRecord) {
  PlayerUserInfor& me = PlayerAt(12);
  // This id ties the player to the list entries below; the entries with 5 and 6 belong to others.
  me.iIndex_Id = 77;
  me.iCoin = 900;
  ClientGameController& c = Controller();
  // The 1s differ from the player's real values, so an entry that was refreshed stands out.
  auto entry = [](std::int32_t id) {
    PlayerBasicInfor p;
    p.iIndex_Id = id;
    p.iLevelActive = 1;
    p.iStar = 1;
    p.iCoin = 1;
    return p;
  };
  c.pList_UserTop10Level = {entry(5), entry(77)};
  c.pList_UserTop10Star = {entry(77)};
  c.pList_UserTop10Coin = {entry(5), entry(6)};
  c.pList_UserFriends = {entry(77)};
  playing = 12;
  GameData::SaveLevelStatistics(12, 5000, 3);
  // The own entry in each top list takes over the record: level 12 was won, so 13 is open, and its
  // 3 stars join the 11 before it.
  for (const PlayerBasicInfor* own : {&c.pList_UserTop10Level[1], &c.pList_UserTop10Star[0]}) {
    EXPECT_EQ(own->iLevelActive, 13);
    EXPECT_EQ(own->iStar, 14);
    EXPECT_EQ(own->iCoin, 900);
  }
  // Other players' entries stay as they were, and so does the friends list, even though it holds
  // an entry with the player's own id.
  for (const PlayerBasicInfor* other : {&c.pList_UserTop10Level[0], &c.pList_UserTop10Coin[0],
                                        &c.pList_UserTop10Coin[1], &c.pList_UserFriends[0]})
    EXPECT_EQ(other->iLevelActive, 1);
}

TEST_F(GameDataTest, CoordinatorCreatesTheRecordAndTheDeviceSettingsFile) {
  ClientGameController& c = Controller();
  ASSERT_TRUE(c.pMe);
  EXPECT_EQ(c.pMe->strImei_Id, engine::DeviceInfo::UniqueIdentifier());
  EXPECT_EQ(c.pMe->strId_Fb, "1111111111");
  EXPECT_EQ(c.pMe->strName, "Player_00000");
  EXPECT_EQ(c.pMe->iIndex_Icon, 12);
  EXPECT_EQ(c.pMe->iSound, 1);
  EXPECT_EQ(c.pMe->iMusic, 1);
  // The levels are filled in a later step, as NewPlayer() does, so code that runs before it must
  // cope with a record without them.
  EXPECT_FALSE(c.pMe->HasLevelArrays());
  EXPECT_TRUE(c.pList_UserFriends.empty() && c.pList_UserRecommend.empty() &&
              c.pList_UserWaitForAccept.empty() && c.pList_UserTop10Level.empty() &&
              c.pList_UserTop10Star.empty() && c.pList_UserTop10Coin.empty() &&
              c.pList_UserAddFriends.empty());
  // Creating the coordinator is enough to write this file; the test itself has saved nothing.
  ASSERT_TRUE(fs::exists(SettingsFile()));
  EXPECT_NE(DataEncryptor::Decrypt(ReadAll(SettingsFile()))->find("<Music value=\"1\" />"),
            std::string::npos);

  // A second copy (a reloaded start-up scene) destroys itself; the first keeps its record.
  c.pMe->iCoin = 5;
  world.CreateObject("Again")->AddComponent<ClientGameController>();
  world.Step(0.02f);
  EXPECT_EQ(ClientGameController::instance, &c);
  // The 5 was set before the copy appeared, so a new or reset record would show here.
  EXPECT_EQ(c.pMe->iCoin, 5);
}

TEST_F(GameDataTest, CoordinatorReadsStoredSwitchesAtStart) {
  {
    // This must come before Controller(), which creates the coordinator on first use and so reads
    // the switches. Music off differs from the default of 1, so it can only come from the file.
    PlayerUserInfor me;
    me.iMusic = 0;
    me.iSound = 1;
    ASSERT_TRUE(me.save_MusicSoundSetting());
  }
  ClientGameController& c = Controller();
  EXPECT_EQ(c.pMe->iMusic, 0);
  EXPECT_EQ(c.pMe->iSound, 1);
}

TEST_F(GameDataTest, AvatarOfTheLoadedPlayer) {
  ClientGameController& c = Controller();
  for (int i = 0; i < 20; ++i)
    c.arrSpriteAvatarOffline.push_back("Sprites/Avatars/built_in_" + std::to_string(i));
  PlayerUserInfor& me = NewPlayer();
  me.iIndex_Icon = 3;
  me.save_AllData_pMe();
  const struct {
    std::size_t online;
    const char* expected;
  } cases[] = {{20, "online_3"}, {19, "built_in_3"}, {21, "built_in_3"}};
  // The online pictures are used only when there are exactly 20, as many as the built-in ones.
  // With 19 or 21 the same icon number falls back to the built-in picture.
  for (const auto& k : cases) {
    c.arrSpriteAvatarOnline.clear();
    for (std::size_t i = 0; i < k.online; ++i)
      c.arrSpriteAvatarOnline.push_back("online_" + std::to_string(i));
    // Emptied so that the picture checked below must have been set by this read, not by the case
    // before.
    me.spriteAvata.clear();
    ASSERT_TRUE(me.readUserDataAndLevel());
    // Keeps what follows the last slash. "online_3" has none, so npos + 1 wraps to 0 and the whole
    // name is compared.
    EXPECT_EQ(me.spriteAvata.substr(me.spriteAvata.rfind('/') + 1), k.expected) << k.online;
  }
  c.SET_AvatarFor_Me(AvatarType::AVATAR_OFFILE);
  EXPECT_EQ(me.spriteAvata, "Sprites/Avatars/built_in_3");
  me.iIndex_Icon = 25;
  c.SET_AvatarFor_Me(AvatarType::AVATAR_OFFILE);
  // Icon 25 lies outside the 20 pictures 0 to 19, so the avatar becomes empty instead of reading
  // past the list.
  EXPECT_EQ(me.spriteAvata, "");
}

// The key is a scene value of the first GameData; a later copy cannot change it.
TEST_F(GameDataTest, KeyComesFromTheFirstGameDataOfTheScene) {
  // The scene names its components as text, so the types are registered before it is instantiated.
  RegisterDataComponents();
  const std::string key = "ZYXWVUTSRQPONMLKJIHGFEDCBA987654";
  auto scene = engine::SceneFile::Parse(
      nlohmann::json{
          {"objects",
           {{{"name", "GameData"}, {"components", {{{"type", "GameData"}, {"strKeyNumber", key}}}}},
            {{"name", "ClientGameController"}, {"components", {{{"type", "ClientGameController"}}}}}}}}
          .dump(),
      "test scene");
  ASSERT_TRUE(scene);
  scene->Instantiate(world);
  EXPECT_EQ(DataEncryptor::KeyNumber(), key);
  ASSERT_TRUE(GameData::instance && ClientGameController::instance);
  // The coordinator's first file already used the key.
  EXPECT_EQ(XMLParser::PersistentFolder("QVSDataGame").filename(),
            DataEncryptor::GetEncryptedString("QVSDataGame"));
  EXPECT_TRUE(fs::exists(SettingsFile()));
  if (HaveOpenssl()) {
    // Openssl() uses the key now in use, so success shows that the settings file was enciphered
    // with the scene's key and not the default.
    EXPECT_TRUE(Openssl(SettingsFile()));
  }

  auto copy = engine::SceneFile::Parse(
      nlohmann::json{{"objects",
                      {{{"name", "GameData"},
                        {"components", {{{"type", "GameData"}, {"strKeyNumber", std::string(32, 'q')}}}}}}}}
          .dump(),
      "second scene");
  ASSERT_TRUE(copy);
  copy->Instantiate(world);
  // The second scene carries a different key of valid length, so a change would not have been
  // refused for its length. TearDown restores the default for later tests.
  EXPECT_EQ(DataEncryptor::KeyNumber(), key);
}

}  // namespace
