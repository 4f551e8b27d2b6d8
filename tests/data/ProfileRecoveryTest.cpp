#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "data/ProfileFile.h"
#include "tests/data/DataTestSupport.h"

namespace {

using namespace datatest;
using testsupport::EntriesStartingWith;
using testsupport::ReadAll;

void Overwrite(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

struct Damage {
  const char* kind;
  std::string content;
};

// Every way a player data file can be unusable.
std::vector<Damage> UserDataDamage(const std::string& goodContent) {
  const std::string valid = *DataEncryptor::Decrypt(goodContent);
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string xml = valid;
    xml.replace(xml.find(from), from.size(), to);
    return DataEncryptor::Encrypt(xml);
  };
  // A changed last cipher block deciphers to noise, whose last byte is almost never valid padding
  // (and when it is, the noise ends the XML).
  std::string bytes = *DataEncryptor::DecodeBase64(goodContent);
  for (std::size_t i = bytes.size() - 16; i < bytes.size(); ++i)
    bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
  const std::string lastBlockGarbled = DataEncryptor::EncodeBase64(bytes);
  return {
      {"bad Base64", "This is no Base64, and no XML either."},
      {"wrong padding", lastBlockGarbled},
      {"cut short", goodContent.substr(0, goodContent.size() / 2 / 4 * 4)},
      {"empty file", ""},
      {"XML that does not parse", DataEncryptor::Encrypt(valid.substr(0, valid.size() / 2))},
      {"missing element", replaced("<Coin value=\"200\" />", "")},
      {"missing value", replaced("<Coin value=\"200\" />", "<Coin />")},
      {"non-numeric value", replaced("<Coin value=\"200\" />", "<Coin value=\"2OO\" />")},
      {"number too large", replaced("<Coin value=\"200\" />", "<Coin value=\"2147483648\" />")},
      {"not a boolean",
       replaced("<IsCreateOnServer value=\"False\" />", "<IsCreateOnServer value=\"yes\" />")},
      {"plain XML, damaged", valid.substr(0, valid.size() - 5)},
  };
}

std::vector<Damage> LevelDamage(const std::string& goodContent) {
  const std::string valid = *DataEncryptor::Decrypt(goodContent);
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string xml = valid;
    xml.replace(xml.find(from), from.size(), to);
    return DataEncryptor::Encrypt(xml);
  };
  const std::string level4 = "<Level iLevel=\"4\" iScore=\"900\" iStar=\"3\" iBonus=\"1\" iSynched=\"0\" />";
  return {
      {"bad Base64", "%%%"},
      {"cut short", goodContent.substr(0, goodContent.size() - 100)},
      {"XML that does not parse", DataEncryptor::Encrypt(valid.substr(0, valid.size() - 20))},
      {"non-numeric score",
       replaced(level4, "<Level iLevel=\"4\" iScore=\"nine\" iStar=\"3\" iBonus=\"1\" iSynched=\"0\" />")},
      {"star out of byte range",
       replaced(level4, "<Level iLevel=\"4\" iScore=\"900\" iStar=\"300\" iBonus=\"1\" iSynched=\"0\" />")},
      {"missing attribute",
       replaced(level4, "<Level iLevel=\"4\" iScore=\"900\" iStar=\"3\" iBonus=\"1\" />")},
      {"non-numeric index",
       replaced(level4, "<Level iLevel=\"four\" iScore=\"900\" iStar=\"3\" iBonus=\"1\" iSynched=\"0\" />")},
  };
}

class ProfileRecoveryTest : public ProfileTest {
 protected:
  // Saves state A (100 coins, level 5 at 500) and then state B (200 coins, level 5 at 900): the
  // files hold B, their backups A.
  void SaveTwoStates() {
    PlayerUserInfor& me = NewPlayer();
    me.iCoin = 100;
    me.arrLevelScore[4] = 500;
    me.arrStar[4] = 1;
    ASSERT_TRUE(me.save_AllData_pMe());
    me.iCoin = 200;
    me.arrLevelScore[4] = 900;
    me.arrStar[4] = 3;
    me.arrBonusMark[4] = 1;
    ASSERT_TRUE(me.save_AllData_pMe());
    ASSERT_TRUE(fs::exists(BackupPathOf(UserDataFile())));
    ASSERT_TRUE(fs::exists(BackupPathOf(LevelFile())));
  }

  std::vector<std::string> SetAside(const fs::path& file) {
    return EntriesStartingWith(file.parent_path(), file.filename().string() + ".damaged-");
  }
};

TEST_F(ProfileRecoveryTest, BackupIsThePreviousVersion) {
  SaveTwoStates();
  ASSERT_TRUE(XMLParser::ParseFile(BackupPathOf(UserDataFile()), true));
  const std::string backup = *DataEncryptor::Decrypt(ReadAll(BackupPathOf(UserDataFile())));
  EXPECT_NE(backup.find("<Coin value=\"100\" />"), std::string::npos);
  const std::string current = *DataEncryptor::Decrypt(ReadAll(UserDataFile()));
  EXPECT_NE(current.find("<Coin value=\"200\" />"), std::string::npos);
}

TEST_F(ProfileRecoveryTest, DamagedPlayerDataIsSetAsideAndRestoredFromTheBackup) {
  SaveTwoStates();
  const std::string good = ReadAll(UserDataFile());
  const std::string backup = ReadAll(BackupPathOf(UserDataFile()));
  for (const Damage& damage : UserDataDamage(good)) {
    SCOPED_TRACE(damage.kind);
    engine::Log::Clear();
    Overwrite(UserDataFile(), damage.content);
    for (const auto& old : SetAside(UserDataFile())) fs::remove(ProfileFolder() / old);

    PlayerUserInfor loaded;
    ASSERT_TRUE(loaded.readUserDataAndLevel());
    EXPECT_EQ(loaded.iCoin, 100) << "the backup's state";
    EXPECT_EQ(loaded.arrLevelScore[4], 900) << "the level file was not damaged";
    EXPECT_EQ(ReadAll(UserDataFile()), backup);
    EXPECT_EQ(ReadAll(BackupPathOf(UserDataFile())), backup);
    const auto aside = SetAside(UserDataFile());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(ProfileFolder() / aside[0]), damage.content) << "kept byte for byte";
    EXPECT_EQ(engine::Log::Count("UserData.xml is damaged"), 1u);
    EXPECT_EQ(engine::Log::Count("restored from the backup"), 1u);
  }
}

TEST_F(ProfileRecoveryTest, DamagedLevelFileIsSetAsideAndRestoredFromTheBackup) {
  SaveTwoStates();
  const std::string good = ReadAll(LevelFile());
  const std::string backup = ReadAll(BackupPathOf(LevelFile()));
  for (const Damage& damage : LevelDamage(good)) {
    SCOPED_TRACE(damage.kind);
    engine::Log::Clear();
    Overwrite(LevelFile(), damage.content);
    for (const auto& old : SetAside(LevelFile())) fs::remove(ProfileFolder() / old);

    PlayerUserInfor loaded;
    ASSERT_TRUE(loaded.readUserDataAndLevel());
    EXPECT_EQ(loaded.iCoin, 200);
    EXPECT_EQ(loaded.arrLevelScore[4], 500) << "the backup's state";
    EXPECT_EQ(loaded.arrStar[4], 1);
    EXPECT_EQ(loaded.arrBonusMark[4], 0);
    EXPECT_EQ(ReadAll(LevelFile()), backup);
    const auto aside = SetAside(LevelFile());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(ProfileFolder() / aside[0]), damage.content);
    EXPECT_EQ(engine::Log::Count("UserLevelsScore.xml is damaged"), 1u);
  }
}

// A missing file is brought back from its backup like a damaged one, and the coordinator's start
// then goes on with the whole profile.
TEST_F(ProfileRecoveryTest, MissingFileIsRestoredFromTheBackup) {
  SaveTwoStates();
  Me().iMusic = 0;
  ASSERT_TRUE(Me().save_MusicSoundSetting());
  Me().iMusic = 1;
  ASSERT_TRUE(Me().save_MusicSoundSetting());
  for (const fs::path& file : {LevelFile(), UserDataFile(), SettingsFile()}) {
    SCOPED_TRACE(file.filename().string());
    engine::Log::Clear();
    const std::string backup = ReadAll(BackupPathOf(file));
    const std::string current = ReadAll(file);
    fs::remove(file);

    Me() = PlayerUserInfor();
    Controller().LoadOrCreateLocalProfile();
    const bool music = file == SettingsFile();
    if (music) {
      EXPECT_EQ(Me().get_MusicSetting(), 0) << "the backup's value";
    }
    EXPECT_EQ(Me().iCoin, file == UserDataFile() ? 100 : 200);
    EXPECT_EQ(Me().arrLevelScore[4], file == LevelFile() ? 500 : 900);
    EXPECT_EQ(ReadAll(file), backup) << "copied back";
    EXPECT_EQ(engine::Log::Count(file.filename().string() + " is missing; restored from the backup"), 1u);
    EXPECT_EQ(engine::Log::Lines().size(), 1u);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << current;
  }
}

// A file lost beyond its backup costs what it held, never what the other file holds: lost level
// results start afresh beside the player's coins and boosters; lost player data starts afresh
// beside the level results, with the levels won still open. One log line says which.
TEST_F(ProfileRecoveryTest, ALostFileNeverWipesWhatTheOtherHolds) {
  struct Loss {
    const char* how;
    bool damaged;        // else missing
    const char* backup;  // nullptr: no backup
  };
  const Loss losses[] = {
      {"missing, no backup", false, nullptr},
      {"missing, damaged backup", false, "also damaged"},
      {"damaged, no backup", true, nullptr},
      {"damaged, damaged backup", true, "also damaged"},
  };
  for (const bool levelsLost : {true, false}) {
    for (const Loss& loss : losses) {
      const fs::path lost = levelsLost ? LevelFile() : UserDataFile();
      SCOPED_TRACE(lost.filename().string() + " " + loss.how);
      fs::remove_all(ProfileFolder());
      {
        PlayerUserInfor me;
        me.iCoin = 250;
        me.rowBreaker = 3;
        me.iLevelActive = 9;
        me.CreateLevelArrays();
        me.arrLevelScore[4] = 900;  // level 5
        me.arrStar[4] = 3;
        me.arrLevelScore[7] = 400;  // level 8, the last won
        me.arrStar[7] = 1;
        ASSERT_TRUE(me.save_AllData_pMe());
      }
      if (loss.damaged)
        Overwrite(lost, "<Damaged");
      else
        fs::remove(lost);
      if (loss.backup) Overwrite(BackupPathOf(lost), loss.backup);
      engine::Log::Clear();

      Me() = PlayerUserInfor();
      Controller().LoadOrCreateLocalProfile();
      const PlayerUserInfor& me = Me();
      ASSERT_TRUE(me.HasLevelArrays());
      if (levelsLost) {
        EXPECT_EQ(me.iCoin, 250);
        EXPECT_EQ(me.rowBreaker, 3);
        EXPECT_EQ(me.iLevelActive, 9);
        EXPECT_EQ(me.arrLevelScore[4], 0);
        EXPECT_EQ(engine::Log::Count("the player data is kept and the level results start afresh"), 1u);
      } else {
        EXPECT_EQ(me.iCoin, 0);
        EXPECT_EQ(me.rowBreaker, 0);
        EXPECT_EQ(me.arrLevelScore[4], 900);
        EXPECT_EQ(me.arrStar[7], 1);
        EXPECT_EQ(me.iLevelActive, 9) << "the level after the last one won";
        EXPECT_EQ(me.iStar, 4);
        EXPECT_EQ(engine::Log::Count("the level results are kept and the player data starts afresh"), 1u);
      }
      EXPECT_EQ(engine::Log::Count(lost.filename().string() + (loss.damaged ? " is damaged" : " is missing")),
                1u);
      EXPECT_EQ(engine::Log::Lines().size(), 1u) << "one line";
      if (loss.damaged) {
        const auto aside = SetAside(lost);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadAll(ProfileFolder() / aside[0]), "<Damaged");
      }
      if (loss.backup) {
        EXPECT_EQ(ReadAll(BackupPathOf(lost)), loss.backup) << "the backup is left alone";
      }

      // Both files are there again, and the next start reads them without a word.
      engine::Log::Clear();
      PlayerUserInfor next;
      ASSERT_TRUE(next.readUserDataAndLevel());
      EXPECT_EQ(next.iCoin, me.iCoin);
      EXPECT_EQ(next.arrLevelScore, me.arrLevelScore);
      EXPECT_TRUE(engine::Log::Lines().empty());
    }
  }
}

// A damaged backup beside a good file is no help the day the file is lost: it is said once, and the
// next save puts a good one in its place.
TEST_F(ProfileRecoveryTest, ADamagedBackupIsReportedOnceAndReplacedByTheNextSave) {
  for (const bool levels : {false, true}) {
    const fs::path file = levels ? LevelFile() : UserDataFile();
    SCOPED_TRACE(file.filename().string());
    fs::remove_all(ProfileFolder());
    SaveTwoStates();
    Overwrite(BackupPathOf(file), "garbage");
    engine::Log::Clear();
    PlayerUserInfor me;
    ASSERT_TRUE(me.readUserDataAndLevel());
    EXPECT_EQ(me.iCoin, 200);
    EXPECT_EQ(engine::Log::Count(file.filename().string() + ".bak is damaged"), 1u);
    EXPECT_EQ(engine::Log::Lines().size(), 1u);
    PlayerUserInfor again;
    ASSERT_TRUE(again.readUserDataAndLevel());
    EXPECT_EQ(engine::Log::Lines().size(), 1u) << "said once";
    ASSERT_TRUE(me.save_AllData_pMe());
    EXPECT_TRUE(XMLParser::ParseFile(BackupPathOf(file), true)) << "the next save leaves a good backup";
  }
}

// A file read before and changed since by someone else, even to the same size at once, is read
// as it is now, not as it was.
TEST_F(ProfileRecoveryTest, AFileChangedSinceTheLastReadIsReadAgain) {
  SaveTwoStates();
  PlayerUserInfor first;
  ASSERT_TRUE(first.readUserDataAndLevel());
  ASSERT_EQ(first.iCoin, 200);
  std::string xml = *DataEncryptor::Decrypt(ReadAll(UserDataFile()));
  xml.replace(xml.find("<Coin value=\"200\" />"), 20, "<Coin value=\"300\" />");
  const std::string changed = DataEncryptor::Encrypt(xml);
  ASSERT_EQ(changed.size(), ReadAll(UserDataFile()).size());
  Overwrite(UserDataFile(), changed);
  PlayerUserInfor second;
  ASSERT_TRUE(second.readUserDataAndLevel());
  EXPECT_EQ(second.iCoin, 300);
  Overwrite(UserDataFile(), "garbage");
  PlayerUserInfor third;
  ASSERT_TRUE(third.readUserDataAndLevel());
  EXPECT_EQ(third.iCoin, 100) << "damaged now: the backup's state";
}

// A profile entry that is a folder (or any other non-file) is set aside like a damaged file and the
// backup takes its place; a backup that is not a file is set aside at the next save.
TEST_F(ProfileRecoveryTest, AnEntryThatIsNotAFileIsSetAside) {
  for (const bool levels : {false, true}) {
    for (const bool backup : {false, true}) {
      const fs::path file = levels ? LevelFile() : UserDataFile();
      const fs::path entry = backup ? BackupPathOf(file) : file;
      SCOPED_TRACE(entry.filename().string());
      fs::remove_all(ProfileFolder());
      SaveTwoStates();
      fs::remove(entry);
      fs::create_directories(entry / "inside");
      engine::Log::Clear();
      PlayerUserInfor me;
      ASSERT_TRUE(me.readUserDataAndLevel());
      EXPECT_EQ(me.iCoin, backup || levels ? 200 : 100);
      EXPECT_EQ(me.arrLevelScore[4], backup || !levels ? 900 : 500);
      const auto aside = SetAside(entry);
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_TRUE(fs::is_directory(ProfileFolder() / aside[0] / "inside")) << "kept as it was";
      ASSERT_TRUE(me.save_AllData_pMe());
      EXPECT_TRUE(fs::is_regular_file(file));
      EXPECT_TRUE(XMLParser::ParseFile(BackupPathOf(file), true));
    }
  }
}

// Both files lost: the record starts anew, one line per file.
TEST_F(ProfileRecoveryTest, BothFilesLostStartANewRecord) {
  SaveTwoStates();
  for (const fs::path& file : {UserDataFile(), LevelFile()}) {
    Overwrite(file, "garbage");
    fs::remove(BackupPathOf(file));
  }
  PlayerUserInfor fresh;
  fresh.iCoin = 7;
  EXPECT_FALSE(fresh.readUserDataAndLevel());
  EXPECT_EQ(fresh.iCoin, 7) << "nothing at all is taken";
  EXPECT_FALSE(fresh.HasLevelArrays());
  EXPECT_EQ(engine::Log::Count("starting from a new record"), 2u);
  EXPECT_EQ(SetAside(UserDataFile()).size(), 1u);
  EXPECT_EQ(SetAside(LevelFile()).size(), 1u);
}

TEST_F(ProfileRecoveryTest, DamagedDeviceSettingsAreRestored) {
  PlayerUserInfor& me = Me();
  me.iMusic = 0;
  me.iSound = 0;
  ASSERT_TRUE(me.save_MusicSoundSetting());
  me.iMusic = 1;
  ASSERT_TRUE(me.save_MusicSoundSetting());
  Overwrite(SettingsFile(), DataEncryptor::Encrypt("<DeviceSetting><Sound value=\"1\" /></DeviceSetting>"));
  PlayerUserInfor other;
  EXPECT_EQ(other.get_MusicSetting(), 0) << "the backup's value";
  EXPECT_EQ(other.get_SoundSetting(), 0);
  EXPECT_EQ(engine::Log::Count("DeviceSetting.xml is damaged"), 1u);
  EXPECT_EQ(SetAside(SettingsFile()).size(), 1u);
}

// A file damaged while the game runs is not made the backup by the next save: the older, good
// backup stays and the damaged file is kept aside.
TEST_F(ProfileRecoveryTest, SaveOverADamagedFileKeepsTheGoodBackup) {
  SaveTwoStates();
  const std::string backup = ReadAll(BackupPathOf(UserDataFile()));
  Overwrite(UserDataFile(), "garbage written by something else");
  Me().iCoin = 300;
  ASSERT_TRUE(Me().save_UserDataToXml());
  EXPECT_EQ(ReadAll(BackupPathOf(UserDataFile())), backup);
  const auto aside = SetAside(UserDataFile());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadAll(ProfileFolder() / aside[0]), "garbage written by something else");
  PlayerUserInfor loaded;
  ASSERT_TRUE(loaded.readUserDataAndLevel());
  EXPECT_EQ(loaded.iCoin, 300);
}

// A process killed at any moment of a save leaves a readable profile: the old one or the new one.
TEST_F(ProfileRecoveryTest, KilledDuringSavesNeverLeavesAnUnreadableProfile) {
  PlayerUserInfor& me = NewPlayer();
  // Two saves, so the backups exist before the first kill: on a loaded machine the child may be
  // killed before it finishes a save of its own.
  ASSERT_TRUE(me.save_AllData_pMe());
  ASSERT_TRUE(me.save_AllData_pMe());
  std::mt19937 random(12345);
  int killedMidSave = 0;
  const char* leftovers[] = {"UserData.xml.tmp-", "UserLevelsScore.xml.tmp-", "UserData.xml.bak.tmp-",
                             "UserLevelsScore.xml.bak.tmp-"};
  for (int round = 0; round < 40; ++round) {
    // Leftovers of the previous kill would be cleared by the next save anyway; clearing them here
    // lets the count below see this round's kill only.
    for (const char* leftover : leftovers)
      for (const auto& name : EntriesStartingWith(ProfileFolder(), leftover))
        fs::remove(ProfileFolder() / name);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Saves as fast as it can until killed; every save changes both files.
      for (int i = 1; i < 100000; ++i) {
        me.iCoin = round * 100000 + i;
        me.arrLevelScore[static_cast<std::size_t>(i % 3000)] = i;
        me.save_AllData_pMe();
      }
      ::_exit(0);
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(2000, 40000)(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child finished all its saves before the kill";
    for (const char* leftover : leftovers)
      if (!EntriesStartingWith(ProfileFolder(), leftover).empty()) {
        ++killedMidSave;
        break;
      }

    engine::Log::Clear();
    PlayerUserInfor loaded;
    ASSERT_TRUE(loaded.readUserDataAndLevel()) << "round " << round;
    EXPECT_FALSE(engine::Log::Contains("damaged")) << "round " << round;
    EXPECT_GE(loaded.iCoin, 0);
    EXPECT_TRUE(XMLParser::ParseFile(BackupPathOf(UserDataFile()), true)) << "round " << round;
    EXPECT_TRUE(XMLParser::ParseFile(BackupPathOf(LevelFile()), true)) << "round " << round;
  }
  // The kills must really land inside saves for the test to mean anything.
  EXPECT_GT(killedMidSave, 0);
  std::cout << "kills that interrupted a write: " << killedMidSave << " of 40\n";
}

// The files as they lie on disk, before any reconciliation: the unlocked level the player data
// holds and the highest level the results hold as won (-1 when a file does not read).
std::pair<int, int> RawPair() {
  auto data = XMLParser::ParseFile(UserDataFile(), true);
  auto levels = XMLParser::ParseFile(LevelFile(), true);
  if (!data || !levels) return {-1, -1};
  const int active = data->document_element().child("LevelActive").attribute("value").as_int(-1);
  int won = 0;
  for (pugi::xml_node level : levels->document_element().children("Level"))
    if (level.attribute("iScore").as_int() > 0) won = std::max(won, level.attribute("iLevel").as_int() + 1);
  return {active, won};
}

// Wins saved one after another, each killed at a random moment: a kill between the two files
// leaves the result of a level won without its unlock, which the read takes up again. Whatever
// the moment, a loaded profile has every level won so far and the level after the last one open.
TEST_F(ProfileRecoveryTest, KilledBetweenTheTwoFilesKeepsEveryResultAndItsUnlock) {
  PlayerUserInfor& me = NewPlayer();
  me.iLevelActive = 1;
  ASSERT_TRUE(me.save_AllData_pMe());
  ASSERT_TRUE(me.save_AllData_pMe());
  std::mt19937 random(777);
  int split = 0;
  for (int round = 0; round < 40; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Starts from what is stored and wins the next level, as fast as saves go.
      PlayerUserInfor player;
      player.readUserDataAndLevel();
      for (int level = player.iLevelActive; level < 3000; ++level) {
        player.arrLevelScore[static_cast<std::size_t>(level - 1)] = 1000 + level;
        player.arrStar[static_cast<std::size_t>(level - 1)] = 1 + level % 3;
        player.iLevelActive = level + 1;
        player.save_AllData_pMe();
      }
      ::_exit(0);
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(5000, 150000)(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child won every level before the kill";
    const auto [active, won] = RawPair();
    if (active >= 0 && won >= active) ++split;

    PlayerUserInfor loaded;
    ASSERT_TRUE(loaded.readUserDataAndLevel()) << "round " << round;
    int highest = 0;
    for (int level = 1; level <= 3000; ++level)
      if (loaded.arrLevelScore[static_cast<std::size_t>(level - 1)] > 0) highest = level;
    EXPECT_EQ(loaded.iLevelActive, highest + 1) << "round " << round;
    for (int level = 1; level <= highest; ++level)
      ASSERT_EQ(loaded.arrLevelScore[static_cast<std::size_t>(level - 1)], 1000 + level)
          << "round " << round << ": the result of level " << level << " was dropped";
  }
  // Only a kill that lands between the two renames shows the fault this guards against.
  EXPECT_GT(split, 0) << "no kill landed between the two files";
  std::cout << "kills between the two files: " << split << " of 40\n";
}

}  // namespace

namespace {

// A save is written only when it changes the file: the same content leaves the file (its inode)
// and its backup as they were, whoever wrote the file last, and anything else is written.
struct UnchangedSaveCase {
  const char* name;
  bool sameContent;
  bool rewrittenBehindOurBack;  // another program (or an earlier run) wrote the same bytes since
  bool written;
};

class UnchangedSaveTest : public datatest::ProfileTest,
                          public ::testing::WithParamInterface<UnchangedSaveCase> {};

TEST_P(UnchangedSaveTest, WritesOnlyWhatChanged) {
  const UnchangedSaveCase& c = GetParam();
  PlayerUserInfor& me = NewPlayer();
  me.iCoin = 100;
  ASSERT_TRUE(me.save_AllData_pMe());
  me.iCoin = 150;
  ASSERT_TRUE(me.save_AllData_pMe());  // so that there is a backup to keep
  const std::string bytes = ReadAll(UserDataFile());
  if (c.rewrittenBehindOurBack) {
    // Same bytes, new file: this process no longer knows the file, and must look at it.
    const fs::path copy = UserDataFile().string() + ".copy";
    std::ofstream(copy, std::ios::binary) << bytes;
    fs::rename(copy, UserDataFile());
  }
  const ino_t file = InodeOf(UserDataFile()), backup = InodeOf(BackupPathOf(UserDataFile()));
  const std::string backupBytes = ReadAll(BackupPathOf(UserDataFile()));
  if (!c.sameContent) me.iCoin = 175;
  ASSERT_TRUE(me.save_AllData_pMe());
  EXPECT_EQ(InodeOf(UserDataFile()) != file, c.written) << c.name;
  EXPECT_EQ(InodeOf(BackupPathOf(UserDataFile())) != backup, c.written) << c.name;
  const std::string now = *DataEncryptor::Decrypt(ReadAll(UserDataFile()));
  EXPECT_NE(now.find(c.sameContent ? "<Coin value=\"150\" />" : "<Coin value=\"175\" />"), std::string::npos);
  if (!c.written) {
    EXPECT_EQ(ReadAll(BackupPathOf(UserDataFile())), backupBytes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Saves, UnchangedSaveTest,
    ::testing::Values(UnchangedSaveCase{"same content", true, false, false},
                      UnchangedSaveCase{"same content, file replaced since", true, true, false},
                      UnchangedSaveCase{"changed content", false, false, true},
                      UnchangedSaveCase{"changed content, file replaced since", false, true, true}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

}  // namespace
