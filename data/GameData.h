#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Singleton.h"

class PlayerUserInfor;

// The facade every part of the game reads and changes the player's progress through. It keeps
// nothing of its own: every operation works on ClientGameController's record and writes each
// change through to the profile files at once. The operations are static, so they answer (0, or
// do nothing, with a log line for a change) even before the record exists.
//
// Level numbers are 1..3000; any other is refused with a log line and changes nothing.
// Setters take the new absolute value: a purchase stores GetPlayerCoin() minus the price.
class GameData : public engine::Singleton<GameData> {
 public:
  // Scene setting "strKeyNumber": the 32-character key of the profile files (default: the key the
  // files were always written with). Taken from the first GameData only, before anything wakes, so
  // the record's first read already uses it.
  void Configure(const nlohmann::json& settings) override;
  void Awake() override;

  // Highest unlocked level, brought into 1..3000 (and the player data file rewritten) first.
  static int GetLevelActive();
  static void SaveLevelActive(int level);
  static std::int32_t GetLevelScore(int level);
  static std::uint8_t GetLevelStar(int level);
  // Records a level result when `score` beats the stored best: score and stars, the next level
  // unlocked when this was the highest one and is the level being played, total stars, both
  // profile files, the player's ranking entries, and the push to the game server when the device
  // has network (else the level stays unsynchronised for the next start-up).
  static void SaveLevelStatistics(int level, std::int32_t score, std::uint8_t star);

  static std::int32_t GetPlayerCoin();
  // A changed balance is announced as the game event "coins" {value}: the coin labels and the
  // simulator's trace hear it.
  static void SavePlayerCoin(std::int32_t amount);
  static std::int32_t GetSingleBreaker();
  static void SaveSingleBreaker(std::int32_t count);
  static std::int32_t GetRowBreaker();
  static void SaveRowBreaker(std::int32_t count);
  static std::int32_t GetColumnBreaker();
  static void SaveColumnBreaker(std::int32_t count);
  static std::int32_t GetRainbowBreaker();
  static void SaveRainbowBreaker(std::int32_t count);
  static std::int32_t GetOvenBreaker();
  static void SaveOvenBreaker(std::int32_t count);
  static std::int32_t GetBeginFiveMoves();
  static void SaveBeginFiveMoves(std::int32_t count);
  static std::int32_t GetBeginRainbow();
  static void SaveBeginRainbow(std::int32_t count);
  static std::int32_t GetBeginBombBreaker();
  static void SaveBeginBombBreaker(std::int32_t count);

  // Where this facade meets the parts built on it.
  //
  // The level the play scene is playing (the level loader's number); a result unlocks the next
  // level only for that level. Without a source no level counts as being played.
  using PlayingLevelSource = std::function<int()>;
  static void SetPlayingLevelSource(PlayingLevelSource source);
  // The game-server client's push of a better result (zero-based level index, score). Called only
  // while the device reports network access; without a client the result waits unsynchronised.
  using LevelResultPush = std::function<void(int levelIndex, std::int32_t score)>;
  static void SetLevelResultPush(LevelResultPush push);

 private:
  static PlayerUserInfor* Record();
};
