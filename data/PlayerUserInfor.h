#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigGameManager.h"

// The local player record: identity, progress of every level, coins, booster stock, ranks and the
// sound switches. One instance, owned by ClientGameController (its `pMe`); the rest of the game
// changes it through GameData. The profile files are its only copy on the device.
class PlayerUserInfor {
 public:
  static constexpr int kLevelCount = ConfigGameManager::MAX_LEVEL;

  std::int32_t iIndex_Id = 0;           // id on the game server; 0 until the server created the player
  std::string strImei_Id;               // the device's identifier
  std::string strId_Fb = "1111111111";  // "1111111111": no social login
  std::string strName = "Player_00000";
  std::int32_t iLevelActive = 0;  // highest unlocked level; 0 is read as 1
  std::int32_t iStar = 0;         // stars over levels 1..iLevelActive
  std::int32_t iCoin = 0;
  std::int32_t iIndex_Icon = 12;
  bool bIsCreateOnServer = false;
  std::string spriteAvata;  // picture resource shown for the player; not stored
  std::int32_t singleBreaker = 0;
  std::int32_t rowBreaker = 0;
  std::int32_t columnBreaker = 0;
  std::int32_t rainbowBreaker = 0;
  std::int32_t ovenBreaker = 0;
  std::int32_t beginFiveMoves = 0;
  std::int32_t beginRainbow = 0;
  std::int32_t beginBombBreaker = 0;
  std::int32_t m_iUserLevelRank = 0;
  std::int32_t m_iUserStarRank = 0;
  std::int32_t m_iUserCoinRank = 0;
  // Per level, index = level number - 1. Empty until the record is filled (files, server, or a
  // new offline player); then all four hold kLevelCount entries.
  std::vector<std::int32_t> arrLevelScore;
  std::vector<std::uint8_t> arrBonusMark;  // 1: the three-star coin bonus was paid
  std::vector<std::uint8_t> arrSynchMark;  // 1: the game server knows this best score
  std::vector<std::uint8_t> arrStar;       // 0..3, belonging to the best score
  std::int32_t iSound = 1;                 // 1 on, 0 off; kept in the device-settings file
  std::int32_t iMusic = 1;

  // A new record, carrying this device's identifier.
  PlayerUserInfor();

  bool HasLevelArrays() const { return !arrLevelScore.empty(); }
  // The four level arrays with kLevelCount zero entries each.
  void CreateLevelArrays();

  // Whether `level` is a level number (1..kLevelCount); when not, logs one line naming `operation`.
  static bool AcceptLevel(int level, std::string_view operation);

  // Loads the player data and level files (each restored from its backup when damaged or missing).
  // With one of them lost, what the other holds is still taken: lost level results start afresh;
  // lost player data leaves the record's own fields, with the levels won still unlocked. False,
  // and nothing changed, when neither file could be read.
  bool readUserDataAndLevel();
  // Each rewrites its whole file from the record and its template. False (logged) when the file
  // could not be written; it then keeps its previous content.
  bool save_UserDataToXml();
  bool save_UserLevelToXml();  // nothing to do, and true, while the level arrays do not exist
  bool save_AllData_pMe();
  // The switch from the device-settings file when there is one, else the record's value.
  std::int32_t get_MusicSetting();
  std::int32_t get_SoundSetting();
  bool save_MusicSoundSetting();

  // The eight booster counts joined by "v" (negative counts are first set to 0 in the record).
  std::string get_stringBoosterCurrentValue();
  // Reverse of the above. An empty text changes nothing; a text of other than eight parts sets all
  // counts to 0; a part that is not a number is logged and changes nothing.
  void read_BoosterValueFromString(std::string_view text);

  // The three-star bonus mark of a level (0 for an unknown level or a record without levels);
  // setting it rewrites the level file.
  std::uint8_t get_BonusStatus(int level) const;
  void set_BonusStatus(int level, std::uint8_t status);
};
