#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

// The shape of a flight: start, a raised middle key early on, end.
AnimationCurve Flight() {
  AnimationCurve c;
  c.AddKey(1, 3);  // added out of order on purpose
  c.AddKey(0, 0);
  c.AddKey(0.2f, 1);
  return c;
}

float Slope(const AnimationCurve& c, float a, float b) {
  return (c.Evaluate(b) - c.Evaluate(a)) / (b - a);
}

TEST(AnimationCurve, PassesThroughItsKeysAndHoldsTheEndsOutside) {
  const AnimationCurve c = Flight();
  ASSERT_EQ(c.Keys().size(), 3u);
  EXPECT_EQ(c.Keys()[0].time, 0);
  EXPECT_EQ(c.Keys()[2].time, 1);
  EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
  EXPECT_FLOAT_EQ(c.Evaluate(0.2f), 1);
  EXPECT_FLOAT_EQ(c.Evaluate(1), 3);
  EXPECT_FLOAT_EQ(c.Evaluate(-5), 0);
  EXPECT_FLOAT_EQ(c.Evaluate(7), 3);
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0);
  AnimationCurve single;
  single.AddKey(0.5f, 2);
  EXPECT_EQ(single.Evaluate(0), 2);
  EXPECT_EQ(single.Evaluate(1), 2);
}

TEST(AnimationCurve, EasesOutOfAndIntoItsEndsAndHasNoKinkAtTheMiddleKey) {
  const AnimationCurve c = Flight();
  constexpr float h = 1e-4f;
  // The average slope is 3 per unit: near the ends it is almost flat.
  EXPECT_NEAR(Slope(c, 0, h), 0, 0.05f);
  EXPECT_NEAR(Slope(c, 1 - h, 1), 0, 0.05f);
  // At the middle key the slope is the same from both sides: that of its neighbours' chord.
  const float left = Slope(c, 0.2f - h, 0.2f), right = Slope(c, 0.2f, 0.2f + h);
  EXPECT_NEAR(left, right, 0.05f);
  EXPECT_NEAR(right, 3, 0.05f);
  // And the curve between keys is continuous: no jump between neighbouring samples.
  float previous = c.Evaluate(0), biggestJump = 0;
  for (int i = 1; i <= 1000; ++i) {
    const float v = c.Evaluate(static_cast<float>(i) / 1000);
    biggestJump = std::max(biggestJump, std::abs(v - previous));
    previous = v;
  }
  EXPECT_LT(biggestJump, 0.02f);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
  auto draw = [](uint64_t seed) {
    Random::InitState(seed);
    std::vector<double> out;
    for (int i = 0; i < 200; ++i) {
      out.push_back(Random::Range(0, 1000));
      out.push_back(Random::Range(-2.5f, 7.0f));
      out.push_back(Random::Value());
    }
    return out;
  };
  const auto first = draw(12345);
  EXPECT_EQ(draw(12345), first);
  EXPECT_NE(draw(12346), first);
}

struct IntRange {
  int min, max;
};

class RandomIntRange : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomIntRange, StaysInTheHalfOpenRangeAndHitsEveryValueEvenly) {
  const auto [lo, hi] = GetParam();
  Random::InitState(7);
  const int span = hi - lo;
  const int draws = 2000 * span;
  std::vector<int> counts(static_cast<std::size_t>(span), 0);
  for (int i = 0; i < draws; ++i) {
    const int v = Random::Range(lo, hi);
    ASSERT_GE(v, lo);
    ASSERT_LT(v, hi);
    ++counts[static_cast<std::size_t>(v - lo)];
  }
  // 2000 expected per value; 10 % either way is more than four standard deviations.
  for (int k = 0; k < span; ++k) {
    EXPECT_GT(counts[static_cast<std::size_t>(k)], 1800) << "value " << lo + k;
    EXPECT_LT(counts[static_cast<std::size_t>(k)], 2200) << "value " << lo + k;
  }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRange,
                         ::testing::Values(IntRange{0, 6}, IntRange{1, 7}, IntRange{-3, 3}, IntRange{5, 6},
                                           IntRange{0, 2}, IntRange{0, 20}));

TEST(Random, IntRangeEdges) {
  Random::InitState(3);
  EXPECT_EQ(Random::Range(5, 5), 5);  // empty ranges give their minimum
  EXPECT_EQ(Random::Range(5, 2), 5);
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    const int v = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    negative = negative || v < 0;
    positive = positive || v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatRangeIsInclusiveAndRoughlyUniform) {
  Random::InitState(99);
  std::vector<int> buckets(10, 0);
  double sum = 0;
  for (int i = 0; i < 100000; ++i) {
    const float v = Random::Range(-1.38f, 1.23f);
    ASSERT_GE(v, -1.38f);
    ASSERT_LE(v, 1.23f);
    const float u = Random::Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
    sum += u;
    ++buckets[std::min(9, static_cast<int>(u * 10))];
  }
  EXPECT_NEAR(sum / 100000, 0.5, 0.005);
  for (int b : buckets) {
    EXPECT_GT(b, 9500);
    EXPECT_LT(b, 10500);
  }
}

TEST(Random, FloatRangeReachesBothBoundsExactly) {
  // Seeds whose first draw is the lowest and the highest the generator can give.
  constexpr uint64_t kLowestFirst = 15115159, kHighestFirst = 8280086;
  Random::InitState(kLowestFirst);
  ASSERT_EQ(Random::Value(), 0.0f);
  Random::InitState(kHighestFirst);
  ASSERT_EQ(Random::Value(), 1.0f);
  // Bounds whose difference does not round back onto the maximum.
  const float bounds[][2] = {{-1.38f, 1.23f}, {1.72f, 7.36f}, {-4.6f, 4.26f},
                             {0.1f, 0.7f},    {-0.7f, -0.1f}, {3, 3}};
  for (const auto& [lo, hi] : bounds) {
    Random::InitState(kLowestFirst);
    EXPECT_EQ(Random::Range(lo, hi), lo) << lo << " .. " << hi;
    Random::InitState(kHighestFirst);
    EXPECT_EQ(Random::Range(lo, hi), hi) << lo << " .. " << hi;
  }
}

}  // namespace
