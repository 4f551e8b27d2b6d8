/*
 * Checks that a player record survives being written to its three XML files and read back, and
 * pins down what those files hold. The usual path is to fill or create the fixture's record, save
 * it, then load a second PlayerUserInfor or open the file directly with XMLParser or openssl, so a
 * mistake made alike in writing and reading still shows. The record, data directory, log, cipher
 * key and resource root are shared state: a test saves before it loads, and puts a changed key or
 * root back before going on.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <pugixml.hpp>

#include "data/ProfileFile.h"
#include "engine/core/Resources.h"
#include "tests/data/DataTestSupport.h"

namespace {

using namespace datatest;
using testsupport::ReadAll;

// A record with something different in every field.
void FillDistinct(PlayerUserInfor& me) {
  me.iIndex_Id = 4711;
  me.strId_Fb = "20480001";
  // The ampersand, angle brackets and quotes must be escaped on writing and unescaped on reading,
  // or the name does not come back equal.
  me.strName = "Anna & <Ben> \"quoted\"";
  me.iLevelActive = 42;
  me.iStar = 99;
  me.iCoin = -3;
  me.iIndex_Icon = 7;
  me.bIsCreateOnServer = true;
  me.singleBreaker = 1;
  me.rowBreaker = 2;
  me.columnBreaker = 3;
  me.rainbowBreaker = 4;
  me.ovenBreaker = 5;
  me.beginFiveMoves = 6;
  me.beginRainbow = 7;
  me.beginBombBreaker = 8;
  me.m_iUserLevelRank = 11;
  me.m_iUserStarRank = 12;
  me.m_iUserCoinRank = 13;
  // The arrays must exist before the loop, which writes by index and does not grow them.
  me.CreateLevelArrays();
  // The periods 7, 4, 3 and 5 differ, so arrays stored in each other's place do not compare equal.
  // Index 1 gets score 1 * 37 - 5 = 32, star 1 and both marks 0; index 15 gets score 550, star 3
  // and both marks 1.
  for (int i = 0; i < PlayerUserInfor::kLevelCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    me.arrLevelScore[k] = i % 7 == 0 ? 0 : i * 37 - 5;
    me.arrStar[k] = static_cast<std::uint8_t>(i % 4);
    me.arrBonusMark[k] = static_cast<std::uint8_t>(i % 3 == 0);
    me.arrSynchMark[k] = static_cast<std::uint8_t>(i % 5 == 0);
  }
  // The largest 32-bit signed score sits in the last slot and the largest byte in the one before,
  // so a narrower type or a loop that stops early loses a value.
  me.arrLevelScore[2999] = 2147483647;
  me.arrStar[2998] = 255;
}

// EXPECT lets one run list every field that differs. iMusic and iSound are left out because they
// travel in the settings file, and strImei_Id because the file takes the device's own identifier
// instead.
void ExpectSameSavedFields(const PlayerUserInfor& a, const PlayerUserInfor& b) {
  EXPECT_EQ(a.iIndex_Id, b.iIndex_Id);
  EXPECT_EQ(a.strId_Fb, b.strId_Fb);
  EXPECT_EQ(a.strName, b.strName);
  EXPECT_EQ(a.iLevelActive, b.iLevelActive);
  EXPECT_EQ(a.iStar, b.iStar);
  EXPECT_EQ(a.iCoin, b.iCoin);
  EXPECT_EQ(a.iIndex_Icon, b.iIndex_Icon);
  EXPECT_EQ(a.bIsCreateOnServer, b.bIsCreateOnServer);
  EXPECT_EQ(a.singleBreaker, b.singleBreaker);
  EXPECT_EQ(a.rowBreaker, b.rowBreaker);
  EXPECT_EQ(a.columnBreaker, b.columnBreaker);
  EXPECT_EQ(a.rainbowBreaker, b.rainbowBreaker);
  EXPECT_EQ(a.ovenBreaker, b.ovenBreaker);
  EXPECT_EQ(a.beginFiveMoves, b.beginFiveMoves);
  EXPECT_EQ(a.beginRainbow, b.beginRainbow);
  EXPECT_EQ(a.beginBombBreaker, b.beginBombBreaker);
  EXPECT_EQ(a.m_iUserLevelRank, b.m_iUserLevelRank);
  EXPECT_EQ(a.m_iUserStarRank, b.m_iUserStarRank);
  EXPECT_EQ(a.m_iUserCoinRank, b.m_iUserCoinRank);
  EXPECT_EQ(a.arrLevelScore, b.arrLevelScore);
  EXPECT_EQ(a.arrStar, b.arrStar);
  EXPECT_EQ(a.arrBonusMark, b.arrBonusMark);
  EXPECT_EQ(a.arrSynchMark, b.arrSynchMark);
}

using ProfileFilesTest = ProfileTest;

TEST_F(ProfileFilesTest, AllThreeFilesRoundTrip) {
  PlayerUserInfor& me = Me();
  FillDistinct(me);
  me.iMusic = 0;
  me.iSound = 1;
  ASSERT_TRUE(me.save_AllData_pMe());
  ASSERT_TRUE(me.save_MusicSoundSetting());

  PlayerUserInfor loaded;
  ASSERT_TRUE(loaded.readUserDataAndLevel());
  ExpectSameSavedFields(loaded, me);
  EXPECT_EQ(loaded.get_MusicSetting(), 0);
  EXPECT_EQ(loaded.get_SoundSetting(), 1);
  // Both settings are flipped and saved through me, while loaded is not touched. Its getters must
  // still give the new values, so they cannot answer from a copy kept since the first read.
  me.iSound = 0;
  me.iMusic = 1;
  ASSERT_TRUE(me.save_MusicSoundSetting());
  EXPECT_EQ(loaded.get_SoundSetting(), 0);
  EXPECT_EQ(loaded.get_MusicSetting(), 1);
  EXPECT_FALSE(engine::Log::Contains("damaged"));
}

TEST_F(ProfileFilesTest, FolderAndFileNames) {
  NewPlayer().save_AllData_pMe();
  Me().save_MusicSoundSetting();
  // The folder on disk carries the enciphered form of the name, so its path changes with the key.
  const std::string folder = DataEncryptor::GetEncryptedString("QVSDataGame");
  EXPECT_EQ(ProfileFolder(), data.Path() / folder);
  for (const char* name : {"UserData.xml", "UserLevelsScore.xml", "DeviceSetting.xml"})
    EXPECT_TRUE(fs::is_regular_file(data / folder / name)) << name;
  // The last argument tells whether the folder name is still to be enciphered: the plain name with
  // true and the enciphered one with false reach the same folder, while the plain name with false
  // finds nothing.
  EXPECT_TRUE(XMLParser::FileExistsInDirectory("UserData.xml", "QVSDataGame", true));
  EXPECT_TRUE(XMLParser::FileExistsInDirectory("UserData.xml", folder, false));
  EXPECT_FALSE(XMLParser::FileExistsInDirectory("UserData.xml", "QVSDataGame", false));
  EXPECT_FALSE(XMLParser::FileExistsInDirectory("Other.xml", "QVSDataGame", true));
}

// What the standard tool deciphers is the document described to the server team and to anyone
// who must rescue a profile by hand.
TEST_F(ProfileFilesTest, FilesDecipherWithOpensslToTheDescribedXml) {
  if (!HaveOpenssl()) GTEST_SKIP() << "no /usr/bin/openssl";
  PlayerUserInfor& me = Me();
  FillDistinct(me);
  me.iMusic = 0;
  ASSERT_TRUE(me.save_AllData_pMe());
  ASSERT_TRUE(me.save_MusicSoundSetting());

  for (const fs::path& file : {UserDataFile(), LevelFile(), SettingsFile()}) {
    const std::string content = ReadAll(file);
    EXPECT_EQ(content.find_first_of("\r\n"), std::string::npos) << "one line of Base64";
    EXPECT_NE(content.substr(0, 3), "\xEF\xBB\xBF") << "no byte-order mark";
  }

  auto userXml = Openssl(UserDataFile());
  ASSERT_TRUE(userXml);
  EXPECT_EQ(userXml->rfind("<?xml", 0), std::string::npos);
  pugi::xml_document user;
  ASSERT_TRUE(user.load_string(userXml->c_str()));
  // Entry i of both tables is compared with the i-th child of the root, so order matters. The coin
  // rank stands before the star rank, which is why the values end in 13, 12 although FillDistinct
  // sets 12 for stars and 13 for coins.
  const char* names[] = {"Index_Id",         "Imei_Id",       "FB_Id",          "UserName",
                         "LevelActive",      "Star",          "Coin",           "Index_Icon",
                         "IsCreateOnServer", "singleBreaker", "rowBreaker",     "columnBreaker",
                         "rainbowBreaker",   "ovenBreaker",   "beginFiveMoves", "beginRainbow",
                         "beginBombBreaker", "UserLevelRank", "UserCoinRank",   "UserStarRank"};
  const std::string values[] = {"4711",     engine::DeviceInfo::UniqueIdentifier(),
                                "20480001", me.strName,
                                "42",       "99",
                                "-3",       "7",
                                "True",     "1",
                                "2",        "3",
                                "4",        "5",
                                "6",        "7",
                                "8",        "11",
                                "13",       "12"};
  int i = 0;
  for (pugi::xml_node child : user.document_element().children()) {
    // Stops before the tables are read past their 20 entries; the check after the loop catches a
    // file with too few.
    ASSERT_LT(i, 20);
    EXPECT_STREQ(child.name(), names[i]);
    EXPECT_EQ(child.attribute("value").value(), values[i]) << names[i];
    ++i;
  }
  EXPECT_EQ(i, 20);

  auto levelXml = Openssl(LevelFile());
  ASSERT_TRUE(levelXml);
  EXPECT_EQ(levelXml->rfind("<?xml", 0), std::string::npos);
  pugi::xml_document levels;
  ASSERT_TRUE(levels.load_string(levelXml->c_str()));
  int index = 0;
  for (pugi::xml_node level : levels.document_element().children()) {
    ASSERT_STREQ(level.name(), "Level");
    const auto k = static_cast<std::size_t>(index);
    // Collecting the pairs in file order lets one comparison check the attributes' names, order,
    // values and number. For index 1 the list is iLevel=1, iScore=32, iStar=1, iBonus=0,
    // iSynched=0.
    std::vector<std::string> attributes;
    for (pugi::xml_attribute a : level.attributes())
      attributes.push_back(std::string(a.name()) + "=" + a.value());
    const std::vector<std::string> expected = {
        "iLevel=" + std::to_string(index), "iScore=" + std::to_string(me.arrLevelScore[k]),
        "iStar=" + std::to_string(me.arrStar[k]), "iBonus=" + std::to_string(me.arrBonusMark[k]),
        "iSynched=" + std::to_string(me.arrSynchMark[k])};
    ASSERT_EQ(attributes, expected);
    ++index;
  }
  EXPECT_EQ(index, 3000);

  auto settingsXml = Openssl(SettingsFile());
  ASSERT_TRUE(settingsXml);
  pugi::xml_document settings;
  ASSERT_TRUE(settings.load_string(settingsXml->c_str()));
  EXPECT_STREQ(settings.document_element().child("Sound").attribute("value").value(), "1");
  EXPECT_STREQ(settings.document_element().child("Music").attribute("value").value(), "0");
}

TEST_F(ProfileFilesTest, PlainXmlFilesAreStillRead) {
  PlayerUserInfor& me = Me();
  FillDistinct(me);
  ASSERT_TRUE(me.save_AllData_pMe());
  ASSERT_TRUE(me.save_MusicSoundSetting());
  // The same documents without the cipher, as a build with encryption off writes them.
  for (const fs::path& file : {UserDataFile(), LevelFile(), SettingsFile()}) {
    // Starting from the files just saved keeps the text identical, so the cipher is the only
    // difference the read has to cope with.
    auto plain = DataEncryptor::Decrypt(ReadAll(file));
    ASSERT_TRUE(plain);
    ASSERT_EQ(plain->front(), '<');
    std::ofstream(file, std::ios::binary | std::ios::trunc) << *plain;
  }
  PlayerUserInfor loaded;
  loaded.iMusic = 1;
  ASSERT_TRUE(loaded.readUserDataAndLevel());
  ExpectSameSavedFields(loaded, me);
  EXPECT_EQ(loaded.get_MusicSetting(), me.iMusic);
  EXPECT_FALSE(engine::Log::Contains("damaged"));
}

TEST_F(ProfileFilesTest, LevelLookupTakesTheFirstOfAnIndexAndZeroesMissingOnes) {
  NewPlayer().save_AllData_pMe();
  // Out of order, nested, doubled, missing and out-of-range indices.
  const std::string levels =
      "<Levels>"
      "<Level iLevel=\"5\" iScore=\"500\" iStar=\"2\" iBonus=\"0\" iSynched=\"1\" />"
      "<Level iLevel=\"0\" iScore=\"100\" iStar=\"1\" iBonus=\"1\" iSynched=\"0\" />"
      "<Group><Level iLevel=\"7\" iScore=\"700\" iStar=\"3\" iBonus=\"1\" iSynched=\"1\" /></Group>"
      "<Level iLevel=\"5\" iScore=\"999\" iStar=\"3\" iBonus=\"1\" iSynched=\"0\" />"
      "<Level iLevel=\"7\" iScore=\"not even read\" />"
      "<Level iLevel=\"3000\" iScore=\"1\" iStar=\"1\" iBonus=\"1\" iSynched=\"1\" />"
      "<Level iLevel=\"-1\" iScore=\"1\" iStar=\"1\" iBonus=\"1\" iSynched=\"1\" />"
      "<Level iLevel=\"2999\" iScore=\"-20\" iStar=\"0\" iBonus=\"0\" iSynched=\"1\" />"
      "</Levels>";
  std::ofstream(LevelFile(), std::ios::binary | std::ios::trunc) << DataEncryptor::Encrypt(levels);

  PlayerUserInfor loaded;
  ASSERT_TRUE(loaded.readUserDataAndLevel());
  ASSERT_EQ(loaded.arrLevelScore.size(), 3000u);
  ASSERT_EQ(loaded.arrStar.size(), 3000u);
  // Index 5 keeps 500 from its first element, not 999. Index 7 is found inside Group, so depth
  // does not matter, and its later element with an unreadable score is passed over without
  // counting as damage. Indices 1, 4 and 8 have no element and are zero, and 2999 shows that a
  // negative score is kept.
  const struct {
    int index, score, star, bonus, synched;
  } expected[] = {{0, 100, 1, 1, 0}, {1, 0, 0, 0, 0}, {4, 0, 0, 0, 0},     {5, 500, 2, 0, 1},
                  {7, 700, 3, 1, 1}, {8, 0, 0, 0, 0}, {2999, -20, 0, 0, 1}};
  for (const auto& e : expected) {
    const auto k = static_cast<std::size_t>(e.index);
    EXPECT_EQ(loaded.arrLevelScore[k], e.score) << e.index;
    EXPECT_EQ(loaded.arrStar[k], e.star) << e.index;
    EXPECT_EQ(loaded.arrBonusMark[k], e.bonus) << e.index;
    EXPECT_EQ(loaded.arrSynchMark[k], e.synched) << e.index;
  }
  // Counts non-zero scores over the whole array: indices 0, 5, 7 and 2999 make 4. A fifth would
  // mean that the element for 3000 or -1 had landed in some slot.
  int played = 0;
  for (int s : loaded.arrLevelScore) played += s != 0;
  EXPECT_EQ(played, 4);
  EXPECT_FALSE(engine::Log::Contains("damaged"));

  // Whatever the file held, the next save writes exactly one element per level, in order.
  ASSERT_TRUE(loaded.save_UserLevelToXml());
  // Reads the file as a document, because loading it into a record would hide doubled elements and
  // wrong order.
  auto doc = XMLParser::ParseXML("UserLevelsScore.xml", XMLParser::FileLocation::PersistantResource, true,
                                 "QVSDataGame");
  ASSERT_TRUE(doc);
  int index = 0;
  for (pugi::xml_node level : doc->document_element().children()) {
    ASSERT_STREQ(level.name(), "Level");
    ASSERT_EQ(level.attribute("iLevel").as_int(), index++);
  }
  EXPECT_EQ(index, 3000);
}

TEST_F(ProfileFilesTest, NoFolderAtAllIsAFirstStart) {
  PlayerUserInfor& me = Me();
  FillDistinct(me);
  ASSERT_TRUE(me.save_AllData_pMe());
  fs::remove_all(ProfileFolder());
  engine::Log::Clear();
  PlayerUserInfor fresh;
  // False means that no stored profile was found. The record then keeps its starting name and has
  // no level arrays, so these must be created before a level is accessed.
  EXPECT_FALSE(fresh.readUserDataAndLevel());
  EXPECT_EQ(fresh.strName, "Player_00000");
  EXPECT_FALSE(fresh.HasLevelArrays());
  EXPECT_EQ(fresh.get_MusicSetting(), 1);
  EXPECT_EQ(fresh.get_SoundSetting(), 1);
  EXPECT_TRUE(engine::Log::Lines().empty()) << "nothing to report";
}

// The save writes the identifier of the device it runs on and ignores strImei_Id, so a record that
// came from elsewhere is stamped with this device.
TEST_F(ProfileFilesTest, FileNamesTheDeviceItWasWrittenOn) {
  PlayerUserInfor& me = NewPlayer();
  me.strImei_Id = "0123456789abcdef0123456789abcdef";  // from another phone, through the server
  ASSERT_TRUE(me.save_UserDataToXml());
  auto doc =
      XMLParser::ParseXML("UserData.xml", XMLParser::FileLocation::PersistantResource, true, "QVSDataGame");
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->document_element().child("Imei_Id").attribute("value").value(),
            engine::DeviceInfo::UniqueIdentifier());
}

// With no arrays there is nothing to write, and that counts as success. A true result therefore
// does not prove that the file exists.
TEST_F(ProfileFilesTest, NoLevelFileWithoutLevels) {
  PlayerUserInfor& me = Me();
  ASSERT_FALSE(me.HasLevelArrays());
  EXPECT_TRUE(me.save_UserLevelToXml());
  EXPECT_FALSE(fs::exists(LevelFile()));
}

TEST_F(ProfileFilesTest, ParseXmlLocations) {
  using L = XMLParser::FileLocation;
  // Templates are named without an extension, and the folder argument has no effect on finding
  // them.
  auto templ = XMLParser::ParseXML("Xmls/Data_xml/DeviceSetting", L::ApplicationResource, true, "ignored");
  ASSERT_TRUE(templ);
  EXPECT_TRUE(templ->document_element().child("Sound"));
  EXPECT_FALSE(XMLParser::ParseXML("Xmls/Data_xml/NoSuchTemplate", L::ApplicationResource, false, "None"));
  EXPECT_FALSE(XMLParser::ParseXML("UserData.xml", static_cast<L>(3), false, "QVSDataGame"));

  // "None" is the data directory itself.
  std::ofstream(data / "loose.xml") << "<Loose a=\"1\" />";
  auto loose = XMLParser::ParseXML("loose.xml", L::PersistantResource, true, "None");
  ASSERT_TRUE(loose);
  EXPECT_STREQ(loose->document_element().name(), "Loose");
  // The error text separates two failures that both return no document: it stays empty for an
  // absent file and gives the line for one that exists but does not parse.
  std::string error;
  EXPECT_FALSE(XMLParser::ParseXML("absent.xml", L::PersistantResource, true, "None", &error));
  EXPECT_EQ(error, "") << "a missing file is no error";
  std::ofstream(data / "broken.xml") << "<Loose a=\"1\">";
  EXPECT_FALSE(XMLParser::ParseXML("broken.xml", L::PersistantResource, true, "None", &error));
  EXPECT_NE(error.find("does not parse at line 1"), std::string::npos) << error;
}

TEST_F(ProfileFilesTest, TemplatesHoldWhatTheFilesAreMadeFrom) {
  using L = XMLParser::FileLocation;
  auto user = XMLParser::ParseXML("Xmls/Data_xml/UserData", L::ApplicationResource, false, "None");
  auto levels = XMLParser::ParseXML("Xmls/Data_xml/UserLevelsScore", L::ApplicationResource, false, "None");
  auto settings = XMLParser::ParseXML("Xmls/Data_xml/DeviceSetting", L::ApplicationResource, false, "None");
  ASSERT_TRUE(user && levels && settings);
  int n = 0;
  for (pugi::xml_node child : user->document_element().children()) {
    EXPECT_TRUE(child.attribute("value")) << child.name();
    ++n;
  }
  // The same 20 elements are counted in the saved player data above, so a field added to the file
  // changes both numbers.
  EXPECT_EQ(n, 20);
  EXPECT_FALSE(levels->document_element().first_child());
  EXPECT_TRUE(settings->document_element().child("Sound").attribute("value"));
  EXPECT_TRUE(settings->document_element().child("Music").attribute("value"));
  // A save from them warns of nothing missing.
  NewPlayer().save_AllData_pMe();
  Me().save_MusicSoundSetting();
  EXPECT_FALSE(engine::Log::Contains("template"));
}

TEST_F(ProfileFilesTest, AnotherKeyReadsItsOwnFiles) {
  // The key is a setting: files written under a new key are read back under it, and the old
  // folder (named with the old key) is not the one looked in.
  ASSERT_TRUE(DataEncryptor::SetKeyNumber("abcdefghijklmnopqrstuvwxyz012345"));
  PlayerUserInfor& me = NewPlayer();
  me.iCoin = 321;
  ASSERT_TRUE(me.save_AllData_pMe());
  PlayerUserInfor loaded;
  ASSERT_TRUE(loaded.readUserDataAndLevel());
  EXPECT_EQ(loaded.iCoin, 321);
  if (HaveOpenssl()) {
    EXPECT_NE(Openssl(UserDataFile()).value_or("").find("value=\"321\""), std::string::npos);
  }
  // The key applies to all later calls, so going back to the default also changes the folder
  // looked in. Nothing was saved under that key here, so the read finds no profile.
  ASSERT_TRUE(DataEncryptor::SetKeyNumber(DataEncryptor::kDefaultKeyNumber));
  PlayerUserInfor other;
  EXPECT_FALSE(other.readUserDataAndLevel());
}

// A save that cannot be done says so and keeps both the record and the file it would replace.
TEST_F(ProfileFilesTest, FailedSavesAreReportedAndLoseNothing) {
  PlayerUserInfor& me = NewPlayer();
  me.iCoin = 10;

  // Something that is not a folder where the profile folder belongs.
  fs::remove_all(ProfileFolder());
  std::ofstream(ProfileFolder()) << "in the way";
  ASSERT_TRUE(fs::is_regular_file(ProfileFolder()));
  EXPECT_FALSE(me.save_AllData_pMe());
  // One line for each file: failing on the first does not keep the second from being reported.
  EXPECT_EQ(engine::Log::Count("profile: cannot save UserData.xml"), 1u);
  EXPECT_EQ(engine::Log::Count("profile: cannot save UserLevelsScore.xml"), 1u);
  fs::remove(ProfileFolder());
  ASSERT_TRUE(me.save_AllData_pMe());

  // A game installed without its templates.
  const ino_t before = InodeOf(UserDataFile());
  const std::string content = ReadAll(UserDataFile());
  testsupport::TempDir emptyResources;
  engine::Resources::SetRoot(emptyResources.Path());
  // The changed value gives the save something to write, as an unchanged record would leave the
  // file alone even with the templates in place.
  me.iCoin = 20;
  EXPECT_FALSE(me.save_UserDataToXml());
  EXPECT_FALSE(me.save_MusicSoundSetting());
  engine::Resources::SetRoot({});
  EXPECT_TRUE(engine::Log::Contains("the template Xmls/Data_xml/UserData is missing"));
  EXPECT_EQ(InodeOf(UserDataFile()), before);
  EXPECT_EQ(ReadAll(UserDataFile()), content);
  EXPECT_EQ(me.iCoin, 20);
  ASSERT_TRUE(me.save_UserDataToXml());
  PlayerUserInfor loaded;
  ASSERT_TRUE(loaded.readUserDataAndLevel());
  EXPECT_EQ(loaded.iCoin, 20);
}

}  // namespace
