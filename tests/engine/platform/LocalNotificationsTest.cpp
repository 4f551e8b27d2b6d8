/*
 * Exercises the reminder service end to end: schedule, wait, deliver, restart. Due times follow
 * the device clock, which the tests move with Advance, while delivery rounds happen as the world
 * is stepped, so a test usually needs both; calling DeliverDue directly skips the wait for a
 * round. A simulated run records what reached its sinks and its event hub, and a second run over
 * the same data directory stands for a restart. The fixture gives each test its own folder and a
 * reset clock, because the schedule file and the clock offset both outlive a single run.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameEvents.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/LocalNotifications.h"
#include "tests/engine/platform/PlatformTestSupport.h"

using engine::DeviceClock;
using engine::LocalNotification;
using engine::LocalNotifications;
using engine::Log;
using engine::World;
using testsupport::ReadAll;
using testsupport::ScopedDataDirectory;

namespace {

// Fills the text fields from the arguments, so two calls with equal arguments compare equal field
// by field, which the first test uses to check that nothing is lost in storage.
LocalNotification Reminder(int id, double delay, std::string title) {
  LocalNotification n;
  n.identifier = id;
  n.delaySeconds = delay;
  n.title = std::move(title);
  n.message = "message of " + n.title;
  n.ticker = "ticker";
  n.smallIcon = "star";
  n.sound = false;
  return n;
}

// One run of the game: a world with its reminders, what its sinks and its event hub heard.
struct GameRun {
  // Must stay declared before the reference below, since members are initialised in order and that
  // reference is taken from this world.
  World world;
  LocalNotifications& reminders = world.Service<LocalNotifications>();
  std::vector<std::string> shown, events;
  // Both callbacks capture this, so a run has to stay where it was constructed and must not be
  // copied or moved.
  GameRun() {
    reminders.AddSink([this](const LocalNotification& n) { shown.push_back(n.title); });
    world.Service<engine::GameEvents>().AddListener([this](std::string_view type, const nlohmann::json& f) {
      if (type == "notify") events.push_back(f.at("title").get<std::string>());
    });
  }
  void Seconds(double s) {
    // Steps are a tenth of a second and the count is cut to a whole number: 1.5 gives 15 steps.
    // This moves the world only and does not advance the device clock.
    for (int k = 0; k < static_cast<int>(s * 10); ++k) world.Step(0.1f);
  }
};

class LocalNotificationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An offset left by another test's Advance would make fresh reminders look overdue.
    DeviceClock::Reset();
    Log::Clear();
  }
  void TearDown() override { DeviceClock::Reset(); }
  ScopedDataDirectory data;
  // Resolved on each call, so it follows a data directory that a test switches halfway.
  std::filesystem::path File() const { return engine::DataDirectory::File(LocalNotifications::kFileName); }
};

TEST_F(LocalNotificationsTest, DueRemindersAreDeliveredOnceWhileTheGameRuns) {
  GameRun run;
  const double before = DeviceClock::NowSeconds();
  run.reminders.Schedule(Reminder(1, 60, "soon"));
  run.reminders.Schedule({Reminder(2, 3600, "later"), Reminder(3, 30, "sooner")});
  run.reminders.Schedule(Reminder(2, 7200, "later, moved"));  // same identifier: replaces the waiting one
  ASSERT_EQ(run.reminders.Entries().size(), 3u);
  // The tolerance of one second covers the time that passes between reading the clock and
  // scheduling.
  EXPECT_NEAR(run.reminders.Entries()[0].dueSeconds, before + 60, 1);
  // Replacing puts the entry at the end: the order is now 1, 3, 2, which is why the moved reminder
  // sits at index 2.
  EXPECT_NEAR(run.reminders.Entries()[2].dueSeconds, before + 7200, 1);
  EXPECT_EQ(run.reminders.Entries()[2].notification, Reminder(2, 7200, "later, moved"))
      << "every field is kept";

  run.Seconds(3);
  EXPECT_TRUE(run.shown.empty());
  DeviceClock::Advance(100);  // both short ones fall due between two delivery rounds
  run.Seconds(1.5);
  EXPECT_EQ(run.shown, (std::vector<std::string>{"sooner", "soon"})) << "earliest first";
  EXPECT_EQ(run.events, run.shown) << "the event hub hears each delivery";
  run.Seconds(5);
  EXPECT_EQ(run.shown.size(), 2u) << "never twice";
  EXPECT_EQ(run.reminders.PendingCount(), 1);
  DeviceClock::Advance(7200);
  // The clock has now moved 7300 seconds in total, past the 7200 of the moved reminder.
  EXPECT_EQ(run.reminders.DeliverDue(), 1);
  EXPECT_EQ(run.shown.back(), "later, moved");
}

TEST_F(LocalNotificationsTest, EachDeliveryIsOnDiskBeforeItIsShown) {
  GameRun run;
  run.reminders.Schedule({Reminder(1, 1, "a"), Reminder(2, 2, "b")});
  std::vector<int> deliveredOnDisk;
  run.reminders.AddSink([&](const LocalNotification&) {
    int delivered = 0;
    const auto stored = nlohmann::json::parse(ReadAll(File()));
    // Each flag adds 0 or 1. Delivered entries stay in the file with the flag set, so the sum
    // counts deliveries so far.
    for (const auto& e : stored.at("notifications")) delivered += e.at("delivered").get<bool>();
    deliveredOnDisk.push_back(delivered);
  });
  DeviceClock::Advance(10);
  EXPECT_EQ(run.reminders.DeliverDue(), 2);
  // One write for the whole batch would give 2, 2, and saving after showing would give 0, 1. Only
  // a save before each showing gives 1, 2, so a crash between the two cannot repeat a reminder.
  EXPECT_EQ(deliveredOnDisk, (std::vector<int>{1, 2}));
}

TEST_F(LocalNotificationsTest, RemindersDueWhileClosedComeAtTheNextStartOnly) {
  {
    GameRun first;
    first.reminders.Schedule({Reminder(1, 60, "a minute"), Reminder(2, 86400, "a day")});
    first.Seconds(2);
    EXPECT_TRUE(first.shown.empty());
  }
  // 3600 lies between the two delays of 60 and 86400, so only the first reminder falls due while
  // no run exists.
  DeviceClock::Advance(3600);  // the game is closed for an hour
  {
    GameRun second;
    second.world.Step(0.1f);  // the first frame delivers
    EXPECT_EQ(second.shown, std::vector<std::string>{"a minute"});
  }
  DeviceClock::Advance(86400);
  GameRun third;
  third.Seconds(1);
  EXPECT_EQ(third.shown, std::vector<std::string>{"a day"})
      << "the minute's one was delivered by the last run";
  EXPECT_EQ(third.reminders.PendingCount(), 0);
}

TEST_F(LocalNotificationsTest, ADamagedScheduleIsSetAsideAndTheGameGoesOn) {
  const std::string good = R"({"notifications": [{"identifier": 1, "due": 0, "delivered": false, "delay": 1,
    "title": "t", "message": "m", "ticker": "k", "sound": true, "vibration": true, "light": true,
    "smallIcon": "heart", "smallIconColor": [0, 0.5, 0, 1], "largeIcon": "app_icon"}]})";
  // Broken in turn: cut-off text, a top level that is no object, a list that is a number, an entry
  // without its fields, and a colour with two components in place of four.
  const std::vector<std::string> damaged{
      "{\"notifications\": [",
      "[]",
      R"({"notifications": 3})",
      R"({"notifications": [{"identifier": 1}]})",
      std::string(good).replace(good.find("[0, 0.5, 0, 1]"), 14, "[0, 0.5]"),
  };
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text);
    testsupport::TempDir fresh;
    // The override has to change before the file is written and the run is built, as both find the
    // folder through it.
    engine::DataDirectory::SetOverride(fresh.Path());
    { std::ofstream(File()) << text; }
    Log::Clear();
    GameRun run;
    EXPECT_EQ(run.reminders.DeliverDue(), 0);
    EXPECT_EQ(Log::Count("notifications: "), 1u);
    const auto aside = testsupport::EntriesStartingWith(fresh.Path(), "notifications.json.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(fresh / aside[0]), text) << "kept as it was, for a person to look at";
    // A delay of 0 is due at once, which shows that scheduling still works after the damaged file
    // was moved away.
    run.reminders.Schedule(Reminder(5, 0, "fresh"));
    EXPECT_EQ(run.reminders.DeliverDue(), 1);
  }
  // The same entry, well formed, is read: the cases above fail for what they break.
  engine::DataDirectory::SetOverride(data.Path());
  { std::ofstream(File()) << good; }
  GameRun run;
  EXPECT_EQ(run.reminders.DeliverDue(), 1);
  EXPECT_EQ(run.shown, std::vector<std::string>{"t"});
}

}  // namespace
