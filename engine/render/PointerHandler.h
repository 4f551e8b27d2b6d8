#pragma once

namespace engine {

// Implemented by components that react to the pointer on an interface object (or on one of its
// children): a press, the release, and a click (press and release on the same object).
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}
  virtual void OnPointerClick() {}
};

}  // namespace engine
