/*
 * Produces the engine's random numbers from 256 bits of state held separately by each thread.
 * NextBits advances that state and the other draws are derived from its output, so the number and
 * order of calls decide what later calls return. InitState restarts the sequence; a thread that
 * has not called it starts from the constants below.
 */
#include "engine/core/Random.h"

#include <algorithm>

namespace engine {
namespace {

// xoshiro256** seeded through splitmix64: small, fast and well distributed.
struct State {
  uint64_t s[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull,
                   0x2545F4914F6CDD1Dull};
};
thread_local State g_state;

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::InitState(uint64_t seed) {
  // SplitMix advances the local copy of the seed, so even seed 0 gives four different words. An
  // all-zero state would make NextBits return 0 forever.
  for (auto& v : g_state.s) v = SplitMix(seed);
}

uint64_t Random::NextBits() {
  uint64_t* s = g_state.s;
  const uint64_t result = Rotl(s[1] * 5, 7) * 9;
  const uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened to 64 bits because the difference of two ints can exceed an int. Range(-2, 3) has span
  // 5, so r % span is 0 to 4 and the result -2 to 2.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do r = NextBits();
  while (r >= limit);
  return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::Value() {
  // A float holds 24 bits exactly, and dividing by 2^24 - 1 makes both 0 and 1 reachable.
  return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
  const float t = Value();
  // min + (max - min) * t rounds: at t = 1 it may land an ulp above or below max.
  if (t >= 1) return maxInclusive;
  const float v = minInclusive + (maxInclusive - minInclusive) * t;
  return std::clamp(v, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

}  // namespace engine
