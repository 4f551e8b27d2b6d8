#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class World;
class GameObject;

// Routes pointer presses to interface objects: the topmost raycast-target graphic under the
// pointer (highest canvas order, then last drawn) receives the press, its release, and a click
// when the release lands on it again. The handler is the nearest PointerHandler on the object or
// its parents.
class UIEventSystem {
 public:
  explicit UIEventSystem(World& world);

  // The interface object under a screen point, or null.
  GameObject* Raycast(Vec2 screen) const;
  bool IsPointerOverUI() const;
  void ProcessPointer();

 private:
  World& world_;
  ObjectHandle pressed_;
};

}  // namespace engine
