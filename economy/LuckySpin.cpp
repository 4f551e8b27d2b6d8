/*
 * Runs a prize wheel with free and paid turns, and the badge that announces a free one. A turn
 * chooses its stopping angle first; Update then eases the wheel there over four seconds, and the
 * prize is read from the angle where it rests. Free turns depend on one stored time stamp, which
 * the wheel writes and both the wheel and the badge read through the lucky_spin functions. The
 * wheel keeps its own copy of the balance for display and counting, while payments and prizes are
 * applied to the stored balance.
 */
#include "economy/LuckySpin.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "board/Booster.h"
#include "data/GameData.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Graphic.h"
#include "scenes/MapButtons.h"
#include "scenes/MapScene.h"

namespace lucky_spin {

namespace {
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 counted from the year 1

// Seconds east of UTC at that moment, daylight saving included; 3600 for a zone one hour ahead.
long LocalOffsetSeconds(std::time_t at) {
  std::tm tm{};
  localtime_r(&at, &tm);
  return tm.tm_gmtoff;
}
}  // namespace

int SectorAt(float angle) {
  // Whole steps of 30 degrees clockwise from the start: 0 -> Sector1, -30 -> Sector12, ...
  const int steps = static_cast<int>(std::lround(-angle / 30.0f));
  // Gives an index into the sectors, 0 to 11. An angle of -90 is 3 steps, and 12 - 3 = 9 is
  // Sector10. The remainders also cover full turns and positive angles: 30 is -1 step and gives
  // index 1.
  return ((12 - steps % 12) % 12 + 12) % 12;
}

// A whole multiple of 30 degrees, so the wheel comes to rest exactly on a sector and SectorAt only
// has to round away float error.
float PickStopAngle() {
  return 30.0f * static_cast<float>(engine::Random::Range(1, 13));
}

// Counts local time in steps of 100 nanoseconds, hence the factor 10 on microseconds. One second
// after the start of 1970 in UTC, in a zone one hour ahead, adds 3601 seconds, or 36,010,000,000
// ticks, to the epoch constant.
std::int64_t TicksOf(engine::DeviceClock::TimePoint time) {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(time.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(micros / 1'000'000);
  return kUnixEpochTicks + (micros + LocalOffsetSeconds(seconds) * 1'000'000LL) * 10;
}

// Reverses TicksOf. The UTC time is not known yet, so the zone offset is looked up with the local
// seconds.
engine::DeviceClock::TimePoint TimeOfTicks(std::int64_t ticks) {
  const std::int64_t localMicros = (ticks - kUnixEpochTicks) / 10;
  const std::time_t approx = static_cast<std::time_t>(localMicros / 1'000'000);
  const std::int64_t micros = localMicros - LocalOffsetSeconds(approx) * 1'000'000LL;
  return engine::DeviceClock::TimePoint(std::chrono::duration_cast<engine::DeviceClock::TimePoint::duration>(
      std::chrono::microseconds(micros)));
}

// False when the stamp is absent, empty, followed by other characters, or not above zero; `out` is
// then left as it was.
bool LastFreeTurn(engine::DeviceClock::TimePoint& out) {
  if (!engine::Preferences::HasKey(LAST_FREE_TURN_TIME_NAME)) return false;
  const std::string text = engine::Preferences::GetString(LAST_FREE_TURN_TIME_NAME);
  char* end = nullptr;
  const long long ticks = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || ticks <= 0) return false;
  out = TimeOfTicks(ticks);
  return true;
}

engine::DeviceClock::TimePoint NextFreeTurn() {
  const auto now = engine::DeviceClock::Now();
  engine::DeviceClock::TimePoint last = now;
  // A missing, unreadable or future stamp, such as one left after the clock was set back, counts
  // as a turn taken now. The wait is therefore never longer than kFreeTurnSeconds.
  if (!LastFreeTurn(last) || last > now) last = now;
  return last + std::chrono::duration_cast<engine::DeviceClock::TimePoint::duration>(
                    std::chrono::duration<double>(kFreeTurnSeconds));
}

bool FreeTurnReady() {
  // The same one-second limit is used by TimerText and by the wheel's Update; keep the three
  // equal, or badge, text and button will disagree.
  return std::chrono::duration<double>(NextFreeTurn() - engine::DeviceClock::Now()).count() < 1.0;
}

// Drops fractions and lets the hours run past 24: 3725.9 gives 01:02:05 and 90000 gives 25:00:00.
std::string TimerText(double left) {
  if (left < 1.0) return "  Ready!";
  const long total = static_cast<long>(left);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "  %02ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
  return buffer;
}

}  // namespace lucky_spin

namespace {

void SetText(engine::ObjectHandle h, const std::string& value) {
  if (auto* t = engine::ComponentOf<engine::Text>(h)) t->text = value;
}
void SetActive(engine::ObjectHandle h, bool active) {
  if (engine::GameObject* o = h.Get()) o->SetActive(active);
}
void RefreshMapCoins() {
  if (MapScene* map = MapScene::instance) map->UpdateCoinAmountLabel();
}

BOOSTER_TYPE BoosterOf(LUCKY_SPIN_REWARDS prize) {
  switch (prize) {
    case LUCKY_SPIN_REWARDS::SINGLE_BREAKER_REWARD:
      return BOOSTER_TYPE::SINGLE_BREAKER;
    case LUCKY_SPIN_REWARDS::ROW_BREAKER_REWARD:
      return BOOSTER_TYPE::ROW_BREAKER;
    case LUCKY_SPIN_REWARDS::COL_BREAKER_REWARD:
      return BOOSTER_TYPE::COLUMN_BREAKER;
    case LUCKY_SPIN_REWARDS::RAINBOW_BREAKER_REWARD:
      return BOOSTER_TYPE::RAINBOW_BREAKER;
    case LUCKY_SPIN_REWARDS::OVEN_BREAKER_REWARD:
      return BOOSTER_TYPE::OVEN_BREAKER;
    case LUCKY_SPIN_REWARDS::BEGIN_FIVE_MOVE_REWARD:
      return BOOSTER_TYPE::BEGIN_FIVE_MOVES;
    case LUCKY_SPIN_REWARDS::BEGIN_RAINBOW_REWARD:
      return BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER;
    case LUCKY_SPIN_REWARDS::BEGIN_BOMB_BREAKER_REWARD:
      return BOOSTER_TYPE::BEGIN_BOMB_BREAKER;
    default:
      return BOOSTER_TYPE::NONE;
  }
}

}  // namespace

void FortuneWheelManager::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
  engine::ReadSetting(s, "SpinCost", SpinCost);
  engine::ReadSetting(s, "boosterRewardCount", boosterRewardCount);
  engine::ReadSetting(s, "awardImage", awardImage);
  engine::ReadSetting(s, "_isPaidTurnEnabled", _isPaidTurnEnabled);
  engine::ReadSetting(s, "_isFreeTurnEnabled", _isFreeTurnEnabled);
  // Taken only when it has exactly one entry per sector; a list of another length leaves the
  // present sectors alone. The numbers are not checked here, and GiveAward pays nothing for one
  // outside 0 to 11.
  if (std::vector<int> list; engine::ReadSetting(s, "sectors", list) && list.size() == sectors.size())
    for (std::size_t k = 0; k < list.size(); ++k) sectors[k] = static_cast<LUCKY_SPIN_REWARDS>(list[k]);
}

void FortuneWheelManager::Awake() {
  const auto& o = Object();
  for (auto [key, handle] : std::initializer_list<std::pair<const char*, engine::ObjectHandle*>>{
           {"PaidTurnButton", &PaidTurnButton},
           {"FreeTurnButton", &FreeTurnButton},
           {"Circle", &Circle},
           {"objGroupRewarded", &objGroupRewarded},
           {"txNumber", &txNumber},
           {"ImgReward", &ImgReward},
           {"DeltaCoinsText", &DeltaCoinsText},
           {"CurrentCoinsText", &CurrentCoinsText},
           {"NextTurnTimerWrapper", &NextTurnTimerWrapper},
           {"NextFreeTurnTimerText", &NextFreeTurnTimerText},
           {"CoinsDeltaImage", &CoinsDeltaImage},
           {"closeButton", &closeButton},
           {"txPaidCost", &txPaidCost}})
    paths_.Bind(o, key, *handle);
  // Both buttons share one handler, which decides by the wheel's state at the click whether the
  // turn is free or paid.
  ListenToButton(PaidTurnButton, [this] { TurnWheelButtonClick(); });
  ListenToButton(FreeTurnButton, [this] { TurnWheelButtonClick(); });
  ListenToButton(closeButton, [this] {
    ButtonClickAudio();
    ClosePopupObject(&Object());
  });
  // Tapping the prize banner puts it away.
  ListenToButton(objGroupRewarded, [this] { SetActive(objGroupRewarded, false); });
}

void FortuneWheelManager::Start() {
  // Both start equal, so the first count of the balance begins at the number already shown.
  _currentCoinsAmount = _previousCoinsAmount = GameData::GetPlayerCoin();
  _turnCost = SpinCost;
  ShowBalance(_currentCoinsAmount);
  SetText(txPaidCost, std::to_string(_turnCost));
  SetActive(objGroupRewarded, false);
  SetActive(DeltaCoinsText, false);
  if (!_isFreeTurnEnabled) {
    SetActive(NextTurnTimerWrapper, false);
  } else {
    // The first opening ever finds a turn ready at once.
    if (!engine::Preferences::HasKey(lucky_spin::LAST_FREE_TURN_TIME_NAME))
      engine::Preferences::SetString(
          lucky_spin::LAST_FREE_TURN_TIME_NAME,
          std::to_string(lucky_spin::TicksOf(engine::DeviceClock::Now() - std::chrono::hours(24 * 7))));
    ComputeNextFreeTime();
  }
  // Sets the buttons and the timer text at once instead of leaving the template's state on screen.
  Update();
}

// Reads the stored stamp, so a new stamp has to be written before the call. The turn is first
// marked unavailable, and Update marks it ready when the time has come. The badge is told to look
// again as well.
void FortuneWheelManager::ComputeNextFreeTime() {
  _nextFreeTurnTime = lucky_spin::NextFreeTurn();
  _isFreeTurnAvailable = false;
  if (auto* badge = GetWorld().FindComponent<LuckySprinButton>()) badge->CheckNotification();
}

void FortuneWheelManager::Update() {
  if (_isFreeTurnAvailable) {
    SetActive(FreeTurnButton, true);
    SetActive(PaidTurnButton, false);
  } else {
    SetActive(FreeTurnButton, false);
    // A paid turn is offered only while no free one is ready, the wheel stands still and the
    // balance covers the cost.
    SetActive(PaidTurnButton, _isPaidTurnEnabled && !_isStarted && _currentCoinsAmount >= _turnCost);
  }
  if (_isFreeTurnEnabled && !_isFreeTurnAvailable) {
    const double left = std::chrono::duration<double>(_nextFreeTurnTime - engine::DeviceClock::Now()).count();
    SetText(NextFreeTurnTimerText, lucky_spin::TimerText(left));
    if (left < 1.0) _isFreeTurnAvailable = true;
  }
  if (!_isStarted) return;
  _currentLerpRotationTime += GetWorld().GetTime().deltaTime;
  float t = _currentLerpRotationTime;
  const float maxTime = 4.0f;
  // The end of the turn. The angle is cut back to within one turn and stored before GiveAward,
  // which reads the prize from it; it is also where the next turn starts.
  if (t > maxTime) {
    _currentLerpRotationTime = t = maxTime;
    _isStarted = false;
    _startAngle = std::fmod(_finalAngle, 360.0f);
    if (engine::GameObject* c = Circle.Get()) c->SetLocalRotation(_startAngle);
    GiveAward();
    StartSequence(HideDeltaLater(), "HideDelta");
    return;
  }
  const float x = t / maxTime;
  // Eases in and out, with no speed at either end: x = 0 gives 0, 0.5 gives 0.5 and 1 gives 1.
  const float s = x * x * x * (x * (6 * x - 15) + 10);
  if (engine::GameObject* c = Circle.Get())
    c->SetLocalRotation(_startAngle + (_finalAngle - _startAngle) * s);
}

void FortuneWheelManager::TurnWheelButtonClick() {
  if (_isStarted) return;
  if (_isFreeTurnAvailable)
    TurnWheelForFree();
  else if (_isPaidTurnEnabled && _currentCoinsAmount >= _turnCost)
    TurnWheelForCoins();
}

// Common start of both kinds of turn; the result is fixed here, before the wheel moves.
void FortuneWheelManager::StartTurn() {
  _currentLerpRotationTime = 0;
  const float angle = lucky_spin::PickStopAngle();
  // Five full turns clockwise plus the chosen angle. A pick of 90 gives -1890, which ends as -90
  // and so pays sectors[9].
  _finalAngle = -(angle + 360.0f * 5);
  _isStarted = true;
  // Taken before a paid turn lowers the balance, so AnimateBalance has the old number to count
  // from.
  _previousCoinsAmount = _currentCoinsAmount;
  SetActive(objGroupRewarded, false);
  engine::Log::Info("lucky spin: turning to " + std::to_string(static_cast<int>(angle)) + " degrees");
}

void FortuneWheelManager::TurnWheelForFree() {
  if (_isStarted) return;
  StartTurn();
  // The wait begins when the wheel starts turning, not when it stops. The stamp must be stored
  // before ComputeNextFreeTime reads it.
  engine::Preferences::SetString(lucky_spin::LAST_FREE_TURN_TIME_NAME,
                                 std::to_string(lucky_spin::TicksOf(engine::DeviceClock::Now())));
  ComputeNextFreeTime();
}

void FortuneWheelManager::TurnWheelForCoins() {
  // Checks the stored balance too, since coins may have been spent elsewhere after the wheel made
  // its copy.
  if (_isStarted || GameData::GetPlayerCoin() < _turnCost) return;
  StartTurn();
  // Lowers the wheel's copy after StartTurn has remembered the old amount; the stored balance is
  // charged separately below.
  _currentCoinsAmount -= _turnCost;
  SetText(DeltaCoinsText, "-" + std::to_string(_turnCost));
  SetActive(DeltaCoinsText, true);
  if (auto* image = engine::ComponentOf<engine::Image>(CoinsDeltaImage); image && !awardImage.empty())
    image->sprite = awardImage[0];
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->CoinPayAudio();
  GameData::SavePlayerCoin(GameData::GetPlayerCoin() - _turnCost);
  RefreshMapCoins();
  StartSequence(HideDeltaLater(), "HideDelta");
  StartSequence(AnimateBalance(), "Balance");
}

// Needs _startAngle to hold the resting angle. Values 0 to 3 pay coins, 4 to 11 pay boosters, and
// others pay nothing.
void FortuneWheelManager::GiveAward() {
  const LUCKY_SPIN_REWARDS prize = sectors[static_cast<std::size_t>(lucky_spin::SectorAt(_startAngle))];
  lastPrize_ = prize;
  const int value = static_cast<int>(prize);
  // Picture 0 stands for coins, and prizes 4 to 11 use pictures 1 to 8. A short picture list
  // leaves the old sprite in place.
  auto picture = [&](std::size_t k) {
    if (auto* image = engine::ComponentOf<engine::Image>(ImgReward); image && k < awardImage.size())
      image->sprite = awardImage[k];
  };
  if (value >= 0 && value <= 3) {
    static constexpr int kCoins[] = {5, 10, 20, 30};
    const int coins = kCoins[value];
    // Raised before AnimateBalance starts, which counts from the amount last settled up to this
    // one.
    _currentCoinsAmount += coins;
    SetText(txNumber, "+" + std::to_string(coins));
    picture(0);
    SetActive(objGroupRewarded, true);
    StartSequence(AnimateBalance(), "Balance");
    // Added to what is stored now, not to the wheel's copy: nothing else's coins are overwritten.
    GameData::SavePlayerCoin(GameData::GetPlayerCoin() + coins);
    if (AudioManager* audio = engine::Find<AudioManager>()) audio->CoinAddAudio();
    RefreshMapCoins();
    engine::Log::Info("lucky spin: won " + std::to_string(coins) + " coins");
  } else if (value >= 4 && value <= 11) {
    SetText(txNumber, "+" + std::to_string(boosterRewardCount));
    SetActive(objGroupRewarded, true);
    picture(static_cast<std::size_t>(value - 3));
    const BOOSTER_TYPE type = BoosterOf(prize);
    // Adds to the boosters already owned, as SetStock takes the new total.
    Booster::SetStock(type, Booster::Stock(type) + boosterRewardCount);
    if (AudioManager* audio = engine::Find<AudioManager>()) audio->CoinAddAudio();
    engine::Log::Info("lucky spin: won " + std::to_string(boosterRewardCount) + " boosters of kind " +
                      std::to_string(value));
  } else {
    engine::Log::Info("Default award");
  }
}

void FortuneWheelManager::ShowBalance(int amount) {
  SetText(CurrentCoinsText, std::to_string(amount));
}

// Counts for half a second from the previous to the current amount: from 100 to 80, a quarter of a
// second shows 90. The start is fixed on entry, while the target is read every frame and so
// follows later changes.
engine::Sequence FortuneWheelManager::AnimateBalance() {
  float elapsed = 0;
  const int from = _previousCoinsAmount;
  while (elapsed < 0.5f) {
    co_await engine::NextFrame();
    elapsed += GetWorld().GetTime().deltaTime;
    const float k = std::min(1.0f, 2 * elapsed);
    ShowBalance(static_cast<int>(from + (_currentCoinsAmount - from) * k));
  }
  // Settles the pair, so the next count starts here; the exact amount is then shown whatever the
  // last frame's rounding gave.
  _previousCoinsAmount = _currentCoinsAmount;
  ShowBalance(_currentCoinsAmount);
}

engine::Sequence FortuneWheelManager::HideDeltaLater() {
  co_await engine::Seconds(1.0);
  SetActive(DeltaCoinsText, false);
}

void FortuneWheelManager::ButtonClickAudio() {
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
}

void LuckySprinButton::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
}

void LuckySprinButton::Awake() {
  paths_.Bind(Object(), "pObjNotif", pObjNotif);
}

// The first run ever shows the badge without asking for the time, as FreeTurnReady would count a
// missing stamp as a turn just taken. Later starts hide it until the check has run.
void LuckySprinButton::Start() {
  if (engine::Preferences::GetInt("FIRST_CHECK_LUCKY", 0) == 0) {
    SetActive(pObjNotif, true);
    engine::Preferences::SetInt("FIRST_CHECK_LUCKY", 1);
  } else {
    SetActive(pObjNotif, false);
    StartSequence(CheckLater(), "Check");
  }
}

void LuckySprinButton::CheckNotification() {
  // Drops a check still waiting, so that one check remains and its second starts anew.
  StopSequence("Check");
  StartSequence(CheckLater(), "Check");
}

engine::Sequence LuckySprinButton::CheckLater() {
  co_await engine::Seconds(1.0);
  // Reads the stamp only after the wait, so it goes by whatever was stored last.
  SetActive(pObjNotif, lucky_spin::FreeTurnReady());
}

// With the stamp gone, the next start of a wheel with free turns enabled stores one a week old, as
// on the first opening.
void LuckySprinButton::ResetLucy() {
  engine::Preferences::DeleteKey(lucky_spin::LAST_FREE_TURN_TIME_NAME);
}
