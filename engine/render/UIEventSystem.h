#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class World;
class GameObject;
class PointerHandler;

// Routes pointer presses to interface objects: the topmost raycast-target graphic under the
// pointer (highest canvas order, then last drawn) receives the press, its release, and a click
// when the release lands on it again. The handler is the nearest PointerHandler on the object or
// its parents. Objects outside the rectangle of a RectMask2D above them are not hit.
//
// Once the held pointer has moved more than `dragThreshold` from where it went down, the nearest
// drag-taking handler on the pressed object or its parents (a scroll view) gets the drag, and the
// press no longer clicks: a swipe across a list of buttons scrolls the list.
class UIEventSystem {
 public:
  explicit UIEventSystem(World& world);

  float dragThreshold = 10;  // screen pixels

  // The interface object under a screen point, or null.
  GameObject* Raycast(Vec2 screen) const;
  bool IsPointerOverUI() const;
  bool IsDragging() const { return dragging_; }
  void ProcessPointer();

 private:
  PointerHandler* DragTarget() const;

  World& world_;
  ObjectHandle pressed_;
  ComponentHandle dragHandler_;  // the drag-taking handler above the pressed object
  Vec2 pressAt_, lastAt_;
  bool dragging_ = false;
};

}  // namespace engine
