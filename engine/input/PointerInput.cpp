/*
 * Turns queued pointer events into per-frame state, draining the queue each frame until one press
 * or release has been taken.
 */
#include "engine/input/PointerInput.h"

#include "engine/core/World.h"

namespace engine {

PointerInput::PointerInput(World& world) {
  world.AddPhaseHook(FramePhase::Input, [this] { BeginFrame(); });
}

void PointerInput::BeginFrame() {
  pressed_ = released_ = false;
  wheel_ = {};
  while (!queue_.empty()) {
    const PointerEvent e = queue_.front();
    queue_.pop_front();
    position_ = e.position;
    if (e.kind == PointerEvent::Kind::Wheel) {
      wheel_ = wheel_ + e.wheel;
      continue;
    }
    if (e.kind == PointerEvent::Kind::Press) {
      pressed_ = held_ = true;
      break;
    }
    if (e.kind == PointerEvent::Kind::Release) {
      // A release with nothing held still ends this frame's batch, but is not reported.
      if (held_) released_ = true;
      held_ = false;
      break;
    }
  }
}

}  // namespace engine
