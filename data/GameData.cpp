/*
 * Gives static access to the player's progress, looking up ClientGameController's record on every
 * call. Simple values go through Get and Set, and Set saves the user data file each time.
 * SaveLevelStatistics is the larger path: it updates the level arrays, the unlocked level and the
 * star total, saves them, and then hands the result to the server push. The level source and the
 * push are two replaceable callbacks, both empty until set.
 */
#include "data/GameData.h"

#include <nlohmann/json.hpp>
#include <string>

#include "data/ClientGameController.h"
#include "data/DataEncryptor.h"
#include "engine/core/GameEvents.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"

namespace {

// Kept as a function static, so the callback can be set before any GameData object exists.
GameData::PlayingLevelSource& PlayingLevel() {
  static GameData::PlayingLevelSource source;
  return source;
}

GameData::LevelResultPush& ResultPush() {
  static GameData::LevelResultPush push;
  return push;
}

// The pointer to member lets one function serve the coins and all the booster counts.
std::int32_t Get(PlayerUserInfor* me, std::int32_t PlayerUserInfor::*field) {
  return me ? me->*field : 0;
}

// The file is rewritten even when the value is unchanged; `operation` serves only the log line.
void Set(PlayerUserInfor* me, std::int32_t PlayerUserInfor::*field, std::int32_t value,
         const char* operation) {
  if (!me) {
    engine::Log::Error(std::string("GameData::") + operation +
                       ": there is no player record yet; nothing changes");
    return;
  }
  me->*field = value;
  me->save_UserDataToXml();
}

}  // namespace

void GameData::Configure(const nlohmann::json& settings) {
  // A copy in a later scene destroys itself on waking; its settings must not change the key the
  // files of this run are written with.
  if (instance) return;
  std::string key;
  if (engine::ReadSetting(settings, "strKeyNumber", key)) DataEncryptor::SetKeyNumber(key);
}

void GameData::Awake() {
  ClaimInstance();
}

// Null while there is no controller, or while its Awake has not yet made the record. The
// controller keeps ownership.
PlayerUserInfor* GameData::Record() {
  ClientGameController* controller = engine::Find<ClientGameController>();
  return controller ? controller->pMe.get() : nullptr;
}

// A stored 0 becomes 1 and 3005 becomes 3000; only such a correction writes the file. Without a
// record the answer is 1, not 0.
int GameData::GetLevelActive() {
  PlayerUserInfor* me = Record();
  if (!me) return 1;
  if (me->iLevelActive < 1 || me->iLevelActive > PlayerUserInfor::kLevelCount) {
    me->iLevelActive = me->iLevelActive < 1 ? 1 : PlayerUserInfor::kLevelCount;
    me->save_UserDataToXml();
  }
  return me->iLevelActive;
}

void GameData::SaveLevelActive(int level) {
  if (!PlayerUserInfor::AcceptLevel(level, "SaveLevelActive")) return;
  Set(Record(), &PlayerUserInfor::iLevelActive, level, "SaveLevelActive");
}

std::int32_t GameData::GetLevelScore(int level) {
  if (!PlayerUserInfor::AcceptLevel(level, "GetLevelScore")) return 0;
  PlayerUserInfor* me = Record();
  // Level numbers start at 1 and the arrays at 0, so level 1 is read from index 0.
  return me && me->HasLevelArrays() ? me->arrLevelScore[static_cast<std::size_t>(level - 1)] : 0;
}

std::uint8_t GameData::GetLevelStar(int level) {
  if (!PlayerUserInfor::AcceptLevel(level, "GetLevelStar")) return 0;
  PlayerUserInfor* me = Record();
  return me && me->HasLevelArrays() ? me->arrStar[static_cast<std::size_t>(level - 1)] : 0;
}

// A score equal to the stored best changes nothing, even if it brings more stars. The order of the
// later steps matters, since each reads what the one before has stored.
void GameData::SaveLevelStatistics(int level, std::int32_t score, std::uint8_t star) {
  if (!PlayerUserInfor::AcceptLevel(level, "SaveLevelStatistics")) return;
  PlayerUserInfor* me = Record();
  if (!me || !me->HasLevelArrays()) {
    engine::Log::Error("SaveLevelStatistics: the player record has no levels yet; level " +
                       std::to_string(level) + " is not recorded");
    return;
  }
  const auto index = static_cast<std::size_t>(level - 1);
  // Only a better score counts, and the stars only ever come with it.
  if (me->arrLevelScore[index] >= score) return;
  me->arrLevelScore[index] = score;
  me->arrStar[index] = star;

  // With levels 1 to 7 unlocked and 7 being played, a better result for 7 unlocks 8. Without a
  // source `playing` is 0, which never matches because `active` is at least 1. Level 3000 has no
  // successor. The new value comes from `level`, so callers pass the level being played.
  const int active = GetLevelActive();
  const int playing = PlayingLevel() ? PlayingLevel()() : 0;
  // The unlocked level is written with both files just below, so it is not saved on its own here.
  if (active <= PlayerUserInfor::kLevelCount - 1 && active == playing) me->iLevelActive = level + 1;

  ClientGameController* controller = engine::Find<ClientGameController>();
  if (!controller) return;
  // The total is taken after the new stars and unlocked level are in place, because GetTotalStar
  // reads both. Saving comes next so the files hold the new total, and the ranking entries then
  // copy it.
  me->iStar = controller->GetTotalStar();
  me->save_AllData_pMe();
  controller->UPDATE_pMeRankIfExist();

  // The synchronisation mark stays as it was: it turns 1 only when the server confirms the push.
  if (ResultPush() && engine::DeviceInfo::HasNetwork()) ResultPush()(level - 1, score);
}

std::int32_t GameData::GetPlayerCoin() {
  return Get(Record(), &PlayerUserInfor::iCoin);
}
void GameData::SavePlayerCoin(std::int32_t amount) {
  // Comparing the balance before and after means no event is sent when the amount is the same, or
  // when there is no record and both reads give 0. Going from 100 to 70 sends 70.
  const std::int32_t before = GetPlayerCoin();
  Set(Record(), &PlayerUserInfor::iCoin, amount, "SavePlayerCoin");
  // Every coin label on screen follows the balance through this one event, whoever changed it.
  if (const std::int32_t after = GetPlayerCoin(); after != before)
    engine::EmitGameEvent("coins", {{"value", after}});
}

std::int32_t GameData::GetSingleBreaker() {
  return Get(Record(), &PlayerUserInfor::singleBreaker);
}
// As with the other booster setters, the count is the new total: using one of three means saving
// 2.
void GameData::SaveSingleBreaker(std::int32_t count) {
  Set(Record(), &PlayerUserInfor::singleBreaker, count, "SaveSingleBreaker");
}
std::int32_t GameData::GetRowBreaker() {
  return Get(Record(), &PlayerUserInfor::rowBreaker);
}
void GameData::SaveRowBreaker(std::int32_t count) {
  Set(Record(), &PlayerUserInfor::rowBreaker, count, "SaveRowBreaker");
}
std::int32_t GameData::GetColumnBreaker() {
  return Get(Record(), &PlayerUserInfor::columnBreaker);
}
void GameData::SaveColumnBreaker(std::int32_t count) {
  Set(Record(), &PlayerUserInfor::columnBreaker, count, "SaveColumnBreaker");
}
std::int32_t GameData::GetRainbowBreaker() {
  return Get(Record(), &PlayerUserInfor::rainbowBreaker);
}
void GameData::SaveRainbowBreaker(std::int32_t count) {
  Set(Record(), &PlayerUserInfor::rainbowBreaker, count, "SaveRainbowBreaker");
}
std::int32_t GameData::GetOvenBreaker() {
  return Get(Record(), &PlayerUserInfor::ovenBreaker);
}
void GameData::SaveOvenBreaker(std::int32_t count) {
  Set(Record(), &PlayerUserInfor::ovenBreaker, count, "SaveOvenBreaker");
}
std::int32_t GameData::GetBeginFiveMoves() {
  return Get(Record(), &PlayerUserInfor::beginFiveMoves);
}
void GameData::SaveBeginFiveMoves(std::int32_t count) {
  Set(Record(), &PlayerUserInfor::beginFiveMoves, count, "SaveBeginFiveMoves");
}
std::int32_t GameData::GetBeginRainbow() {
  return Get(Record(), &PlayerUserInfor::beginRainbow);
}
void GameData::SaveBeginRainbow(std::int32_t count) {
  Set(Record(), &PlayerUserInfor::beginRainbow, count, "SaveBeginRainbow");
}
std::int32_t GameData::GetBeginBombBreaker() {
  return Get(Record(), &PlayerUserInfor::beginBombBreaker);
}
void GameData::SaveBeginBombBreaker(std::int32_t count) {
  Set(Record(), &PlayerUserInfor::beginBombBreaker, count, "SaveBeginBombBreaker");
}

// The callable is kept until replaced, so whatever it refers to must live as long. It is asked
// again for each better result, and an empty one switches unlocking off.
void GameData::SetPlayingLevelSource(PlayingLevelSource source) {
  PlayingLevel() = std::move(source);
}
// The push runs after both files are saved and gets the zero-based index: level 5 arrives as 4.
void GameData::SetLevelResultPush(LevelResultPush push) {
  ResultPush() = std::move(push);
}
