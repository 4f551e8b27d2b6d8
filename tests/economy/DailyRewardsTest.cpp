/*
 * Exercises the daily reward streak: which day can be claimed, what a claim pays, how its time is
 * stored as text, and how the popup shows it. The first tests write or delete the two saved
 * preferences, or claim through ClaimPrize, then call CheckRewards, which works out
 * availableReward from the saved day and time against the device clock. That clock is frozen by
 * EconomyWorld, so hours pass only through Advance. The last test goes through taps on the map and
 * the popup instead, and leaves the popup to notice the new day.
 */
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "economy/DailyRewards.h"
#include "tests/economy/EconomyFixture.h"

namespace {

using std::chrono::hours;

struct DailyStreak : EconomyWorld {
  DailyRewards& daily() { return DailyRewards::Get(w); }
  // The state a claim of `day` left `ago` before now (negative: after now, a clock set back).
  void ClaimedAgo(int day, hours ago) {
    // The day and its time are two separate keys and have to be written as a pair, since
    // CheckRewards reads the streak from both.
    engine::Preferences::SetInt(DailyRewards::LAST_REWARD, day);
    engine::Preferences::SetString(DailyRewards::LAST_REWARD_TIME,
                                   DailyRewards::FormatRoundTrip(engine::DeviceClock::Now() - ago));
  }
};

TEST_F(DailyStreak, TheNextDayFollowsADailyVisitAndAMissedDayStartsAgain) {
  Open();
  // The list's length matters below: the case with lastDay 7 expects day 1 only because 7 is the
  // last entry.
  ASSERT_EQ(daily().rewards.size(), 7u);
  struct Case {
    const char* what;
    int lastDay;
    hours ago;
    int available;
  } cases[] = {
      {"claimed today", 3, hours(5), 0},
      {"back 30 hours after day 3", 3, hours(30), 4},
      {"back 50 hours after a claim: a day missed", 3, hours(50), 1},
      {"a day after the last day of the list", 7, hours(25), 1},
      {"clock set back before the claim", 3, -hours(30), 0},
      {"clock set back a little", 3, -hours(1), 0},
  };
  // Each case overwrites both keys, so no case depends on the one before. Day 3 claimed 30 hours
  // ago gives day 4, 50 hours ago gives day 1, and a claim time ahead of the clock gives 0,
  // nothing to claim.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClaimedAgo(c.lastDay, c.ago);
    daily().CheckRewards();
    EXPECT_EQ(daily().availableReward, c.available);
  }
  engine::Preferences::DeleteKey(DailyRewards::LAST_REWARD);
  engine::Preferences::DeleteKey(DailyRewards::LAST_REWARD_TIME);
  daily().CheckRewards();
  EXPECT_EQ(daily().availableReward, 1) << "a first visit";
}

TEST_F(DailyStreak, AClaimPaysItsDayOnceAndTheClockDecidesTheNext) {
  Open();
  daily().CheckRewards();
  ASSERT_EQ(daily().availableReward, 1);
  daily().ClaimPrize(1);
  EXPECT_EQ(GameData::GetPlayerCoin(), 10);
  daily().ClaimPrize(1);
  // Neither repeating day 1 nor asking for day 2 early may pay: the balance stays at the 10 coins
  // of the first claim.
  daily().ClaimPrize(2);
  EXPECT_EQ(GameData::GetPlayerCoin(), 10) << "nothing more the same day";
  EXPECT_EQ(daily().availableReward, 0);
  // The wait runs 24 hours from the claim, not to midnight: after 23 hours 3600 seconds remain,
  // and the next Advance of 3600 makes day 2 claimable.
  engine::DeviceClock::Advance(23 * 3600);
  daily().CheckRewards();
  EXPECT_EQ(daily().availableReward, 0);
  EXPECT_NEAR(daily().SecondsToNextClaim(), 3600, 1);
  engine::DeviceClock::Advance(3600);
  daily().CheckRewards();
  EXPECT_EQ(daily().availableReward, 2);
  daily().ClaimPrize(2);
  // Day 2 pays 20 on top of the 10 from day 1.
  EXPECT_EQ(GameData::GetPlayerCoin(), 30);
  EXPECT_EQ(engine::Preferences::GetInt(DailyRewards::LAST_REWARD), 2);
  engine::DeviceClock::Advance(49 * 3600);
  daily().CheckRewards();
  EXPECT_EQ(daily().availableReward, 1) << "two days away break the streak";
}

TEST_F(DailyStreak, TheClaimTimeIsKeptAsRoundTripTextAndOtherTextDoesNotRead) {
  const auto now = engine::DeviceClock::Now();
  engine::DeviceClock::TimePoint back;
  ASSERT_TRUE(DailyRewards::ParseRoundTrip(DailyRewards::FormatRoundTrip(now), back));
  // The text may lose the finest digits of the clock's time, so the two moments are compared
  // within a microsecond rather than for equality.
  EXPECT_LT(std::chrono::abs(back - now), std::chrono::microseconds(1));
  struct Case {
    const char* text;
    bool reads;
    // All three readable texts name the same second: 17:02:34 at +01:00 is 16:02:34 UTC. The
    // rejected ones have a space for the T, a month 13, an offset without its colon, trailing
    // characters, or no text.
    long long unixSeconds;
  } cases[] = {{"2026-12-24T17:02:34.1234567+01:00", true, 1798128154},
               {"2026-12-24T16:02:34Z", true, 1798128154},
               {"2026-12-24T16:02:34.5-00:00", true, 1798128154},
               {"2026-12-24 16:02:34", false, 0},
               {"2026-13-24T16:02:34Z", false, 0},
               {"2026-12-24T16:02:34+0100", false, 0},
               {"2026-12-24T16:02:34Zjunk", false, 0},
               {"", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::DeviceClock::TimePoint t;
    EXPECT_EQ(DailyRewards::ParseRoundTrip(c.text, t), c.reads);
    if (c.reads) {
      // The cast to whole seconds drops the .1234567 and .5 fractions, which is why one expected
      // value serves all the readable cases.
      EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count(),
                c.unixSeconds);
    }
  }
}

TEST_F(DailyStreak, ThePopupShowsTheDaysAndTheWaitAfterAClaim) {
  Open();
  rt.RunFor(1);
  Tap("MapScene/HUD/BtnDailyRewards");
  rt.RunFor(0.6);
  const std::string popup = "CanvasUIPopup/DailyRewardsPopup(Clone)";
  ASSERT_TRUE(Shown(popup));
  EXPECT_EQ(TextOf(popup + "/Days/Day1/Day"), "Day 1");
  EXPECT_EQ(TextOf(popup + "/Days/Day7/Reward"), "150");
  EXPECT_TRUE(Shown(popup + "/Claim"));
  EXPECT_FALSE(Shown(popup + "/TimeDue"));
  Tap(popup + "/Claim");
  rt.Frame();
  EXPECT_EQ(GameData::GetPlayerCoin(), 10);
  EXPECT_EQ(TextOf("MapScene/HUD/CoinBar/Amount"), "10");
  EXPECT_TRUE(Shown(popup + "/PanelReward"));
  EXPECT_EQ(TextOf(popup + "/PanelReward/Text"), "You got 10 coins!");
  EXPECT_TRUE(Shown(popup + "/Days/Day1/Claimed"));
  EXPECT_FALSE(Shown(popup + "/Claim"));
  // The frozen clock ignores the frames run so far, so the wait is 24:00:00 less 1.5 seconds; the
  // half second is cut off and 23:59:58 shows.
  engine::DeviceClock::Advance(1.5);
  rt.Frame();
  EXPECT_EQ(TextOf(popup + "/TimeDue"), "Return in 23:59:58 to claim your reward");
  Tap(popup + "/PanelReward/Ok");
  EXPECT_FALSE(Shown(popup + "/PanelReward"));
  // The next day comes while the popup is open: day 2 becomes claimable on its own.
  engine::DeviceClock::Advance(24 * 3600);
  rt.RunFor(0.2);
  EXPECT_TRUE(Shown(popup + "/Claim"));
  EXPECT_EQ(DailyRewards::instance->availableReward, 2);
}

}  // namespace
