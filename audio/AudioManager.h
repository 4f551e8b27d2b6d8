/*
 * Gives the sound events of the game a call each, which hands a clip path to one of two routes.
 * PlaySingleSound asks for the clip at once, so repeated calls overlap. Throttled looks at a flag
 * kept for that one sound and drops the call while the flag is set; ClearAfterDelay opens the flag
 * again later, so a busy board cannot pile up copies of one clip. Callers keep no state: paths,
 * flags and the delay live in the single instance, and both routes end at the same effects source.
 */
#pragma once
#include <string>

#include "engine/core/Sequence.h"
#include "engine/core/Singleton.h"

namespace engine {
class AudioSource;
}

// Every short sound of the game, one operation each, all through one effects source so they
// overlap. Sounds that a cascade can fire many times in a frame are throttled: while one is
// sounding its operation is ignored for `delay` seconds (dropped, not queued). The clip fields
// are resource paths, set in the start-up scene; each defaults to the file named after the field.
class AudioManager : public engine::Singleton<AudioManager> {
 public:
  // Not owned: the class declares no destructor that would release it. Null until something
  // assigns it.
  engine::AudioSource* efxSource = nullptr;

  // The calls below read these fields each time they run, so a changed path counts from the next
  // sound on.
  std::string swap = "Sounds/swap", swapBack = "Sounds/swapBack", cookieCrush = "Sounds/cookieCrush";
  std::string bomb = "Sounds/bomb", bombExplode = "Sounds/bombExplode";
  std::string colRowBreaker = "Sounds/colRowBreaker", colRowBreakerExplode = "Sounds/colRowBreakerExplode";
  std::string rainbow = "Sounds/rainbow", rainbowExplode = "Sounds/rainbowExplode", drop = "Sounds/drop";
  std::string waffleExplode = "Sounds/waffleExplode", cageExplode = "Sounds/cageExplode";
  std::string marshmallowExplode = "Sounds/marshmallowExplode", chocolateExplode = "Sounds/chocolateExplode";
  std::string rockCandyExplode = "Sounds/rockCandyExplode", gingerbreadExplode = "Sounds/gingerbreadExplode";
  std::string gingerbread = "Sounds/gingerbread", collectibleExplode = "Sounds/collectibleExplode";
  std::string collectTarget = "Sounds/collectTarget", buttonClick = "Sounds/buttonClick";
  std::string UIPopupTarget = "Sounds/UIPopupTarget", UIPopupCompleted = "Sounds/UIPopupCompleted";
  std::string UIPopupWin = "Sounds/UIPopupWin", UIPopupLose = "Sounds/UIPopupLose";
  std::string UIPopupNoMatches = "Sounds/UIPopupNoMatches",
              UIPopupLevelSkipped = "Sounds/UIPopupLevelSkipped";
  std::string coinPay = "Sounds/coinPay", coinAdd = "Sounds/coinAdd";
  std::string singleBooster = "Sounds/singleBooster", rowBooster = "Sounds/rowBooster";
  std::string columnBooster = "Sounds/columnBooster", rainbowBooster = "Sounds/rainbowBooster";
  std::string ovenBooster = "Sounds/ovenBooster";
  std::string amazing = "Sounds/amazing", exellent = "Sounds/exellent", great = "Sounds/great";
  std::string star1 = "Sounds/star1", star2 = "Sounds/star2", star3 = "Sounds/star3";

  // One flag per throttled sound, true while its calls are being dropped. They are separate so
  // that a `bomb` just played does not silence a `bombExplode` that follows within the delay.
  bool playingCookieCrush = false, playingBomb = false, playingBombExplode = false;
  bool playingColRowBreaker = false, playingColRowBreakerExplode = false;
  bool playingRainbow = false, playingRainbowExplode = false, playingDrop = false;
  bool playingWaffleExplode = false, playingCageExplode = false, playingMarshmallowExplode = false;
  bool playingChocolateExplode = false, playingRockCandyExplode = false;

  // In seconds, shared by all throttled sounds. With 0.3, a cookie crush played at 0 s drops those
  // asked for at 0.1 s and 0.2 s, while one at 0.4 s is heard again.
  float delay = 0.3f;

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;

  // The one-shot of a clip on the effects source, when the profile's sound switch is on.
  void PlaySingleSound(const std::string& clip);

  // Not throttled: two calls in one frame ask for two one-shots.
  void SwapAudio() { PlaySingleSound(swap); }
  void SwapBackAudio() { PlaySingleSound(swapBack); }
  // Flag and clip must belong to the same sound. If two sounds shared a flag, playing either would
  // mute the other for the delay, so a new throttled sound needs a flag of its own.
  void CookieCrushAudio() { Throttled(playingCookieCrush, cookieCrush); }
  void BombBreakerAudio() { Throttled(playingBomb, bomb); }
  void BombExplodeAudio() { Throttled(playingBombExplode, bombExplode); }
  void ColRowBreakerAudio() { Throttled(playingColRowBreaker, colRowBreaker); }
  void ColRowBreakerExplodeAudio() { Throttled(playingColRowBreakerExplode, colRowBreakerExplode); }
  void RainbowAudio() { Throttled(playingRainbow, rainbow); }
  void RainbowExplodeAudio() { Throttled(playingRainbowExplode, rainbowExplode); }
  void DropAudio() { Throttled(playingDrop, drop); }
  void WaffleExplodeAudio() { Throttled(playingWaffleExplode, waffleExplode); }
  void CageExplodeAudio() { Throttled(playingCageExplode, cageExplode); }
  void MarshmallowExplodeAudio() { Throttled(playingMarshmallowExplode, marshmallowExplode); }
  void ChocolateExplodeAudio() { Throttled(playingChocolateExplode, chocolateExplode); }
  void RockCandyExplodeAudio() { Throttled(playingRockCandyExplode, rockCandyExplode); }
  // Not throttled from here on: a caller that fires one of these ten times in a frame asks for ten
  // overlapping copies.
  void GingerbreadExplodeAudio() { PlaySingleSound(gingerbreadExplode); }
  void GingerbreadAudio() { PlaySingleSound(gingerbread); }
  void CollectibleExplodeAudio() { PlaySingleSound(collectibleExplode); }
  void CollectTargetAudio() { PlaySingleSound(collectTarget); }
  void ButtonClickAudio() { PlaySingleSound(buttonClick); }
  void PopupTargetAudio() { PlaySingleSound(UIPopupTarget); }
  void PopupCompletedAudio() { PlaySingleSound(UIPopupCompleted); }
  void PopupWinAudio() { PlaySingleSound(UIPopupWin); }
  void PopupLoseAudio() { PlaySingleSound(UIPopupLose); }
  void PopupNoMatchesAudio() { PlaySingleSound(UIPopupNoMatches); }
  void PopupLevelSkippedAudio() { PlaySingleSound(UIPopupLevelSkipped); }
  void CoinPayAudio() { PlaySingleSound(coinPay); }
  void CoinAddAudio() { PlaySingleSound(coinAdd); }
  void SingleBoosterAudio() { PlaySingleSound(singleBooster); }
  void RowBoosterAudio() { PlaySingleSound(rowBooster); }
  void ColumnBoosterAudio() { PlaySingleSound(columnBooster); }
  void RainbowBoosterAudio() { PlaySingleSound(rainbowBooster); }
  void OvenBoosterAudio() { PlaySingleSound(ovenBooster); }
  void amazingAudio() { PlaySingleSound(amazing); }
  void exellentAudio() { PlaySingleSound(exellent); }
  void greatAudio() { PlaySingleSound(great); }
  void Star1Audio() { PlaySingleSound(star1); }
  void Star2Audio() { PlaySingleSound(star2); }
  void Star3Audio() { PlaySingleSound(star3); }

 private:
  // Takes the flag by reference because the member itself has to change and stay set after this
  // call returns. Pass only a member of this object: a local would be gone by the time the delayed
  // reset writes to it.
  void Throttled(bool& playing, const std::string& clip);
  // Clears a throttle flag `delay` seconds on, whether or not anything played meanwhile.
  engine::Sequence ClearAfterDelay(bool* playing);
};
