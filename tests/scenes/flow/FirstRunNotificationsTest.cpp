/*
 * Checks the reminders scheduled on the game's first start: their content and due times, that
 * later starts add none, and that each is delivered once. Each Start builds a fresh runtime over
 * the same data folder and makes the splash scene's scheduling call, so several in one test act as
 * restarts. Due times follow DeviceClock, which the tests advance by hand, while running the
 * runtime gives the service its chance to deliver.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessRuntime.h"
#include "engine/core/GameEvents.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Preferences.h"
#include "scenes/flow/FirstRunNotifications.h"
#include "tests/support/TestSupport.h"

using engine::DeviceClock;
using engine::LocalNotifications;
using engine::Preferences;

namespace {

constexpr double kDay = 86400;

struct Expected {
  double delay;
  const char* title;
  const char* message;
  const char* ticker;
  const char* icon;
};

const Expected kWelcome{10, "TELLIMOOR", "Thank you! Installing is successful!", "Thanks", "heart"};
// The zero delay here and in kRating is a placeholder; ExpectedSchedule fills in the real one for
// each use.
const Expected kComeBack{0, "TELLIMOOR", "Let's come back and relax now", "Did you forget?", "heart"};
const Expected kRating{0, "Please RATING FOR this GAME", "Thank a lot!", "Please rating for TELLIMOOR",
                       "star"};

// Builds the list in the order the entries must have, since the test compares them by index. The
// count is 1 welcome + 3 early reminders + 10 weeks * 2 = 24; week 1, for example, gives 604800 s
// and 604805 s.
std::vector<Expected> ExpectedSchedule() {
  auto at = [](Expected e, double delay) {
    e.delay = delay;
    return e;
  };
  std::vector<Expected> all{kWelcome, at(kComeBack, kDay), at(kRating, kDay + 5), at(kComeBack, 3 * kDay)};
  for (int week = 1; week <= 10; ++week) {
    all.push_back(at(kComeBack, week * 7 * kDay));
    all.push_back(at(kRating, week * 7 * kDay + 5));
  }
  return all;
}

class FirstRunNotificationsTest : public ::testing::Test {
 protected:
  // The clock offset and the folder override are static state shared by the whole process, so
  // TearDown puts both back for the tests that follow.
  void SetUp() override {
    DeviceClock::Reset();
    engine::DataDirectory::SetOverride(dir.Path());
  }
  void TearDown() override {
    DeviceClock::Reset();
    engine::DataDirectory::SetOverride({});
  }
  testsupport::TempDir dir;
};

// A start of the game: the runtime, and the splash scene's call.
struct Start {
  engine::HeadlessRuntime rt;
  // Refers to a service inside rt, so rt has to be declared, and therefore built, first.
  LocalNotifications& reminders = rt.GetWorld().Service<LocalNotifications>();
  std::vector<std::string> delivered;
  Start() {
    rt.GetWorld().Service<engine::GameEvents>().AddListener(
        [this](std::string_view type, const nlohmann::json& f) {
          if (type == "notify") delivered.push_back(f.at("title").get<std::string>());
        });
    ScheduleFirstRunNotifications();
  }
};

TEST_F(FirstRunNotificationsTest, TheFirstStartSchedulesTheTwentyFourRemindersOnce) {
  const double before = DeviceClock::NowSeconds();
  {
    Start first;
    const auto& entries = first.reminders.Entries();
    const auto expected = ExpectedSchedule();
    ASSERT_EQ(entries.size(), expected.size());
    std::set<int> ids;
    for (std::size_t k = 0; k < entries.size(); ++k) {
      SCOPED_TRACE("reminder " + std::to_string(k + 1));
      const auto& n = entries[k].notification;
      EXPECT_EQ(n.delaySeconds, expected[k].delay);
      // The clock keeps running in real time between reading before and scheduling, hence the 5 s
      // of slack.
      EXPECT_NEAR(entries[k].dueSeconds, before + expected[k].delay, 5);
      EXPECT_EQ(n.title, expected[k].title);
      EXPECT_EQ(n.message, expected[k].message);
      EXPECT_EQ(n.ticker, expected[k].ticker);
      EXPECT_EQ(n.smallIcon, expected[k].icon);
      EXPECT_TRUE(n.sound && n.vibration && n.light);
      EXPECT_EQ(n.smallIconColor, (engine::Color{0, 0.5f, 0, 1}));
      EXPECT_EQ(n.largeIcon, "app_icon");
      EXPECT_GE(n.identifier, 0);
      ids.insert(n.identifier);
    }
    // Random draws may repeat: at least 21 distinct values among 24 leaves room for a few
    // collisions.
    EXPECT_GT(ids.size(), 20u) << "identifiers are drawn at random";
    EXPECT_EQ(Preferences::GetString("FirstTimeOpenApp"), "not_first_time");
  }
  Start second;
  EXPECT_EQ(second.reminders.Entries().size(), 24u) << "the second start adds none";

  Preferences::DeleteAll();  // the developer screen's reset
  // Moves the new due times 1000 s away from the first start's, so an old entry cannot pass for a
  // renewed one.
  DeviceClock::Advance(1000);
  const double reset = DeviceClock::NowSeconds();
  Start third;
  int renewed = 0;
  // Counts matching pairs. The closest expected delays are 5 s apart, so with a tolerance under 2
  // s an entry matches one of them at most.
  for (const auto& e : third.reminders.Entries())
    for (const Expected& x : ExpectedSchedule()) renewed += std::abs(e.dueSeconds - (reset + x.delay)) < 2;
  EXPECT_EQ(renewed, 24) << "all 24 again, counted from the new start";
}

TEST_F(FirstRunNotificationsTest, RemindersComeOnceAsTheClockMovesAndAcrossARestart) {
  {
    // The device clock is the wall clock, which a headless run outpaces: it is moved by hand.
    Start first;
    DeviceClock::Advance(5);
    first.rt.RunFor(1.5);
    EXPECT_TRUE(first.delivered.empty());
    DeviceClock::Advance(5);  // ten seconds after the first start
    first.rt.RunFor(1.5);
    EXPECT_EQ(first.delivered, std::vector<std::string>{"TELLIMOOR"}) << "the welcome";
    // The clock stood at 10 s, so this brings it to one day and 2 s: past the come-back at 86400
    // s, but short of the rating at 86405 s.
    DeviceClock::Advance(kDay - 8);
    first.rt.RunFor(1.5);
    EXPECT_EQ(first.delivered.size(), 2u) << "the day's come-back; its rating partner is five seconds later";
  }
  // Closed for a month: the next start delivers everything that fell due, each once.
  DeviceClock::Advance(30 * kDay);
  {
    // The clock is now just past day 31, so week 4 (day 28) is due and week 5 (day 35) is not. The
    // delivered list starts empty with each Start and counts this run alone.
    Start second;
    second.rt.RunFor(1);
    EXPECT_EQ(second.delivered.size(), 1u + 1 + 4 * 2);  // day 1's rating, day 3, weeks 1 to 4
    EXPECT_EQ(second.reminders.PendingCount(), 24 - 2 - 10);
    // More running time without moving the clock must not deliver anything twice.
    second.rt.RunFor(3);
    EXPECT_EQ(second.delivered.size(), 10u);
  }
  DeviceClock::Advance(100 * kDay);
  // Day 131 lies beyond week 10 (day 70), so the remaining 6 weeks * 2 = 12 reminders all fall due
  // at this start.
  Start third;
  third.rt.RunFor(1);
  EXPECT_EQ(third.delivered.size(), 12u) << "weeks 5 to 10";
  EXPECT_EQ(third.reminders.PendingCount(), 0);
}

}  // namespace
