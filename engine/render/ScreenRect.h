#pragma once
#include <optional>

#include "engine/core/Math.h"

namespace engine {

class World;
class GameObject;

// A rectangle of the screen in pixels, origin top-left, y down (the pointer's coordinates).
struct ScreenBox {
  float x = 0, y = 0, w = 0, h = 0;
  Vec2 Centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
  bool operator==(const ScreenBox&) const = default;
};

// Where an interface object shows on the screen: its RectTransform's rectangle (the box around it
// when turned), cut to the rectangles of the RectMask2Ds above it and to the screen. Nullopt when
// none of it shows: inactive, on no enabled canvas, scrolled out of its mask or off the screen.
// The window's layout report and the headless runner both place buttons with this, so a test
// presses the same point in either.
std::optional<ScreenBox> ScreenRect(const GameObject& object);

// True when a press could reach the object: it is active, holds an enabled pointer handler that
// is not only a scroll view's (a Button must be interactable), some of it shows, and a press at the
// centre of what shows is routed to it by the event system (nothing covers it there).
bool IsPressable(const GameObject& object);

// The object a press at a screen point would be routed to, when it takes presses (an enabled
// handler, an interactable button); null otherwise.
GameObject* PressableAt(World& world, Vec2 screen);

}  // namespace engine
