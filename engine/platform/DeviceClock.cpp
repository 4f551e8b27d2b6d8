/*
 * Keeps process-wide time as a base plus an offset in seconds. The base is the system clock, or a
 * stored moment while frozen, and the offset applies to both, so advancing works either way.
 */
#include "engine/platform/DeviceClock.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<double> offsetSeconds{0};
std::atomic<bool> frozen{false};
std::atomic<DeviceClock::TimePoint::rep> frozenAt{0};
}  // namespace

DeviceClock::TimePoint DeviceClock::Now() {
  const auto offset = std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::duration<double>(offsetSeconds.load()));
  const TimePoint base =
      frozen.load() ? TimePoint(TimePoint::duration(frozenAt.load())) : std::chrono::system_clock::now();
  return base + offset;
}

void DeviceClock::Freeze() {
  // The moment is stored before the flag, so a reader that sees the flag set also finds the
  // moment.
  frozenAt.store(std::chrono::system_clock::now().time_since_epoch().count());
  frozen.store(true);
}

double DeviceClock::NowSeconds() {
  return std::chrono::duration<double>(Now().time_since_epoch()).count();
}

void DeviceClock::Advance(double seconds) {
  // Zero and negative steps are ignored.
  if (seconds > 0) offsetSeconds.store(offsetSeconds.load() + seconds);
}

void DeviceClock::Reset() {
  offsetSeconds.store(0);
  frozen.store(false);
}

}  // namespace engine
