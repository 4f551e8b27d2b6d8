/*
 * Tests the lucky wheel from its arithmetic up to the popup. The odds tests draw stop angles and
 * map them to sectors, the clock test checks the stored time of the last free turn, and the popup
 * tests spin the wheel by taps and compare the prize with the coins and boosters received. The
 * free turn depends on a saved tick count and the device clock, which is frozen so that waits can
 * be checked to the second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "board/Booster.h"
#include "data/GameData.h"
#include "economy/LuckySpin.h"
#include "engine/core/Random.h"
#include "tests/economy/EconomyFixture.h"

namespace {

// Where the wheel comes to rest after a turn to a drawn stop angle, as the popup turns it.
int DrawSector() {
  // The wheel makes five whole turns (1800 degrees) besides the drawn angle, and the minus sign
  // turns it clockwise. fmod drops the whole turns and keeps the sign: a stop angle of 30 gives
  // -1830, then -30, which is sector index 11.
  const float final = -(lucky_spin::PickStopAngle() + 1800.0f);
  return lucky_spin::SectorAt(std::fmod(final, 360.0f));
}

TEST(LuckySpinOdds, EverySectorComesUpAsOftenAsTheOthers) {
  // Chi-square with 11 degrees of freedom: above 31.26 happens by chance once in a thousand.
  for (std::uint64_t seed : {1u, 7u, 42u, 2026u, 99991u}) {
    SCOPED_TRACE(seed);
    // A fixed seed makes the draws repeatable, so a given build passes or fails the same way on
    // each run.
    engine::Random::InitState(seed);
    constexpr int kDraws = 12000;
    std::array<int, 12> counts{};
    for (int k = 0; k < kDraws; ++k) ++counts[static_cast<std::size_t>(DrawSector())];
    double chi2 = 0;
    const double expected = kDraws / 12.0;
    // Each sector is expected 1000 times in 12000 draws; one that came up 1050 times adds 50 * 50
    // / 1000 = 2.5. The total is fixed, so only 11 of the 12 counts are free.
    for (int c : counts) chi2 += (c - expected) * (c - expected) / expected;
    EXPECT_LT(chi2, 31.26) << "counts far from even";
    for (int c : counts) EXPECT_GT(c, 0);
  }
}

// Sectors are 30 degrees wide and the index is (360 + angle) / 30, with 12 wrapping to 0: -90
// gives 270 / 30 = 9. The -29.9 case makes sure that an angle slightly off its stop still selects
// the same sector.
TEST(LuckySpinOdds, StopAnglesSelectTheirSectors) {
  struct Case {
    float endAngle;
    int sector;  // 0 = Sector1
  } cases[] = {{0, 0},    {-360, 0}, {-30, 11}, {-60, 10},   {-90, 9},
               {-180, 6}, {-270, 3}, {-330, 1}, {-29.9f, 11}};
  for (const Case& c : cases) EXPECT_EQ(lucky_spin::SectorAt(c.endAngle), c.sector) << c.endAngle;
  // The stop angles of the edge cases: 360 comes to rest on Sector1, 30 on Sector12.
  EXPECT_EQ(lucky_spin::SectorAt(std::fmod(-(360.0f + 1800), 360.0f)), 0);
  EXPECT_EQ(lucky_spin::SectorAt(std::fmod(-(30.0f + 1800), 360.0f)), 11);
}

// This test has no fixture, so it sets up its own data folder, empty preferences and frozen clock.
// Frozen time keeps "a day" at exactly 24 hours between storing the turn and asking for it.
TEST(LuckySpinClock, TheFreeTurnComesADayAfterTheLastAndTheClockCannotBeCheated) {
  testsupport::TempDir dir;
  engine::DataDirectory::SetOverride(dir.Path());
  engine::Preferences::DeleteAll();
  engine::DeviceClock::Freeze();
  using namespace std::chrono;
  auto store = [](engine::DeviceClock::TimePoint t) {
    engine::Preferences::SetString(lucky_spin::LAST_FREE_TURN_TIME_NAME,
                                   std::to_string(lucky_spin::TicksOf(t)));
  };
  const auto now = engine::DeviceClock::Now();
  EXPECT_LT(duration_cast<milliseconds>(lucky_spin::TimeOfTicks(lucky_spin::TicksOf(now)) - now).count(), 1)
      << "ticks of local time read back as the same moment";
  struct Case {
    const char* what;
    minutes sinceLast;  // negative: the stored turn lies in the future (the clock was set back)
    bool ready;
  } cases[] = {{"just taken", hours(0), false},
               {"a day less a minute", hours(23) + minutes(59), false},
               {"a day", hours(24), true},
               {"a week", hours(24 * 7), true},
               {"clock set back two days", -hours(48), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store(engine::DeviceClock::Now() - c.sinceLast);
    EXPECT_EQ(lucky_spin::FreeTurnReady(), c.ready);
    const double wait = duration<double>(lucky_spin::NextFreeTurn() - engine::DeviceClock::Now()).count();
    // A turn stored 48 hours ahead would mean a wait of 72 hours if 24 were simply added; the wait
    // has to be held to one day. The extra second is tolerance.
    EXPECT_LE(wait, 24 * 3600.0 + 1) << "never a wait longer than a day";
  }
  engine::Preferences::SetString(lucky_spin::LAST_FREE_TURN_TIME_NAME, "not ticks");
  EXPECT_FALSE(lucky_spin::FreeTurnReady()) << "an unreadable time counts as a turn just taken";
  // Less than a second left already counts as ready. The other values check the split into hours,
  // minutes and seconds: 3661 is 1 hour, 1 minute and 1 second.
  EXPECT_EQ(lucky_spin::TimerText(0.4), "  Ready!");
  EXPECT_EQ(lucky_spin::TimerText(24 * 3600 - 1), "  23:59:59");
  EXPECT_EQ(lucky_spin::TimerText(3661), "  01:01:01");
  // The clock is shared by the whole test program, so it must not stay frozen for later tests.
  engine::DeviceClock::Reset();
}

struct LuckySpinPopup : EconomyWorld {
  const std::string popup = "CanvasUIPopup/LuckySpinPopup(Clone)";
  // Adds up the stock of all booster types from 1 to 8, so a booster prize can be checked by its
  // amount without knowing which type was drawn.
  int Boosters() {
    int n = 0;
    for (int t = 1; t <= 8; ++t) n += Booster::Stock(static_cast<BOOSTER_TYPE>(t));
    return n;
  }
};

TEST_F(LuckySpinPopup, TheFirstOpeningHasAFreeTurnThenTheTimerCountsDown) {
  Open();
  rt.RunFor(1.5);
  EXPECT_TRUE(Shown("MapScene/HUD/BtnLuckySpin/Badge")) << "the first visit shows the badge";
  Tap("MapScene/HUD/BtnLuckySpin");
  rt.RunFor(0.6);
  ASSERT_TRUE(Shown(popup));
  EXPECT_EQ(TextOf(popup + "/Timer/Time"), "  Ready!");
  EXPECT_TRUE(Shown(popup + "/FreeSpin"));
  EXPECT_FALSE(Shown(popup + "/PaidSpin"));
  Tap(popup + "/FreeSpin");
  auto* wheel = w.Find(popup)->GetComponent<FortuneWheelManager>();
  ASSERT_TRUE(wheel->IsTurning());
  EXPECT_FALSE(Shown(popup + "/FreeSpin")) << "a turn under way cannot be started again";
  rt.RunFor(1);
  const float turning = w.Find(popup + "/Circle")->LocalRotation();
  EXPECT_LT(turning, -30) << "the wheel turns clockwise";
  // With the 0.2 seconds of the tap and the second above, about 4.7 seconds have passed, enough
  // for the turn to finish and pay.
  rt.RunFor(3.5);
  EXPECT_FALSE(wheel->IsTurning());
  // The draw is not seeded here, so the checks follow the prize that came up: values 0 to 3 index
  // the coin amounts, and higher ones give two boosters and no coins.
  const int prize = static_cast<int>(wheel->LastPrize());
  static constexpr int kCoins[] = {5, 10, 20, 30};
  if (prize <= 3) {
    EXPECT_EQ(GameData::GetPlayerCoin(), kCoins[prize]);
    EXPECT_EQ(Boosters(), 0);
  } else {
    EXPECT_EQ(GameData::GetPlayerCoin(), 0);
    EXPECT_EQ(Boosters(), 2);
  }
  EXPECT_TRUE(Shown(popup + "/Rewarded"));
  const float rest = w.Find(popup + "/Circle")->LocalRotation();
  // The remainder is exactly 0 only if the final angle is a multiple of 30, one sector's width.
  EXPECT_EQ(std::fmod(rest, 30.0f), 0.0f) << "the wheel rests on a sector";
  // The device clock stands still here but for the test's own moves.
  engine::DeviceClock::Advance(0.5);
  rt.Frame();
  // Half a second has passed since the turn, so 23:59:59.5 is left and the fraction is cut off.
  EXPECT_EQ(TextOf(popup + "/Timer/Time"), "  23:59:59");
  engine::DeviceClock::Advance(10);
  rt.Frame();
  EXPECT_EQ(TextOf(popup + "/Timer/Time"), "  23:59:49");
  // No coins and no free turn: nothing to press, and pressing the wheel's button does nothing.
  EXPECT_FALSE(Shown(popup + "/FreeSpin"));
  EXPECT_FALSE(Shown(popup + "/PaidSpin"));
  wheel->TurnWheelButtonClick();
  EXPECT_FALSE(wheel->IsTurning());

  // A day on, the turn is ready again, and the map's badge says so.
  engine::DeviceClock::Advance(24 * 3600);
  rt.RunFor(1.2);
  EXPECT_EQ(TextOf(popup + "/Timer/Time"), "  Ready!");
  EXPECT_TRUE(Shown(popup + "/FreeSpin"));
}

TEST_F(LuckySpinPopup, APaidTurnNeedsTheWholeCost) {
  // One coin short and the exact cost of 25: the paid button must stay hidden for the first and
  // show for the second.
  for (int coins : {24, 25}) {
    SCOPED_TRACE(coins);
    events.clear();
    Open("2.MapScene_World1", R"({"coins": )" + std::to_string(coins) + "}");
    // Marks the free turn as taken just now, before the popup opens; otherwise the popup would
    // offer the free turn instead of the paid one.
    engine::Preferences::SetString(lucky_spin::LAST_FREE_TURN_TIME_NAME,
                                   std::to_string(lucky_spin::TicksOf(engine::DeviceClock::Now())));
    Tap("MapScene/HUD/BtnLuckySpin");
    rt.RunFor(0.6);
    ASSERT_TRUE(Shown(popup));
    EXPECT_EQ(Shown(popup + "/PaidSpin"), coins >= 25);
    if (coins < 25) {
      Tap(popup + "/Close");
      rt.RunFor(1);
      continue;
    }
    Tap(popup + "/PaidSpin");
    // Read before the wheel has stopped, so 25 - 25 = 0 shows the cost leaving at the press and no
    // prize added yet.
    EXPECT_EQ(GameData::GetPlayerCoin(), 0) << "paid at once";
    EXPECT_TRUE(Shown(popup + "/Delta"));
    EXPECT_EQ(TextOf(popup + "/Delta"), "-25");
    rt.RunFor(4.5);
    auto* wheel = w.Find(popup)->GetComponent<FortuneWheelManager>();
    const int prize = static_cast<int>(wheel->LastPrize());
    static constexpr int kCoins[] = {5, 10, 20, 30};
    // The balance was 0 after paying, so it now equals the coin prize alone, or stays 0 for a
    // booster.
    EXPECT_EQ(GameData::GetPlayerCoin(), prize <= 3 ? kCoins[prize] : 0);
    EXPECT_EQ(TextOf("MapScene/HUD/CoinBar/Amount"), std::to_string(GameData::GetPlayerCoin()));
  }
}

}  // namespace
