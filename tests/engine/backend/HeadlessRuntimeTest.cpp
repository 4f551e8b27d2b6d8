/*
 * Checks the runtime that plays the game without a display: skipping idle frames must not move
 * events in time, a seed must fix the random draws, and a wait must end at its cap.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/headless/HeadlessRuntime.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

// Records the game time of every step of a sequence mixing waits, polls and tweens.
class Recorder : public Component {
 public:
  std::vector<double> stamps;
  int counter = 3;
  bool CounterPositive() const { return counter > 0; }

  // The stamps fall at about 0.5, 0.81, 1.16 and 1.81 seconds. The second waits for CountDown's
  // three steps of 0.27, and the tween is not awaited, so its 0.35 runs inside the final
  // one-second wait.
  Sequence Run() {
    co_await Seconds(0.5);
    stamps.push_back(Now());
    co_await PollWhile(this, &Recorder::CounterPositive);
    stamps.push_back(Now());
    GetWorld().Tweens().MoveTo(
        &Object(), {3, 0, 0},
        TweenOptions{.time = 0.35f, .ease = Ease::Linear, .onComplete = [this] { stamps.push_back(Now()); }});
    co_await Seconds(1.0);
    stamps.push_back(Now());
  }
  Sequence CountDown() {
    while (counter > 0) {
      co_await Seconds(0.27);
      --counter;
    }
  }
  double Now() const { return GetWorld().GetTime().time; }
};

std::vector<double> Play(bool skip, uint64_t* frames) {
  HeadlessRuntime::Options o;
  o.skipIdleFrames = skip;
  HeadlessRuntime rt(o);
  auto* r = rt.GetWorld().CreateObject("r")->AddComponent<Recorder>();
  r->StartSequence(r->Run());
  r->StartSequence(r->CountDown());
  rt.RunFor(5);
  *frames = rt.Frames();
  return r->stamps;
}

TEST(HeadlessRuntime, SkippingIdleFramesKeepsEveryEventTime) {
  uint64_t slowFrames = 0, fastFrames = 0;
  auto slow = Play(false, &slowFrames);
  auto fast = Play(true, &fastFrames);
  ASSERT_EQ(slow.size(), 4u);
  ASSERT_EQ(slow.size(), fast.size());
  for (std::size_t i = 0; i < slow.size(); ++i) EXPECT_NEAR(slow[i], fast[i], 1e-6) << i;
  // Without this, a runtime that skipped nothing would pass too.
  EXPECT_LT(fastFrames * 4, slowFrames);
}

TEST(HeadlessRuntime, SameSeedSameDraws) {
  auto draws = [](uint64_t seed) {
    HeadlessRuntime::Options o;
    o.seed = seed;
    HeadlessRuntime rt(o);
    std::vector<int> v;
    for (int i = 0; i < 20; ++i) v.push_back(Random::Range(0, 1000));
    return v;
  };
  EXPECT_EQ(draws(7), draws(7));
  EXPECT_NE(draws(7), draws(8));
}

// Time advances in whole frames, so the stop may miss the cap slightly. The second predicate turns
// true on its fourth call, which shows that it is polled repeatedly.
TEST(HeadlessRuntime, RunUntilStopsAtTheCap) {
  HeadlessRuntime rt;
  EXPECT_FALSE(rt.RunUntil([] { return false; }, 2.0));
  EXPECT_NEAR(rt.Now(), 2.0, 0.02);
  int n = 0;
  EXPECT_TRUE(rt.RunUntil([&] { return ++n > 3; }, 10));
}

}  // namespace
