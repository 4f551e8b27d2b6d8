#include "engine/render/UIEventSystem.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/PointerHandler.h"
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

// Draw order within one canvas: depth first, children after their parent, in sibling order.
void Collect(GameObject* o, Vec3 point, GameObject*& hit) {
  if (!o->ActiveInHierarchy() || o->IsDestroyed()) return;
  if (const auto* g = o->GetComponent<Graphic>(); g && g->raycastTarget && g->IsActiveAndEnabled())
    if (const auto* r = o->GetComponent<RectTransform>(); r && r->ContainsWorldPoint(point)) hit = o;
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

void UIEventSystem::ProcessPointer() {
  const PointerInput& p = world_.Service<PointerInput>();
  if (p.Pressed()) {
    GameObject* hit = Raycast(p.Position());
    pressed_ = hit ? hit->Handle() : ObjectHandle{};
    if (PointerHandler* h = hit ? HandlerOf(hit) : nullptr) h->OnPointerDown();
  }
  if (p.Released()) {
    GameObject* down = pressed_.Get();
    pressed_ = {};
    if (!down) return;
    PointerHandler* h = HandlerOf(down);
    if (h) h->OnPointerUp();
    GameObject* up = Raycast(p.Position());
    if (h && up && HandlerOf(up) == h) h->OnPointerClick();
  }
}

}  // namespace engine
