/*
 * Finds where interface objects show on the screen and which of them a press would reach.
 * ScreenRect projects a rectangle through the main camera and cuts it by the screen and the masks
 * above it. IsPressable then raycasts at the centre of what is left, while PressableAt starts from
 * a screen point and works back to an object. Both climb from the raycast's hit to a handler, and
 * both apply the same TakesPresses test.
 */
#include "engine/render/ScreenRect.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/render/Button.h"
#include "engine/render/Canvas.h"
#include "engine/render/PointerHandler.h"
#include "engine/render/RectMask2D.h"
#include "engine/render/RectTransform.h"
#include "engine/render/UIEventSystem.h"

namespace engine {
namespace {

std::optional<ScreenBox> Intersect(const ScreenBox& a, const ScreenBox& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Boxes that merely touch count as apart, so a result has a width and height above zero. {0, 0,
  // 100, 50} with {60, 20, 100, 100} gives {60, 20, 40, 30}.
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return ScreenBox{x0, y0, x1 - x0, y1 - y0};
}

ScreenBox BoxOf(const Camera& cam, const GameObject& o, const RectTransform& r) {
  const RectTransform::Rect l = r.LocalRect();
  const Vec2 c[4] = {cam.WorldToScreenPoint(o.TransformPoint({l.x, l.y, 0})),
                     cam.WorldToScreenPoint(o.TransformPoint({l.x + l.w, l.y, 0})),
                     cam.WorldToScreenPoint(o.TransformPoint({l.x + l.w, l.y + l.h, 0})),
                     cam.WorldToScreenPoint(o.TransformPoint({l.x, l.y + l.h, 0}))};
  // Taking the extremes of the four corners covers a turned or mirrored rectangle: a 100 pixel
  // square turned by 45 degrees gives a box about 141 pixels wide.
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// The pointer handler a press on the object would reach, as the event system finds it.
const Component* PressHandlerOf(const GameObject* o) {
  for (const GameObject* p = o; p; p = p->Parent())
    for (const auto& c : p->Components())
      if (!c->IsDestroyed() && c->IsActiveAndEnabled() && dynamic_cast<const PointerHandler*>(c.get()))
        return c.get();
  return nullptr;
}

}  // namespace

std::optional<ScreenBox> ScreenRect(const GameObject& o) {
  if (!o.ActiveInHierarchy() || o.IsDestroyed()) return std::nullopt;
  const auto* rect = o.GetComponent<RectTransform>();
  const Canvas* canvas = o.GetComponentInParent<Canvas>();
  if (!rect || !canvas || !canvas->IsActiveAndEnabled()) return std::nullopt;
  World& world = o.GetWorld();
  const Camera* cam = Camera::Main(world);
  if (!cam) return std::nullopt;
  const Screen& screen = world.Service<Screen>();
  std::optional<ScreenBox> box = Intersect(
      BoxOf(*cam, o, *rect), {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)});
  // The walk starts at the parent, so a mask on the object itself does not count, and it ends as
  // soon as nothing is left to cut.
  for (const GameObject* p = o.Parent(); p && box; p = p->Parent())
    if (const auto* m = p->GetComponent<RectMask2D>(); m && m->IsActiveAndEnabled())
      if (const auto* r = p->GetComponent<RectTransform>()) box = Intersect(*box, BoxOf(*cam, *p, *r));
  return box;
}

namespace {

// An enabled handler that takes presses (not only a scroll view's drags), and no disabled button.
bool TakesPresses(const GameObject& o) {
  if (!o.ActiveInHierarchy() || o.IsDestroyed()) return false;
  bool handler = false;
  for (const auto& c : o.Components()) {
    if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
    const auto* h = dynamic_cast<const PointerHandler*>(c.get());
    if (!h || h->HandlesDrag()) continue;
    // One disabled button refuses the press even when an earlier component on the object was a
    // usable handler.
    if (const auto* b = dynamic_cast<const Button*>(c.get()); b && !b->interactable) return false;
    handler = true;
  }
  return handler;
}

}  // namespace

bool IsPressable(const GameObject& o) {
  if (!TakesPresses(o)) return false;
  const std::optional<ScreenBox> box = ScreenRect(o);
  if (!box) return false;
  const GameObject* hit = o.GetWorld().Service<UIEventSystem>().Raycast(box->Centre());
  const Component* h = PressHandlerOf(hit);
  // A child with its own handler under the centre takes the press, which makes this object
  // unpressable there.
  return h && &h->Object() == &o;
}

GameObject* PressableAt(World& world, Vec2 screen) {
  const Component* h = PressHandlerOf(world.Service<UIEventSystem>().Raycast(screen));
  if (!h) return nullptr;
  GameObject& o = h->Object();
  return TakesPresses(o) ? &o : nullptr;
}

}  // namespace engine
