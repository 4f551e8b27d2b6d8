/*
 * Holds the local player's record for the whole run, together with the lists of other players.
 * Awake makes the record, and LoadOrCreateLocalProfile then fills it from the two profile files or
 * writes a new one. Later calls change it in memory and save it, and GameData reaches the same
 * record through pMe. Levels cross this file in two numberings: GetTotalStar counts from 1, while
 * the synchronisation methods use zero-based array indices.
 */
#include "data/ClientGameController.h"

#include <charconv>

#include "config/ConfigGameManager.h"
#include "data/GameData.h"
#include "data/ProfileConfig.h"
#include "data/XMLParser.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"

void ClientGameController::Configure(const nlohmann::json& settings) {
  engine::ReadSetting(settings, "arrSpriteAvatarOffline", arrSpriteAvatarOffline);
  engine::ReadSetting(settings, "arrSpriteAvatarOnline", arrSpriteAvatarOnline);
}

// An object that fails to claim the instance returns before it makes a record, so it never touches
// the device-settings file.
void ClientGameController::Awake() {
  if (!ClaimInstance()) return;
  pMe = std::make_unique<PlayerUserInfor>();
  pMe->get_MusicSetting();
  pMe->get_SoundSetting();
  // From the first run on, the device-settings file exists.
  pMe->save_MusicSoundSetting();
}

// False covers two cases: a new record was written, or Awake has not made pMe yet and nothing was
// done.
bool ClientGameController::LoadOrCreateLocalProfile() {
  if (!pMe) return false;
  const ConfigGameManager& config = ProfileConfig();
  if (pMe->readUserDataAndLevel()) {
    // A file the read could not bring back (the other one was enough) is written afresh now, so
    // the next start finds both.
    if (!XMLParser::FileExistsInDirectory(config.strXML_UserData, config.strXML_PathToSave, true) ||
        !XMLParser::FileExistsInDirectory(config.strXML_UserLevelsScore, config.strXML_PathToSave, true))
      pMe->save_AllData_pMe();
    return true;
  }
  // No files (a first start), or both lost beyond their backups (set aside by the read): a new record.
  pMe->CreateLevelArrays();
  SET_AvatarFor_Me(AvatarType::AVATAR_OFFILE);
  pMe->save_AllData_pMe();
  return false;
}

// GetLevelActive may correct the unlocked level and save it, so this sum can write a file. With
// level 3 unlocked and stars 3, 2 and 0 the total is 5; stars stored beyond the unlocked level are
// left out.
int ClientGameController::GetTotalStar() {
  const int last = GameData::GetLevelActive();
  int total = 0;
  for (int level = 1; level <= last; ++level) total += GameData::GetLevelStar(level);
  return total;
}

// The search goes on after a match, so repeated entries are all updated. The lists keep their
// order even when the new numbers would rank the player differently.
void ClientGameController::UPDATE_pMeRankIfExist() {
  if (!pMe) return;
  for (auto* list : {&pList_UserTop10Level, &pList_UserTop10Star, &pList_UserTop10Coin})
    for (PlayerBasicInfor& entry : *list)
      if (entry.iIndex_Id == pMe->iIndex_Id) {
        entry.iLevelActive = pMe->iLevelActive;
        entry.iStar = pMe->iStar;
        entry.iCoin = pMe->iCoin;
      }
}

// The picture is worked out at the time of the call, so a later change of iIndex_Icon or of either
// set shows only after another call.
void ClientGameController::SET_AvatarFor_Me(AvatarType kind) {
  if (!pMe) return;
  const bool online = kind == AvatarType::AVATAR_ONLINE && arrSpriteAvatarOnline.size() == 20;
  const std::vector<std::string>& set = online ? arrSpriteAvatarOnline : arrSpriteAvatarOffline;
  const int index = pMe->iIndex_Icon;
  pMe->spriteAvata =
      index >= 0 && static_cast<std::size_t>(index) < set.size() ? set[static_cast<std::size_t>(index)] : "";
}

// Scores {5000, 0, 700} with marks {0, 0, 1} give [ {"Level":"0", "Score":"5000"} ]: index 1 has
// no score and index 2 is already marked. The opening bracket is written with the first entry, so
// an empty text at the end means there was nothing to send.
std::optional<std::string> ClientGameController::GET_pMeJsonLevelsNotSynch() const {
  if (!pMe || !pMe->HasLevelArrays()) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < pMe->arrLevelScore.size(); ++i) {
    if (pMe->arrLevelScore[i] <= 0 || pMe->arrSynchMark[i] != 0) continue;
    out += out.empty() ? "[ " : ", ";
    out += "{\"Level\":\"" + std::to_string(i) + "\", \"Score\":\"" + std::to_string(pMe->arrLevelScore[i]) +
           "\"}";
  }
  if (out.empty()) return std::nullopt;
  return out + " ]";
}

namespace {

// The whole part must be digits once its spaces are trimmed. With a count of 3000, " 2999 " is
// taken, while "3000", "-1", "3x" and an empty part are logged and skipped. The bound lets the
// caller index the level arrays directly.
std::optional<std::size_t> LevelIndex(std::string_view part, std::size_t count) {
  while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
  while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
  std::size_t index = 0;
  auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
  if (part.empty() || ec != std::errc() || end != part.data() + part.size() || index >= count) {
    engine::Log::Warning("SET_pMeLevelSynchedFromString: \"" + std::string(part) +
                         "\" is not a level index; it is skipped");
    return std::nullopt;
  }
  return index;
}

}  // namespace

// For ",3,7," the outer commas go first, leaving "3,7", which is cut into "3" and "7". A bad part
// is skipped without stopping the others, and the level file is rewritten once at the end, even if
// no mark changed.
void ClientGameController::SET_pMeLevelSynchedFromString(std::string_view text) {
  if (!pMe || text.empty()) return;
  if (!pMe->HasLevelArrays()) pMe->CreateLevelArrays();
  while (!text.empty() && text.front() == ',') text.remove_prefix(1);
  while (!text.empty() && text.back() == ',') text.remove_suffix(1);
  const std::size_t count = pMe->arrSynchMark.size();
  if (text.find(',') != std::string_view::npos) {
    std::size_t pos = 0;
    while (pos <= text.size()) {
      // The last part has no comma after it, so the failed search is cut down to the end of the
      // text; pos then lands one past the size and ends the loop.
      const std::size_t end = std::min(text.find(',', pos), text.size());
      if (auto i = LevelIndex(text.substr(pos, end - pos), count))
        if (pMe->arrLevelScore[*i] > 0 && pMe->arrSynchMark[*i] == 0) pMe->arrSynchMark[*i] = 1;
      pos = end + 1;
    }
  } else if (auto i = LevelIndex(text, count)) {
    pMe->arrSynchMark[*i] = 1;
  }
  pMe->save_UserLevelToXml();
}

void ClientGameController::RemoveUserFromListRecommend(std::int32_t id) {
  for (auto it = pList_UserRecommend.begin(); it != pList_UserRecommend.end(); ++it)
    if (it->iIndex_Id == id) {
      // The entry is moved out before the erase destroys it, and the return must follow because
      // the erase invalidates the iterator.
      pList_UserAddFriends.push_back(std::move(*it));
      pList_UserRecommend.erase(it);
      return;
    }
}

// Unlike the recommended list, every entry with this id goes, and none is kept elsewhere.
void ClientGameController::RemoveUserFromListWaitAccept(std::int32_t id) {
  std::erase_if(pList_UserWaitForAccept, [id](const PlayerBasicInfor& p) { return p.iIndex_Id == id; });
}

int ClientGameController::GET_NumberWaitForAccept() const {
  return static_cast<int>(pList_UserWaitForAccept.size());
}

std::string ClientGameController::GetMeIndexID() const {
  return std::to_string(pMe ? pMe->iIndex_Id : 0);
}
