#pragma once
#include <deque>

#include "engine/core/Math.h"

namespace engine {

class World;

struct PointerEvent {
  enum class Kind { Press, Move, Release, Wheel };
  Kind kind = Kind::Move;
  Vec2 position;  // screen pixels, origin top-left
  Vec2 wheel;     // Wheel only: notches, x to the right, y away from the user
};

// The pointer (mouse or first touch) as game code polls it once per frame. The backend queues
// events; each frame takes events up to and including one press or release, so a press and its
// release arriving together are still seen on two frames, as the board's per-frame polling needs.
class PointerInput {
 public:
  explicit PointerInput(World& world);

  bool Pressed() const { return pressed_; }    // went down this frame
  bool Held() const { return held_; }          // is down
  bool Released() const { return released_; }  // went up this frame
  Vec2 Position() const { return position_; }
  // Wheel notches turned this frame (summed over the frame's wheel events).
  Vec2 WheelDelta() const { return wheel_; }
  bool HasPending() const { return !queue_.empty(); }

  void Inject(PointerEvent event) { queue_.push_back(event); }
  void BeginFrame();

 private:
  std::deque<PointerEvent> queue_;
  Vec2 position_;
  Vec2 wheel_;
  bool pressed_ = false, held_ = false, released_ = false;
};

}  // namespace engine
