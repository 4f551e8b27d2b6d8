#include "engine/render/RectTransform.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/render/Canvas.h"

namespace engine {

Vec2 RectTransform::ParentSize() const {
  const GameObject* parent = Object().Parent();
  if (!parent) return {0, 0};
  if (const auto* r = parent->GetComponent<RectTransform>()) return r->Size();
  if (const auto* c = parent->GetComponent<Canvas>()) return c->Size();
  return {0, 0};
}

Vec2 RectTransform::Size() const {
  // Fixed-size rectangles (most of them) need not ask up the hierarchy.
  if (anchorMin == anchorMax) return sizeDelta;
  const Vec2 p = ParentSize();
  return {(anchorMax.x - anchorMin.x) * p.x + sizeDelta.x, (anchorMax.y - anchorMin.y) * p.y + sizeDelta.y};
}

RectTransform::Rect RectTransform::LocalRect() const {
  const Vec2 s = Size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vec2 RectTransform::AnchorReference() const {
  // The point inside the parent (whose origin is its pivot, or a canvas's centre) that the
  // anchored position is measured from: the anchors' box, weighted by our pivot.
  const GameObject* parent = Object().Parent();
  const Vec2 ps = ParentSize();
  Vec2 parentPivot{0.5f, 0.5f};
  if (parent)
    if (const auto* r = parent->GetComponent<RectTransform>()) parentPivot = r->pivot;
  const Vec2 lo{(anchorMin.x - parentPivot.x) * ps.x, (anchorMin.y - parentPivot.y) * ps.y};
  const Vec2 hi{(anchorMax.x - parentPivot.x) * ps.x, (anchorMax.y - parentPivot.y) * ps.y};
  return {Lerp(lo.x, hi.x, pivot.x), Lerp(lo.y, hi.y, pivot.y)};
}

Vec2 RectTransform::AnchoredPosition() const {
  const Vec3 p = Object().LocalPosition();
  const Vec2 ref = AnchorReference();
  return {p.x - ref.x, p.y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vec2 a) {
  const Vec2 ref = AnchorReference();
  Object().SetLocalPosition({ref.x + a.x, ref.y + a.y, Object().LocalPosition().z});
  lastReference_ = ref;
  placed_ = true;
}

void RectTransform::Relayout() {
  const Vec2 ref = AnchorReference();
  if (!placed_) {
    // First layout: the local position read from the file is the anchored position.
    const Vec3 p = Object().LocalPosition();
    Object().SetLocalPosition({ref.x + p.x, ref.y + p.y, p.z});
    placed_ = true;
  } else if (!(ref == lastReference_)) {
    Object().SetLocalPosition(Object().LocalPosition() +
                              Vec3{ref.x - lastReference_.x, ref.y - lastReference_.y, 0});
  }
  lastReference_ = ref;
}

bool RectTransform::ContainsWorldPoint(Vec3 world) const {
  const Vec3 local = Object().InverseTransformPoint({world.x, world.y, Object().Position().z});
  return LocalRect().Contains({local.x, local.y});
}

void RectTransform::Configure(const nlohmann::json& s) {
  ReadSetting(s, "anchorMin", anchorMin);
  ReadSetting(s, "anchorMax", anchorMax);
  ReadSetting(s, "pivot", pivot);
  ReadSetting(s, "sizeDelta", sizeDelta);
}

void RectTransform::Awake() {
  Relayout();
}

}  // namespace engine
