#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace coretest {

inline void RunFrames(engine::World& world, int frames, float dt) {
  for (int i = 0; i < frames; ++i) world.Step(dt);
}

// A local whose destructor counts: placed in a coroutine, it shows whether the frame was destroyed.
struct DtorCounter {
  int* count;
  ~DtorCounter() { ++*count; }
};

// The log lines written since construction.
class LogSince {
 public:
  LogSince() : start_(engine::Log::Lines().size()) {}
  std::vector<std::string> Lines() const {
    const auto& all = engine::Log::Lines();
    return {all.begin() + static_cast<std::ptrdiff_t>(start_), all.end()};
  }

 private:
  std::size_t start_;
};

}  // namespace coretest
