#pragma once
#include <chrono>

namespace engine {

// The device's wall clock, as every part of the game that reads the date or time reads it
// (notifications, daily rewards, the lucky spin's free turn, remote configuration). Tests and the
// headless runner move it forward instead of waiting; a moved clock never goes back.
class DeviceClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  static TimePoint Now();
  // Seconds since the Unix epoch, with fractions.
  static double NowSeconds();
  static void Advance(double seconds);
  // Stops the clock at the present moment; from then on only Advance moves it. A headless run
  // moves it with its game time, so what a run does with dates depends on its script alone.
  static void Freeze();
  // Back to the real clock (tests).
  static void Reset();
};

}  // namespace engine
