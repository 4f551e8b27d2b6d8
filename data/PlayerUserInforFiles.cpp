// Reading and writing the record's three profile files.
#include <algorithm>
#include <cstring>
#include <variant>

#include "data/ClientGameController.h"
#include "data/DecimalText.h"
#include "data/PlayerUserInfor.h"
#include "data/ProfileConfig.h"
#include "data/ProfileFile.h"
#include "data/XMLParser.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"

namespace {

using P = PlayerUserInfor;
using Field = std::variant<std::int32_t P::*, std::string P::*, bool P::*>;

struct Element {
  const char* name;
  Field field;
};

// The player data file, element by element, in file order.
constexpr Element kUserData[] = {
    {"Index_Id", &P::iIndex_Id},
    {"Imei_Id", &P::strImei_Id},
    {"FB_Id", &P::strId_Fb},
    {"UserName", &P::strName},
    {"LevelActive", &P::iLevelActive},
    {"Star", &P::iStar},
    {"Coin", &P::iCoin},
    {"Index_Icon", &P::iIndex_Icon},
    {"IsCreateOnServer", &P::bIsCreateOnServer},
    {"singleBreaker", &P::singleBreaker},
    {"rowBreaker", &P::rowBreaker},
    {"columnBreaker", &P::columnBreaker},
    {"rainbowBreaker", &P::rainbowBreaker},
    {"ovenBreaker", &P::ovenBreaker},
    {"beginFiveMoves", &P::beginFiveMoves},
    {"beginRainbow", &P::beginRainbow},
    {"beginBombBreaker", &P::beginBombBreaker},
    {"UserLevelRank", &P::m_iUserLevelRank},
    {"UserCoinRank", &P::m_iUserCoinRank},
    {"UserStarRank", &P::m_iUserStarRank},
};

std::filesystem::path ProfilePath(const std::string& fileName) {
  return XMLParser::PersistentFolder(ProfileConfig().strXML_PathToSave) / fileName;
}

XMLParser::Document Template(std::string_view which) {
  const std::string path = ProfileConfig().strXML_PathToRead + "/" + std::string(which);
  std::string error;
  auto doc = XMLParser::ParseXML(path, XMLParser::FileLocation::ApplicationResource, false, "None", &error);
  if (!doc)
    engine::Log::Error("profile: the template " + path +
                       (error.empty() ? " is missing" : " is unusable: " + error));
  return doc;
}

bool Save(const pugi::xml_document& doc, const std::string& fileName) {
  const ConfigGameManager& config = ProfileConfig();
  return XMLParser::SaveXMLToPath(doc, fileName, config.strXML_PathToSave, config.bIsEncryp);
}

// The child element `name` of the root, made when the template lacks it so that nothing of the
// record is dropped.
pugi::xml_node ChildOf(pugi::xml_node root, const char* name, std::string_view templateName) {
  pugi::xml_node child = root.child(name);
  if (!child) {
    engine::Log::Warning("profile: the template " + std::string(templateName) + " has no element " + name +
                         "; adding it");
    child = root.append_child(name);
  }
  return child;
}

void SetValue(pugi::xml_node node, std::string_view value) {
  pugi::xml_attribute attribute = node.attribute("value");
  if (!attribute) attribute = node.append_attribute("value");
  attribute.set_value(std::string(value).c_str());
}

std::string Quoted(const char* text) {
  std::string out(1, '\'');
  out += text;
  out += '\'';
  return out;
}

// The "value" of each of the 20 elements into `out`; "" or what is wrong.
std::string ReadUserData(const pugi::xml_document& doc, P& out) {
  const pugi::xml_node root = doc.document_element();
  for (const Element& e : kUserData) {
    const pugi::xml_node node = root.child(e.name);
    if (!node) return std::string("element ") + e.name + " is missing";
    const pugi::xml_attribute attribute = node.attribute("value");
    if (!attribute) return std::string("element ") + e.name + " has no value";
    const char* text = attribute.value();
    std::string wrong;
    std::visit(
        [&](auto member) {
          using T = std::remove_reference_t<decltype(out.*member)>;
          if constexpr (std::is_same_v<T, std::string>) {
            out.*member = text;
          } else if constexpr (std::is_same_v<T, bool>) {
            if (auto v = ParseBoolean(text))
              out.*member = *v;
            else
              wrong = std::string(e.name) + " is not True or False: " + Quoted(text);
          } else {
            if (auto v = ParseInt32(text))
              out.*member = *v;
            else
              wrong = std::string(e.name) + " is not a number: " + Quoted(text);
          }
        },
        e.field);
    if (!wrong.empty()) return wrong;
  }
  return {};
}

struct LevelArrays {
  std::vector<std::int32_t> score;
  std::vector<std::uint8_t> star, bonus, synched;
};

std::string ReadLevels(const pugi::xml_document& doc, LevelArrays& out) {
  constexpr int n = P::kLevelCount;
  // The first "Level" of each index, in document order among all descendants of the root.
  std::vector<pugi::xml_node> first(n);
  const pugi::xml_node root = doc.document_element();
  for (pugi::xml_node node = root.first_child(); node && node != root;) {
    if (node.type() == pugi::node_element && std::strcmp(node.name(), "Level") == 0) {
      const char* text = node.attribute("iLevel").value();
      auto index = ParseInt32(text);
      if (!index) return "a Level element has no number in iLevel: " + Quoted(text);
      if (*index >= 0 && *index < n && !first[static_cast<std::size_t>(*index)])
        first[static_cast<std::size_t>(*index)] = node;
    }
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node != root && !node.next_sibling()) node = node.parent();
    if (node != root) node = node.next_sibling();
  }

  LevelArrays levels;
  levels.score.assign(n, 0);
  levels.star.assign(n, 0);
  levels.bonus.assign(n, 0);
  levels.synched.assign(n, 0);
  for (int i = 0; i < n; ++i) {
    const pugi::xml_node node = first[static_cast<std::size_t>(i)];
    if (!node) continue;
    const auto where = [i](const char* attribute) {
      return "Level " + std::to_string(i) + ": " + attribute + " ";
    };
    const pugi::xml_attribute score = node.attribute("iScore");
    auto scoreValue = ParseInt32(score.value());
    if (!scoreValue)
      return where("iScore") + (score ? "is not a number: " + Quoted(score.value()) : "is missing");
    levels.score[static_cast<std::size_t>(i)] = *scoreValue;
    const std::pair<const char*, std::vector<std::uint8_t>*> bytes[] = {
        {"iStar", &levels.star}, {"iSynched", &levels.synched}, {"iBonus", &levels.bonus}};
    for (const auto& [name, array] : bytes) {
      const pugi::xml_attribute attribute = node.attribute(name);
      auto value = ParseByte(attribute.value());
      if (!value)
        return where(name) +
               (attribute ? "is not a number 0..255: " + Quoted(attribute.value()) : "is missing");
      (*array)[static_cast<std::size_t>(i)] = *value;
    }
  }
  out = std::move(levels);
  return {};
}

std::string ReadDeviceSettings(const pugi::xml_document& doc, std::int32_t& sound, std::int32_t& music) {
  const pugi::xml_node root = doc.document_element();
  const std::pair<const char*, std::int32_t*> switches[] = {{"Sound", &sound}, {"Music", &music}};
  for (const auto& [name, out] : switches) {
    const pugi::xml_node node = root.child(name);
    if (!node) return std::string("element ") + name + " is missing";
    const char* text = node.attribute("value").value();
    auto value = ParseInt32(text);
    if (!value) return std::string(name) + " is not a number: " + Quoted(text);
    *out = *value;
  }
  return {};
}

}  // namespace

bool PlayerUserInfor::readUserDataAndLevel() {
  const ConfigGameManager& config = ProfileConfig();
  // Both files are looked at even when one is missing, so that a damaged one is set aside (and
  // its backup restored) before anything saves over it.
  P staged = *this;
  const ProfileReadResult data =
      ReadProfileFile(ProfilePath(config.strXML_UserData), config.bIsEncryp,
                      [&](const pugi::xml_document& doc) { return ReadUserData(doc, staged); });
  LevelArrays levels;
  const ProfileReadResult level =
      ReadProfileFile(ProfilePath(config.strXML_UserLevelsScore), config.bIsEncryp,
                      [&](const pugi::xml_document& doc) { return ReadLevels(doc, levels); });
  const bool haveData = WasRead(data.outcome), haveLevels = WasRead(level.outcome);
  if (!haveData && !haveLevels) {
    // A first start, or everything lost: the caller starts a new record.
    for (const ProfileReadResult* lost : {&data, &level})
      if (lost->outcome == ProfileReadOutcome::Lost)
        engine::Log::Error(lost->note + "; starting from a new record");
    return false;
  }

  // One file is enough to go on with: what the other held is gone, but what this one holds is not
  // thrown away with it.
  const auto opening = [](const ProfileReadResult& r, const std::string& fileName) {
    return r.outcome == ProfileReadOutcome::Lost ? r.note
                                                 : "profile: " + fileName + " is missing and has no backup";
  };
  if (!haveLevels) {
    levels.score.assign(kLevelCount, 0);
    levels.star.assign(kLevelCount, 0);
    levels.bonus.assign(kLevelCount, 0);
    levels.synched.assign(kLevelCount, 0);
    engine::Log::Error(opening(level, config.strXML_UserLevelsScore) +
                       "; the player data is kept and the level results start afresh");
  }
  staged.arrLevelScore = std::move(levels.score);
  staged.arrStar = std::move(levels.star);
  staged.arrSynchMark = std::move(levels.synched);
  staged.arrBonusMark = std::move(levels.bonus);
  if (!haveData) {
    // The player's own fields stay as the record has them (a new player's at start-up); the
    // levels already won stay open, and their stars count.
    int played = 0;
    for (int i = 0; i < kLevelCount; ++i)
      if (staged.arrLevelScore[static_cast<std::size_t>(i)] > 0) played = i + 1;
    staged.iLevelActive = std::max(staged.iLevelActive, std::min(played + 1, kLevelCount));
    staged.iStar = 0;
    for (int i = 0; i < std::min(staged.iLevelActive, kLevelCount); ++i)
      staged.iStar += staged.arrStar[static_cast<std::size_t>(i)];
    engine::Log::Error(
        opening(data, config.strXML_UserData) +
        "; the level results are kept and the player data starts afresh (highest unlocked level " +
        std::to_string(staged.iLevelActive) + ")");
  }
  if (haveData && haveLevels) {
    // The two files are saved one after the other; a process killed in between leaves the result
    // of the unlocked level won without the unlock that came with it. The unlock is taken again
    // here, with the stars it brought. Kills in a row may leave the player data several wins
    // behind (each start reconciles in memory, and the next kill again lands before the player
    // data is written), so every level won counts, not only the last.
    int won = 0;
    for (int i = 0; i < kLevelCount; ++i)
      if (staged.arrLevelScore[static_cast<std::size_t>(i)] > 0) won = i + 1;
    if (won >= staged.iLevelActive && won < kLevelCount) {
      staged.iLevelActive = won + 1;
      int stars = 0;
      for (int i = 0; i < won; ++i) stars += staged.arrStar[static_cast<std::size_t>(i)];
      staged.iStar = std::max(staged.iStar, stars);
    }
  }
  *this = std::move(staged);
  if (ClientGameController* c = engine::Find<ClientGameController>())
    c->SET_AvatarFor_Me(AvatarType::AVATAR_ONLINE);
  return true;
}

bool PlayerUserInfor::save_UserDataToXml() {
  auto doc = Template("UserData");
  if (!doc) return false;
  const pugi::xml_node root = doc->document_element();
  for (const Element& e : kUserData) {
    const pugi::xml_node node = ChildOf(root, e.name, "UserData");
    std::visit(
        [&](auto member) {
          using T = std::remove_reference_t<decltype(this->*member)>;
          if constexpr (std::is_same_v<T, std::string>) {
            // The file always names the device it was written on.
            SetValue(node, member == &P::strImei_Id ? engine::DeviceInfo::UniqueIdentifier() : this->*member);
          } else if constexpr (std::is_same_v<T, bool>) {
            SetValue(node, BooleanText(this->*member));
          } else {
            SetValue(node, std::to_string(this->*member));
          }
        },
        e.field);
  }
  return Save(*doc, ProfileConfig().strXML_UserData);
}

bool PlayerUserInfor::save_UserLevelToXml() {
  if (!HasLevelArrays()) return true;
  const std::size_t n = arrLevelScore.size();
  if (arrStar.size() != n || arrBonusMark.size() != n || arrSynchMark.size() != n) {
    engine::Log::Error("profile: the level arrays differ in length; the level file is not written");
    return false;
  }
  auto doc = Template("UserLevelsScore");
  if (!doc) return false;
  pugi::xml_node root = doc->document_element();
  // Exactly one element per level, whatever the template brought along: a stray "Level" anywhere
  // in it would come first in document order and win when the file is read.
  for (const pugi::xpath_node& stray : root.select_nodes(".//Level"))
    stray.parent().remove_child(stray.node());
  for (std::size_t i = 0; i < n; ++i) {
    pugi::xml_node level = root.append_child("Level");
    level.append_attribute("iLevel").set_value(static_cast<unsigned>(i));
    level.append_attribute("iScore").set_value(arrLevelScore[i]);
    level.append_attribute("iStar").set_value(static_cast<unsigned>(arrStar[i]));
    level.append_attribute("iBonus").set_value(static_cast<unsigned>(arrBonusMark[i]));
    level.append_attribute("iSynched").set_value(static_cast<unsigned>(arrSynchMark[i]));
  }
  return Save(*doc, ProfileConfig().strXML_UserLevelsScore);
}

bool PlayerUserInfor::save_AllData_pMe() {
  // The results first: a process killed between the two files then leaves a result with an
  // unlocked level behind it, which the next read moves on (never an unlocked level without the
  // result that opened it).
  const bool levels = save_UserLevelToXml();
  const bool data = save_UserDataToXml();
  return data && levels;
}

namespace {

// Reads the device-settings file when it exists and hands both switches to `use`.
template <class Use>
void ReadSwitches(Use use) {
  const ConfigGameManager& config = ProfileConfig();
  std::int32_t sound = 1, music = 1;
  const auto read =
      ReadProfileFile(ProfilePath(config.strXML_DeviceSetting), config.bIsEncryp,
                      [&](const pugi::xml_document& doc) { return ReadDeviceSettings(doc, sound, music); });
  if (WasRead(read.outcome))
    use(sound, music);
  else if (read.outcome == ProfileReadOutcome::Lost)
    engine::Log::Error(read.note + "; the music and sound switches stay as they are");
}

}  // namespace

std::int32_t PlayerUserInfor::get_MusicSetting() {
  ReadSwitches([this](std::int32_t, std::int32_t music) { iMusic = music; });
  return iMusic;
}

std::int32_t PlayerUserInfor::get_SoundSetting() {
  ReadSwitches([this](std::int32_t sound, std::int32_t) { iSound = sound; });
  return iSound;
}

bool PlayerUserInfor::save_MusicSoundSetting() {
  auto doc = Template("DeviceSetting");
  if (!doc) return false;
  const pugi::xml_node root = doc->document_element();
  SetValue(ChildOf(root, "Sound", "DeviceSetting"), std::to_string(iSound));
  SetValue(ChildOf(root, "Music", "DeviceSetting"), std::to_string(iMusic));
  return Save(*doc, ProfileConfig().strXML_DeviceSetting);
}
