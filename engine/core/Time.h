#pragma once
#include <cstdint>

namespace engine {

// Game time of the current frame. `time` includes the current frame's step.
struct Time {
  double time = 0;      // seconds since the world started
  float deltaTime = 0;  // this frame's step
  float fixedDeltaTime = 0.02f;
  double fixedTime = 0;     // time of the last fixed step
  uint64_t frameCount = 0;  // frames started so far (the first frame is 1)
  uint64_t fixedStepCount = 0;
  double realtimeSinceStartup = 0;
};

}  // namespace engine
