#pragma once
#include <cstdint>

namespace engine {

// The game's uniform random generator. The draws are computed here rather than with the standard
// distributions, whose results differ between standard libraries: a seed gives the same game on
// every machine. One generator per thread, seeded by the runtime.
class Random {
 public:
  static void InitState(uint64_t seed);
  // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Real number in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // Real number in [0, 1].
  static float Value();
  static uint64_t NextBits();
};

}  // namespace engine
