#pragma once
#include "engine/core/Math.h"

namespace engine {

// Implemented by components that react to the pointer on an interface object (or on one of its
// children): a press, the release, and a click (press and release on the same object).
//
// A handler that answers `HandlesDrag` takes the drags that start on its object or below it: once
// the pointer has moved past the event system's threshold from where it went down, the drag goes
// to the nearest such handler (a scroll view), and the press under the finger no longer clicks.
// The deltas are in screen pixels (y down). Wheel turns over the object go to it too.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}
  virtual void OnPointerClick() {}

  virtual bool HandlesDrag() const { return false; }
  // A press landed on the handler's object or a child; a drag may follow.
  virtual void OnPotentialDrag() {}
  virtual void OnBeginDrag() {}
  virtual void OnDrag(Vec2 screenDelta) { (void)screenDelta; }
  virtual void OnEndDrag() {}
  // Wheel notches (x right, y away from the user) with the pointer over the object.
  virtual void OnScroll(Vec2 wheel) { (void)wheel; }
};

}  // namespace engine
