#include "engine/input/KeyInput.h"

#include "engine/core/World.h"

namespace engine {

KeyInput::KeyInput(World& world) {
  world.AddPhaseHook(FramePhase::Input, [this] { BeginFrame(); });
}

void KeyInput::BeginFrame() {
  // One press per frame: two quick presses close two popups, not one.
  back_ = pendingBack_ > 0;
  if (back_) --pendingBack_;
}

}  // namespace engine
