#include "engine/platform/DeviceClock.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<double> offsetSeconds{0};
}

DeviceClock::TimePoint DeviceClock::Now() {
  const auto offset = std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::duration<double>(offsetSeconds.load()));
  return std::chrono::system_clock::now() + offset;
}

double DeviceClock::NowSeconds() {
  return std::chrono::duration<double>(Now().time_since_epoch()).count();
}

void DeviceClock::Advance(double seconds) {
  if (seconds > 0) offsetSeconds.store(offsetSeconds.load() + seconds);
}

void DeviceClock::Reset() {
  offsetSeconds.store(0);
}

}  // namespace engine
