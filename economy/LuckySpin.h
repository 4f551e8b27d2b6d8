#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"
#include "engine/platform/DeviceClock.h"

enum class LUCKY_SPIN_REWARDS {
  FIVE_COINS_REWARD = 0,
  TEN_COINS_REWARD = 1,
  TWENTY_COINS_REWARD = 2,
  THIRTY_COINS_REWARD = 3,
  SINGLE_BREAKER_REWARD = 4,
  ROW_BREAKER_REWARD = 5,
  COL_BREAKER_REWARD = 6,
  RAINBOW_BREAKER_REWARD = 7,
  OVEN_BREAKER_REWARD = 8,
  BEGIN_FIVE_MOVE_REWARD = 9,
  BEGIN_RAINBOW_REWARD = 10,
  BEGIN_BOMB_BREAKER_REWARD = 11,
};

// The wheel's arithmetic and its free-turn clock, apart from the popup so they can be checked alone.
namespace lucky_spin {
inline constexpr const char* LAST_FREE_TURN_TIME_NAME = "LastFreeTurnTimeTicks";
inline constexpr double kFreeTurnSeconds = 24 * 3600;
// The sector (0 = Sector1 … 11 = Sector12) under the pointer when the wheel stops at `angle`
// degrees (the wheel turns clockwise, so stop angles are 0, -30, … -330 after the modulo).
int SectorAt(float angle);
// One of the twelve stop angles 30 … 360, from the game's seeded random.
float PickStopAngle();
// Local time as a count of 100-nanosecond ticks since the year 1, and back.
std::int64_t TicksOf(engine::DeviceClock::TimePoint time);
engine::DeviceClock::TimePoint TimeOfTicks(std::int64_t ticks);
// The stored time of the last free turn; nothing when missing or unreadable.
bool LastFreeTurn(engine::DeviceClock::TimePoint& out);
// When the next free turn is due. A stored time in the future (the clock was set back) counts
// as now: the wait is never longer than a day, and setting the clock back never gives a turn.
engine::DeviceClock::TimePoint NextFreeTurn();
// Whether a free turn is ready now.
bool FreeTurnReady();
// "  23:59:59", or "  Ready!" once the time has come.
std::string TimerText(double secondsLeft);
}  // namespace lucky_spin

// The lucky-spin popup: a wheel of twelve prizes, one free turn a day and paid turns for coins.
class FortuneWheelManager : public engine::Component {
 public:
  engine::ObjectHandle PaidTurnButton, FreeTurnButton, Circle, objGroupRewarded, txNumber, ImgReward,
      DeltaCoinsText, CurrentCoinsText, NextTurnTimerWrapper, NextFreeTurnTimerText, CoinsDeltaImage,
      closeButton, txPaidCost;
  int SpinCost = 25;
  int boosterRewardCount = 2;
  std::vector<std::string> awardImage;  // [0] coins, [1..8] the boosters in prize order
  std::array<LUCKY_SPIN_REWARDS, 12> sectors{
      LUCKY_SPIN_REWARDS::THIRTY_COINS_REWARD,    LUCKY_SPIN_REWARDS::SINGLE_BREAKER_REWARD,
      LUCKY_SPIN_REWARDS::ROW_BREAKER_REWARD,     LUCKY_SPIN_REWARDS::TEN_COINS_REWARD,
      LUCKY_SPIN_REWARDS::COL_BREAKER_REWARD,     LUCKY_SPIN_REWARDS::RAINBOW_BREAKER_REWARD,
      LUCKY_SPIN_REWARDS::TWENTY_COINS_REWARD,    LUCKY_SPIN_REWARDS::OVEN_BREAKER_REWARD,
      LUCKY_SPIN_REWARDS::BEGIN_FIVE_MOVE_REWARD, LUCKY_SPIN_REWARDS::FIVE_COINS_REWARD,
      LUCKY_SPIN_REWARDS::BEGIN_RAINBOW_REWARD,   LUCKY_SPIN_REWARDS::BEGIN_BOMB_BREAKER_REWARD};
  bool _isPaidTurnEnabled = true, _isFreeTurnEnabled = true;

  void TurnWheelButtonClick();
  void TurnWheelForFree();
  void TurnWheelForCoins();
  void ButtonClickAudio();
  bool IsTurning() const { return _isStarted; }
  bool FreeTurnAvailable() const { return _isFreeTurnAvailable; }
  // The prize of the last turn, as the sector list holds it.
  LUCKY_SPIN_REWARDS LastPrize() const { return lastPrize_; }

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void StartTurn();
  void GiveAward();
  void ComputeNextFreeTime();
  void ShowBalance(int amount);
  engine::Sequence AnimateBalance();
  engine::Sequence HideDeltaLater();

  engine::ChildPaths paths_;
  bool _isStarted = false, _isFreeTurnAvailable = false;
  float _finalAngle = 0, _startAngle = 0, _currentLerpRotationTime = 0;
  int _turnCost = 25, _currentCoinsAmount = 0, _previousCoinsAmount = 0;
  engine::DeviceClock::TimePoint _nextFreeTurnTime;
  LUCKY_SPIN_REWARDS lastPrize_ = LUCKY_SPIN_REWARDS::FIVE_COINS_REWARD;
};

// The map's lucky-spin button: a badge while a free turn is ready.
class LuckySprinButton : public engine::Component {
 public:
  engine::ObjectHandle pObjNotif;
  void CheckNotification();
  static void ResetLucy();

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;

 private:
  engine::Sequence CheckLater();
  engine::ChildPaths paths_;
};
