#include "engine/render/UIEventSystem.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/PointerHandler.h"
#include "engine/render/RectMask2D.h"
#include "engine/render/RectTransform.h"

namespace engine {
namespace {

PointerHandler* HandlerOf(GameObject* o) {
  for (GameObject* p = o; p; p = p->Parent())
    for (const auto& c : p->Components())
      if (!c->IsDestroyed() && c->IsActiveAndEnabled())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get())) return h;
  return nullptr;
}

Component* DragHandlerOf(GameObject* o) {
  for (GameObject* p = o; p; p = p->Parent())
    for (const auto& c : p->Components())
      if (!c->IsDestroyed() && c->IsActiveAndEnabled())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->HandlesDrag()) return c.get();
  return nullptr;
}

// Draw order within one canvas: depth first, children after their parent, in sibling order. A
// mask the point is outside of hides its whole subtree, so a long scrolled list costs only the
// masks' checks when the pointer is elsewhere.
void Collect(GameObject* o, Vec3 point, GameObject*& hit) {
  if (!o->ActiveInHierarchy() || o->IsDestroyed()) return;
  // The first of each kind, as GetComponent finds them, in one walk over the object's components:
  // the interface holds thousands of objects.
  const RectMask2D* m = nullptr;
  const Graphic* g = nullptr;
  const RectTransform* r = nullptr;
  for (const auto& c : o->Components()) {
    if (c->IsDestroyed()) continue;
    if (!m) m = ComponentCast<RectMask2D>(c.get());
    if (!g) g = ComponentCast<Graphic>(c.get());
    if (!r) r = ComponentCast<RectTransform>(c.get());
  }
  if (m && m->IsActiveAndEnabled())
    if (r && !r->ContainsWorldPoint(point)) return;
  if (g && g->raycastTarget && g->IsActiveAndEnabled())
    if (r && r->ContainsWorldPoint(point)) hit = o;
  for (GameObject* child : o->Children()) Collect(child, point, hit);
}

}  // namespace

UIEventSystem::UIEventSystem(World& world) : world_(world) {
  world.Service<PointerInput>();  // its frame hook must run first
  world.AddPhaseHook(FramePhase::Input, [this] { ProcessPointer(); });
}

GameObject* UIEventSystem::Raycast(Vec2 screen) const {
  Camera* cam = Camera::Main(world_);
  if (!cam) return nullptr;
  const Vec3 point = cam->ScreenToWorldPoint(screen);
  GameObject* best = nullptr;
  int bestOrder = 0;
  for (Canvas* canvas : Canvas::All(world_)) {
    if (canvas->Object().IsDestroyed()) continue;
    GameObject* hit = nullptr;
    Collect(&canvas->Object(), point, hit);
    if (hit && (!best || canvas->sortingOrder >= bestOrder)) {
      best = hit;
      bestOrder = canvas->sortingOrder;
    }
  }
  return best;
}

bool UIEventSystem::IsPointerOverUI() const {
  return Raycast(world_.Service<PointerInput>().Position()) != nullptr;
}

PointerHandler* UIEventSystem::DragTarget() const {
  Component* c = world_.Resolve(dragHandler_);
  if (!c || !c->IsActiveAndEnabled()) return nullptr;
  return dynamic_cast<PointerHandler*>(c);
}

void UIEventSystem::ProcessPointer() {
  const PointerInput& p = world_.Service<PointerInput>();
  if (p.WheelDelta() != Vec2{})
    if (GameObject* over = Raycast(p.Position()))
      if (Component* c = DragHandlerOf(over)) dynamic_cast<PointerHandler*>(c)->OnScroll(p.WheelDelta());

  if (p.Pressed()) {
    GameObject* hit = Raycast(p.Position());
    pressed_ = hit ? hit->Handle() : ObjectHandle{};
    pressAt_ = lastAt_ = p.Position();
    dragging_ = false;
    Component* drag = hit ? DragHandlerOf(hit) : nullptr;
    dragHandler_ = drag ? drag->Handle() : ComponentHandle{};
    if (PointerHandler* h = hit ? HandlerOf(hit) : nullptr) h->OnPointerDown();
    if (PointerHandler* d = DragTarget()) d->OnPotentialDrag();
    return;
  }

  if (dragHandler_ && (p.Held() || p.Released())) {
    PointerHandler* d = DragTarget();
    if (!d) {
      // The scroll view went away under the finger: the press is over for it.
      dragHandler_ = {};
      dragging_ = false;
    } else {
      const Vec2 at = p.Position();
      if (!dragging_ && (at - pressAt_).Length() > dragThreshold) {
        dragging_ = true;
        d->OnBeginDrag();
        // From where the finger went down, so the content stays under it.
        lastAt_ = pressAt_;
      }
      if (dragging_ && at != lastAt_) {
        d->OnDrag(at - lastAt_);
        lastAt_ = at;
      }
    }
  }

  if (p.Released()) {
    const bool dragged = dragging_;
    if (dragged)
      if (PointerHandler* d = DragTarget()) d->OnEndDrag();
    dragging_ = false;
    dragHandler_ = {};
    GameObject* down = pressed_.Get();
    pressed_ = {};
    if (!down) return;
    PointerHandler* h = HandlerOf(down);
    if (h) h->OnPointerUp();
    if (dragged) return;  // the swipe scrolled; it does not press what it started on
    GameObject* up = Raycast(p.Position());
    if (h && up && HandlerOf(up) == h) h->OnPointerClick();
  }
}

}  // namespace engine
