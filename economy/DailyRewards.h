#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Singleton.h"
#include "engine/platform/DeviceClock.h"

// The streak of daily visits: day N of an unbroken run of daily claims pays entry N of `rewards`.
// It reads the device clock; the last claim is kept in the preferences ("LastReward",
// "LastRewardTime" as ISO 8601 text with its offset). A clock set before the last claim makes
// nothing claimable until it has passed the claim by a day again: setting the clock back never
// pays a day twice.
class DailyRewards : public engine::Singleton<DailyRewards> {
 public:
  static constexpr const char* LAST_REWARD_TIME = "LastRewardTime";
  static constexpr const char* LAST_REWARD = "LastReward";

  std::vector<int> rewards{10, 20, 30, 40, 60, 80, 150};
  int availableReward = 0;  // day that can be claimed now; 0 = none
  int lastReward = 0;       // last day claimed
  bool hasLastRewardTime = false;
  engine::DeviceClock::TimePoint lastRewardTime;
  std::vector<std::function<void(int)>> onClaimPrize, onPrizeAlreadyClaimed;

  // The instance, made as a hidden object of the whole run when none exists.
  static DailyRewards& Get(engine::World& world);
  // Now as the feature counts it: the device clock plus what the test controls added.
  engine::DeviceClock::TimePoint Timer() const;
  void CheckRewards();
  void ClaimPrize(int day);
  void Reset();
  void AdvanceTimer(double seconds);
  // Seconds until the next day can be claimed (0 when one can be now).
  double SecondsToNextClaim() const;

  // "2026-12-24T17:02:34.1234567+01:00"; and back (false on other text).
  static std::string FormatRoundTrip(engine::DeviceClock::TimePoint time);
  static bool ParseRoundTrip(const std::string& text, engine::DeviceClock::TimePoint& out);

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;

 private:
  void ShowBadge(bool shown);
  double offsetSeconds_ = 0;
};

// One day's cell of the daily-rewards popup.
class DailyRewardUI : public engine::Component {
 public:
  engine::ObjectHandle txtDay, txtReward, imgBackground, objClaimed, objAvailable;
  int day = 0, reward = 0;
  bool isClaimed = false, isAvailable = false;
  // Days to come are drawn a shade darker than the one to claim now.
  engine::Color availableColor{1, 1, 1, 1}, claimedColor{0.62f, 0.86f, 0.55f, 1},
      normalColor{0.8f, 0.76f, 0.74f, 1};
  void Refresh();
  void Configure(const nlohmann::json& settings) override;
  void Awake() override;

 private:
  engine::ChildPaths paths_;
};

// The daily-rewards popup: a cell a day, the claim button or the time until the next claim, and
// the claimed-prize panel.
class DailyRewardsInterface : public engine::Component {
 public:
  std::string dailyRewardPrefab;
  engine::ObjectHandle panelReward, txtReward, btnClaim, txtTimeDue, dailyRewardsGroup, closeButton,
      panelClose;
  int columns = 4;
  engine::Vec2 cellPitch{135, 165};

  void OnClaimClick();
  void OnCloseRewardsClick();
  void OnResetClick();
  void OnAdvanceDayClick();
  void OnAdvanceHourClick();
  void ButtonClickAudio();
  void UpdateUI();

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  ~DailyRewardsInterface() override;

 private:
  engine::ChildPaths paths_;
  bool subscribed_ = false;
};
