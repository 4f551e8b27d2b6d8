/*
 * Pays a daily streak of coins and drives the popup that shows it. CheckRewards turns the stored
 * claim and the clock into availableReward and lastReward; the cells, the countdown and ClaimPrize
 * work from those fields, so it must run before they are used and again after the clock offset or
 * the stored claim changes. A claim updates the preferences and the coins, then runs CheckRewards
 * itself, and the popup rebuilds its cells from the result. Popups reach the one DailyRewards
 * through its instance pointer and hear of claims through its callback lists.
 */
#include "economy/DailyRewards.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "data/GameData.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Graphic.h"
#include "scenes/MapButtons.h"
#include "scenes/MapScene.h"

namespace {

using TimePoint = engine::DeviceClock::TimePoint;

// Does nothing when the handle yields no Text, so callers need no check of their own.
void SetText(engine::ObjectHandle h, const std::string& value) {
  if (auto* t = engine::ComponentOf<engine::Text>(h)) t->text = value;
}
void SetActive(engine::ObjectHandle h, bool active) {
  if (engine::GameObject* o = h.Get()) o->SetActive(active);
}

// The tag of each popup open, so a cell listener of a closed popup is known to be stale.
thread_local int liveInterfaces = 0;

}  // namespace

std::string DailyRewards::FormatRoundTrip(TimePoint time) {
  // Ticks of 100 ns give the seven fraction digits: 0.1234567 s is 1234567 ticks.
  const auto ticks =
      std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count() / 100;
  const std::time_t seconds = static_cast<std::time_t>(ticks / 10'000'000);
  std::tm tm{};
  localtime_r(&seconds, &tm);
  // tm_gmtoff is in seconds, so this is minutes. The sign is printed apart from the absolute
  // value: -210 becomes "-03:30".
  const long offset = tm.tm_gmtoff / 60;
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%c%02ld:%02ld", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                static_cast<long long>(ticks % 10'000'000), offset < 0 ? '-' : '+', std::labs(offset) / 60,
                std::labs(offset) % 60);
  return buffer;
}

// Reads what FormatRoundTrip writes, and also "Z" or a shorter fraction. `out` is assigned only
// when the whole text is accepted.
bool DailyRewards::ParseRoundTrip(const std::string& text, TimePoint& out) {
  int y, mo, d, h, mi, s, consumed = 0;
  // %n does not count towards the six conversions; it stores how far the scan got. Requiring 19,
  // the length of "2026-12-24T17:02:34", refuses text whose fields are not padded.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) != 6 ||
      consumed != 19)
    return false;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return false;
  std::size_t at = 19;
  long long fraction = 0;
  int digits = 0;
  if (at < text.size() && text[at] == '.') {
    for (++at; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && digits < 7;
         ++at, ++digits)
      fraction = fraction * 10 + (text[at] - '0');
    // Scales a short fraction up to ticks: ".5" reads as 5 and becomes 5000000. An eighth digit is
    // not consumed, so the zone check below refuses the text.
    for (int k = digits; k < 7; ++k) fraction *= 10;
  }
  long offsetMinutes = 0;
  if (at < text.size() && text[at] == 'Z') {
    ++at;
  } else if (at + 6 == text.size() && (text[at] == '+' || text[at] == '-') && text[at + 3] == ':') {
    int oh = 0, om = 0;
    if (std::sscanf(text.c_str() + at + 1, "%2d:%2d", &oh, &om) != 2) return false;
    offsetMinutes = (text[at] == '-' ? -1 : 1) * (oh * 60 + om);
    at += 6;
  } else {
    return false;
  }
  if (at != text.size()) return false;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // timegm takes the fields as UTC, so the offset is subtracted to reach the real instant:
  // 17:02:34+01:00 is 16:02:34 UTC.
  const std::time_t utc = timegm(&tm) - offsetMinutes * 60;
  out = TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::seconds(utc) +
                                                                  std::chrono::nanoseconds(fraction * 100)));
  return true;
}

// Creating the object does not evaluate the stored claim: availableReward stays 0 until
// CheckRewards runs.
DailyRewards& DailyRewards::Get(engine::World& world) {
  if (instance) return *instance;
  engine::GameObject* o = world.CreateObject("DailyRewards");
  o->SetActive(false);
  auto* rewards = o->AddComponent<DailyRewards>();
  instance = rewards;
  world.MarkPersistent(o);
  return *rewards;
}

void DailyRewards::Configure(const nlohmann::json& s) {
  engine::ReadSetting(s, "rewards", rewards);
}

void DailyRewards::Awake() {
  ClaimInstance();
}

TimePoint DailyRewards::Timer() const {
  return engine::DeviceClock::Now() +
         std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(offsetSeconds_));
}

// The offset adds up and lives only in memory, but a claim made under it is stored with the
// shifted time. After a restart that claim can lie ahead of the clock, and nothing is claimable
// until a day past it.
void DailyRewards::AdvanceTimer(double seconds) {
  offsetSeconds_ += seconds;
}

void DailyRewards::ShowBadge(bool shown) {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return;
  // The badge is looked up by its path in the scene, so renaming an object on that path silently
  // stops the updates.
  if (engine::GameObject* badge = world->Find("MapScene/HUD/BtnDailyRewards/Badge")) badge->SetActive(shown);
}

// Rebuilds the claim state from the preferences. Whole 24-hour periods since the last claim
// decide, not calendar dates: with day 3 claimed, 30 hours later gives one period and offers day
// 4, while 50 hours gives two and starts again at day 1.
void DailyRewards::CheckRewards() {
  lastReward = engine::Preferences::GetInt(LAST_REWARD, 0);
  const std::string stored = engine::Preferences::GetString(LAST_REWARD_TIME);
  hasLastRewardTime = !stored.empty() && ParseRoundTrip(stored, lastRewardTime);
  if (!stored.empty() && !hasLastRewardTime)
    engine::Log::Warning("daily rewards: the last claim time \"" + stored +
                         "\" does not read; the streak restarts");
  if (!hasLastRewardTime) {
    availableReward = 1;
    if (!stored.empty()) lastReward = 0;
    ShowBadge(true);
    return;
  }
  const double hours = std::chrono::duration<double>(Timer() - lastRewardTime).count() / 3600.0;
  // Before the last claim: the clock was set back. Nothing until a day after that claim.
  const long days = hours < 0 ? 0 : static_cast<long>(hours / 24.0);
  const int count = static_cast<int>(rewards.size());
  if (days == 0) {
    availableReward = 0;
    ShowBadge(false);
  } else if (days == 1 && lastReward < count) {
    availableReward = lastReward + 1;
    ShowBadge(true);
  } else {
    // Reached after a missed day, and also one day after the last entry was claimed, so a
    // completed streak begins anew. Clearing lastReward makes the popup draw no cell as claimed.
    availableReward = 1;
    lastReward = 0;
    ShowBadge(true);
  }
}

// Pays only the day that CheckRewards made available. With nothing available the popup passes 0,
// which fails the first test and goes to the already-claimed listeners.
void DailyRewards::ClaimPrize(int day) {
  if (day >= 1 && day == availableReward && day <= static_cast<int>(rewards.size())) {
    for (auto& f : onClaimPrize) f(day);
    engine::Preferences::SetInt(LAST_REWARD, day);
    engine::Preferences::SetString(LAST_REWARD_TIME, FormatRoundTrip(Timer()));
    GameData::SavePlayerCoin(GameData::GetPlayerCoin() + rewards[static_cast<std::size_t>(day - 1)]);
    if (AudioManager* audio = engine::Find<AudioManager>()) audio->CoinAddAudio();
    if (MapScene* map = MapScene::instance) map->UpdateCoinAmountLabel();
    engine::Log::Info("daily rewards: day " + std::to_string(day) + " claimed, " +
                      std::to_string(rewards[static_cast<std::size_t>(day - 1)]) + " coins");
  } else if (day <= lastReward) {
    for (auto& f : onPrizeAlreadyClaimed) f(day);
  }
  // Reads back the claim just stored, which clears availableReward, so a second click pays
  // nothing.
  CheckRewards();
}

void DailyRewards::Reset() {
  engine::Preferences::DeleteKey(LAST_REWARD);
  engine::Preferences::SetString(LAST_REWARD_TIME, "0001-01-01T00:00:00.0000000+00:00");
  CheckRewards();
}

// Relies on the state left by the last CheckRewards. The result can exceed 24 hours when the clock
// stands before the claim.
double DailyRewards::SecondsToNextClaim() const {
  if (availableReward > 0 || !hasLastRewardTime) return 0;
  const TimePoint due = lastRewardTime + std::chrono::hours(24);
  return std::max(0.0, std::chrono::duration<double>(due - Timer()).count());
}

void DailyRewardUI::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
}

void DailyRewardUI::Awake() {
  paths_.Bind(Object(), "txtDay", txtDay);
  paths_.Bind(Object(), "txtReward", txtReward);
  paths_.Bind(Object(), "imgBackground", imgBackground);
  paths_.Bind(Object(), "objClaimed", objClaimed);
  paths_.Bind(Object(), "objAvailable", objAvailable);
  if (!imgBackground) imgBackground = Object().Handle();
}

void DailyRewardUI::Refresh() {
  SetText(txtDay, "Day " + std::to_string(day));
  SetText(txtReward, std::to_string(reward));
  if (auto* image = engine::ComponentOf<engine::Image>(imgBackground))
    image->color = isClaimed ? claimedColor : isAvailable ? availableColor : normalColor;
  SetActive(objClaimed, isClaimed);
  SetActive(objAvailable, isAvailable);
}

void DailyRewardsInterface::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
  engine::ReadSetting(s, "dailyRewardPrefab", dailyRewardPrefab);
  engine::ReadSetting(s, "columns", columns);
}

void DailyRewardsInterface::Awake() {
  for (auto [key, handle] : std::initializer_list<std::pair<const char*, engine::ObjectHandle*>>{
           {"panelReward", &panelReward},
           {"txtReward", &txtReward},
           {"btnClaim", &btnClaim},
           {"txtTimeDue", &txtTimeDue},
           {"dailyRewardsGroup", &dailyRewardsGroup},
           {"closeButton", &closeButton},
           {"panelClose", &panelClose}})
    paths_.Bind(Object(), key, *handle);
  ListenToButton(btnClaim, [this] { OnClaimClick(); });
  ListenToButton(panelClose, [this] { OnCloseRewardsClick(); });
  ListenToButton(closeButton, [this] {
    ButtonClickAudio();
    ClosePopupObject(&Object());
  });
}

void DailyRewardsInterface::Start() {
  DailyRewards& daily = DailyRewards::Get(GetWorld());
  daily.CheckRewards();
  // subscribed_ records that this popup was counted, so the destructor does not lower the count
  // for one that never started.
  ++liveInterfaces;
  subscribed_ = true;
  const engine::ObjectHandle self = Object().Handle();
  // The lists belong to DailyRewards and can outlive this popup, so the listener holds a handle
  // and looks the component up on each call instead of capturing `this`.
  daily.onClaimPrize.push_back([self](int day) {
    auto* me = engine::ComponentOf<DailyRewardsInterface>(self);
    if (!me || !DailyRewards::instance) return;
    const auto& r = DailyRewards::instance->rewards;
    SetActive(me->panelReward, true);
    SetText(me->txtReward, "You got " + std::to_string(r[static_cast<std::size_t>(day - 1)]) + " coins!");
  });
  SetActive(panelReward, false);
  UpdateUI();
}

DailyRewardsInterface::~DailyRewardsInterface() {
  // Listeners of popups that are gone find no component behind their handle and do nothing;
  // the list is pruned when no popup is open.
  if (subscribed_ && --liveInterfaces == 0 && DailyRewards::instance) {
    DailyRewards::instance->onClaimPrize.clear();
    DailyRewards::instance->onPrizeAlreadyClaimed.clear();
  }
}

void DailyRewardsInterface::UpdateUI() {
  DailyRewards* daily = DailyRewards::instance;
  engine::GameObject* group = dailyRewardsGroup.Get();
  if (!daily || !group) return;
  // The old cells go at the end of the frame; renamed now so nothing finds them meanwhile.
  const std::vector<engine::GameObject*> old = group->Children();
  for (engine::GameObject* child : old) {
    child->SetName("Old");
    child->SetActive(false);
    GetWorld().Destroy(child);
  }
  const engine::Prefab* prefab = engine::Prefab::Get(dailyRewardPrefab);
  bool anyAvailable = false;
  const int count = static_cast<int>(daily->rewards.size());
  for (int day = 1; prefab && day <= count; ++day) {
    engine::GameObject* cell = prefab->Instantiate(GetWorld(), group);
    cell->SetName("Day" + std::to_string(day));
    // Rows of `columns` cells, the last row centred.
    const int row = (day - 1) / columns, col = (day - 1) % columns;
    // With 7 rewards in 4 columns the second row has min(4, 7 - 4) = 3 cells, so days 5, 6 and 7
    // sit at x = -135, 0 and 135. A full row starts at -1.5 * 135 = -202.5.
    const int inRow = std::min(columns, count - row * columns);
    cell->SetLocalPosition({(col - (inRow - 1) / 2.0f) * cellPitch.x, -row * cellPitch.y, 0});
    cell->SetLocalScale({1, 1, 1});
    if (auto* ui = cell->GetComponent<DailyRewardUI>()) {
      ui->day = day;
      ui->reward = daily->rewards[static_cast<std::size_t>(day - 1)];
      ui->isAvailable = day == daily->availableReward;
      ui->isClaimed = day <= daily->lastReward;
      ui->Refresh();
      anyAvailable = anyAvailable || ui->isAvailable;
    }
  }
  SetActive(btnClaim, anyAvailable);
  SetActive(txtTimeDue, !anyAvailable);
  // Fills in the countdown at once instead of leaving the old text until the next frame.
  Update();
}

void DailyRewardsInterface::Update() {
  DailyRewards* daily = DailyRewards::instance;
  engine::GameObject* due = txtTimeDue.Get();
  if (!daily || !due || !due->ActiveSelf()) return;
  const double left = daily->SecondsToNextClaim();
  // The wait ran out while the popup was open: the state is evaluated again, and the cells are
  // rebuilt once a day is claimable.
  if (left <= 0) {
    daily->CheckRewards();
    if (daily->availableReward > 0) UpdateUI();
    return;
  }
  // Drops the fraction: 5025.7 s shows as 01:23:45. The hours are not wrapped at 24, so a longer
  // wait after a clock change shows in full.
  const long total = static_cast<long>(left);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "Return in %02ld:%02ld:%02ld to claim your reward", total / 3600,
                total / 60 % 60, total % 60);
  SetText(txtTimeDue, buffer);
}

void DailyRewardsInterface::OnClaimClick() {
  ButtonClickAudio();
  // ClaimPrize calls the listener that opens the prize panel; the rebuild afterwards shows the
  // cell as claimed and swaps the button for the countdown.
  if (DailyRewards* daily = DailyRewards::instance) daily->ClaimPrize(daily->availableReward);
  UpdateUI();
}

void DailyRewardsInterface::OnCloseRewardsClick() {
  ButtonClickAudio();
  SetActive(panelReward, false);
}

void DailyRewardsInterface::OnResetClick() {
  DailyRewards::Get(GetWorld()).Reset();
  UpdateUI();
}
void DailyRewardsInterface::OnAdvanceDayClick() {
  DailyRewards& d = DailyRewards::Get(GetWorld());
  d.AdvanceTimer(24 * 3600);
  d.CheckRewards();
  UpdateUI();
}
void DailyRewardsInterface::OnAdvanceHourClick() {
  DailyRewards& d = DailyRewards::Get(GetWorld());
  d.AdvanceTimer(3600);
  d.CheckRewards();
  UpdateUI();
}

void DailyRewardsInterface::ButtonClickAudio() {
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
}
