#include "data/ClientGameController.h"

#include "config/ConfigGameManager.h"
#include "data/GameData.h"
#include "data/ProfileConfig.h"
#include "data/XMLParser.h"
#include "engine/core/JsonSettings.h"

void ClientGameController::Configure(const nlohmann::json& settings) {
  engine::ReadSetting(settings, "arrSpriteAvatarOffline", arrSpriteAvatarOffline);
  engine::ReadSetting(settings, "arrSpriteAvatarOnline", arrSpriteAvatarOnline);
}

void ClientGameController::Awake() {
  if (!ClaimInstance()) return;
  pMe = std::make_unique<PlayerUserInfor>();
  pMe->get_MusicSetting();
  pMe->get_SoundSetting();
  // From the first run on, the device-settings file exists.
  pMe->save_MusicSoundSetting();
}

void ClientGameController::LoadOrCreateLocalProfile() {
  if (!pMe) return;
  const ConfigGameManager& config = ProfileConfig();
  if (pMe->readUserDataAndLevel()) {
    // A file the read could not bring back (the other one was enough) is written afresh now, so
    // the next start finds both.
    if (!XMLParser::FileExistsInDirectory(config.strXML_UserData, config.strXML_PathToSave, true) ||
        !XMLParser::FileExistsInDirectory(config.strXML_UserLevelsScore, config.strXML_PathToSave, true))
      pMe->save_AllData_pMe();
    return;
  }
  // No files (a first start), or both lost beyond their backups (set aside by the read): a new record.
  pMe->CreateLevelArrays();
  SET_AvatarFor_Me(AvatarType::AVATAR_OFFILE);
  pMe->save_AllData_pMe();
}

int ClientGameController::GetTotalStar() {
  const int last = GameData::GetLevelActive();
  int total = 0;
  for (int level = 1; level <= last; ++level) total += GameData::GetLevelStar(level);
  return total;
}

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

void ClientGameController::SET_AvatarFor_Me(AvatarType kind) {
  if (!pMe) return;
  const bool online = kind == AvatarType::AVATAR_ONLINE && arrSpriteAvatarOnline.size() == 20;
  const std::vector<std::string>& set = online ? arrSpriteAvatarOnline : arrSpriteAvatarOffline;
  const int index = pMe->iIndex_Icon;
  pMe->spriteAvata =
      index >= 0 && static_cast<std::size_t>(index) < set.size() ? set[static_cast<std::size_t>(index)] : "";
}
