#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

// The engine without a window: a fixed frame step, injected pointer input, fully deterministic for
// a given seed and input. Used by the tests, the simulator and the balancing bot.
class HeadlessRuntime {
 public:
  struct Options {
    float frameStep = 1.0f / 60.0f;
    uint64_t seed = 1;
    int screenWidth = 720;
    int screenHeight = 1280;
    // Jump the clock over frames in which nothing is scheduled (no input, no tween ending, no
    // sequence waking). Game time and every outcome stay those of running each frame; only the
    // looks in between are skipped.
    bool skipIdleFrames = false;
    // Longest single jump, so per-frame code still runs now and then.
    float maxJump = 1.0f;
  };

  HeadlessRuntime();
  explicit HeadlessRuntime(Options options);

  World& GetWorld() { return world_; }
  const Options& GetOptions() const { return options_; }
  double Now() const { return world_.GetTime().time; }
  uint64_t Frames() const { return world_.GetTime().frameCount; }

  // One frame (or one jump when skipping idle frames).
  void Frame();
  void RunFrames(int frames);
  void RunFor(double seconds);
  // Runs until `done` holds after a frame; false if `maxSeconds` of game time pass first.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds);

  // Pointer input in screen pixels, or at a world point through the main camera.
  void PointerDown(Vec2 screen);
  void PointerMove(Vec2 screen);
  void PointerUp(Vec2 screen);
  // Wheel notches turned with the pointer at `screen` (y away from the user, x to the right).
  void Wheel(Vec2 screen, Vec2 notches);
  Vec2 WorldToScreen(Vec3 world);
  void PointerDownAt(Vec3 world) { PointerDown(WorldToScreen(world)); }
  void PointerMoveTo(Vec3 world) { PointerMove(WorldToScreen(world)); }
  void PointerUpAt(Vec3 world) { PointerUp(WorldToScreen(world)); }

 private:
  Options options_;
  World world_;
};

}  // namespace engine
