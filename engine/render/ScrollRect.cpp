/*
 * Moves a content rectangle inside a viewport by changing its anchored position. Drag and wheel
 * events write the position at once; Update springs or glides the content when no drag is on,
 * measures the finger's speed during one, and then reports a changed position to the listeners.
 * Offset is the shared edge test: it tells how far a planned move would leave the viewport
 * uncovered, and drag, wheel, spring and clamp each correct by it.
 */
#include "engine/render/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/render/RectTransform.h"

namespace engine {
namespace {

// Critically damped spring towards `target`: arrives in about `smoothTime` without overshooting.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // A step that reaches or passes the target from either side lands on it and drops the speed, so
  // the spring cannot swing back.
  if ((target - current > 0) == (out > target)) {
    out = target;
    speed = 0;
  }
  return out;
}

// Past the edge, each further unit of drag moves the content less: a finger can pull it at most
// about a viewport's length out, and the pull gets harder the further it goes.
float RubberDelta(float overStretch, float viewSize) {
  // Without a view size there is nothing to scale by, so the stretch passes unresisted and the
  // division by zero is avoided. Otherwise a stretch of 100 in a view of 400 gives about 48, and
  // the result stays below 400 however far the drag goes.
  if (viewSize <= 0) return overStretch;
  return (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize *
         (overStretch < 0 ? -1.0f : 1.0f);
}

struct Bounds {
  Vec2 min, max;
};

// The rectangle of a RectTransform in its parent's space (rotation ignored: scroll content stands
// upright).
Bounds InParent(const RectTransform& r) {
  const RectTransform::Rect l = r.LocalRect();
  const Vec3 p = r.Object().LocalPosition(), s = r.Object().LocalScale();
  // The local rectangle is measured from the pivot, which sits at the local position. A negative
  // scale swaps the edges, hence the min and max below.
  const float x0 = p.x + l.x * s.x, x1 = p.x + (l.x + l.w) * s.x;
  const float y0 = p.y + l.y * s.y, y1 = p.y + (l.y + l.h) * s.y;
  return {{std::min(x0, x1), std::min(y0, y1)}, {std::max(x0, x1), std::max(y0, y1)}};
}

}  // namespace

RectTransform* ScrollRect::ContentRect() const {
  GameObject* o = content.Get();
  return o ? o->GetComponent<RectTransform>() : nullptr;
}

Vec2 ScrollRect::ContentPosition() const {
  const RectTransform* r = ContentRect();
  return r ? r->AnchoredPosition() : Vec2{};
}

void ScrollRect::SetContentPosition(Vec2 anchored) {
  if (RectTransform* r = ContentRect()) r->SetAnchoredPosition(anchored);
}

void ScrollRect::Configure(const nlohmann::json& s) {
  // Awake needs these settings again to bind the content child and to word its warning.
  paths_.Keep(s);
  ReadSetting(s, "horizontal", horizontal);
  ReadSetting(s, "vertical", vertical);
  ReadSetting(s, "elasticity", elasticity);
  ReadSetting(s, "inertia", inertia);
  ReadSetting(s, "decelerationRate", decelerationRate);
  ReadSetting(s, "scrollSensitivity", scrollSensitivity);
  std::string m;
  if (ReadSetting(s, "movementType", m)) {
    if (m == "elastic")
      movementType = MovementType::Elastic;
    else if (m == "clamped")
      movementType = MovementType::Clamped;
    else if (m == "unrestricted")
      movementType = MovementType::Unrestricted;
    else
      Log::Warning("ScrollRect: unknown movementType '" + m + "', kept elastic");
  }
}

void ScrollRect::Awake() {
  paths_.Bind(Object(), "content", content);
  if (paths_.Settings().contains("content") && !content)
    Log::Warning("ScrollRect " + Object().Path() + ": no content child '" +
                 paths_.Settings()["content"].dump() + "'");
  // The starting position counts as already reported. Without content known_ stays false, so
  // content assigned later has its position reported by the first Update that finds it.
  previous_ = notified_ = ContentPosition();
  known_ = ContentRect() != nullptr;
}

Vec2 ScrollRect::ViewSize() const {
  const auto* view = Object().GetComponent<RectTransform>();
  const RectTransform* c = ContentRect();
  if (!view || !c || !c->Object().Parent()) return {};
  const RectTransform::Rect l = view->LocalRect();
  const GameObject& parent = *c->Object().Parent();
  // Measured in the content's parent space, the units of the anchored position, so scaling between
  // the two objects is accounted for.
  const Vec3 a = parent.InverseTransformPoint(Object().TransformPoint({l.x, l.y, 0}));
  const Vec3 b = parent.InverseTransformPoint(Object().TransformPoint({l.x + l.w, l.y + l.h, 0}));
  return {std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Vec2 ScrollRect::Offset(Vec2 delta) const {
  if (movementType == MovementType::Unrestricted) return {};
  const auto* view = Object().GetComponent<RectTransform>();
  const RectTransform* c = ContentRect();
  if (!view || !c || !c->Object().Parent()) return {};
  // Both rectangles in the space the content's anchored position is measured in.
  const GameObject& parent = *c->Object().Parent();
  const RectTransform::Rect l = view->LocalRect();
  const Vec3 a = parent.InverseTransformPoint(Object().TransformPoint({l.x, l.y, 0}));
  const Vec3 b = parent.InverseTransformPoint(Object().TransformPoint({l.x + l.w, l.y + l.h, 0}));
  const Bounds v{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
  Bounds k = InParent(*c);
  const Vec2 pivot = c->pivot;
  // Content smaller than the view is treated as view-sized around where its pivot holds it.
  const float growX = (v.max.x - v.min.x) - (k.max.x - k.min.x);
  // The pivot shares out the missing size: content 300 wide in a view of 400 grows by 100 to the
  // right with pivot 0, or by 50 on both sides with pivot 0.5.
  if (growX > 0) {
    k.min.x -= growX * pivot.x;
    k.max.x += growX * (1 - pivot.x);
  }
  const float growY = (v.max.y - v.min.y) - (k.max.y - k.min.y);
  if (growY > 0) {
    k.min.y -= growY * pivot.y;
    k.max.y += growY * (1 - pivot.y);
  }
  Vec2 off;
  // The content is now at least view-sized, so at most one edge per axis can show a gap. With the
  // view's top at 400 and the content's at 350 after the move, off.y is 50.
  if (horizontal) {
    if (k.min.x + delta.x > v.min.x)
      off.x = v.min.x - (k.min.x + delta.x);
    else if (k.max.x + delta.x < v.max.x)
      off.x = v.max.x - (k.max.x + delta.x);
  }
  if (vertical) {
    if (k.min.y + delta.y > v.min.y)
      off.y = v.min.y - (k.min.y + delta.y);
    else if (k.max.y + delta.y < v.max.y)
      off.y = v.max.y - (k.max.y + delta.y);
  }
  return off;
}

Vec2 ScrollRect::ScreenToContentDelta(Vec2 d) const {
  Camera* cam = Camera::Main(GetWorld());
  const RectTransform* c = ContentRect();
  if (!cam || !c || !c->Object().Parent()) return {};
  const GameObject& parent = *c->Object().Parent();
  const Vec3 z = Object().Position();
  Vec3 w0 = cam->ScreenToWorldPoint({0, 0}), w1 = cam->ScreenToWorldPoint(d);
  // Subtracting two projected points cancels the camera's position, and placing both at the scroll
  // view's depth keeps depth out of the difference.
  w0.z = w1.z = z.z;
  const Vec3 a = parent.InverseTransformPoint(w0), b = parent.InverseTransformPoint(w1);
  return {horizontal ? b.x - a.x : 0, vertical ? b.y - a.y : 0};
}

void ScrollRect::OnBeginDrag() {
  dragging_ = true;
  StopMovement();
  dragStart_ = ContentPosition();
  dragMoved_ = {};
}

void ScrollRect::OnDrag(Vec2 screenDelta) {
  RectTransform* c = ContentRect();
  if (!dragging_ || !c) return;
  // The finger's travel is summed unresisted from the drag's start. Adding to the current position
  // instead would apply the rubber band again to a pull it had already shortened.
  dragMoved_ = dragMoved_ + ScreenToContentDelta(screenDelta);
  const Vec2 now = c->AnchoredPosition();
  Vec2 at = dragStart_ + dragMoved_;
  const Vec2 off = Offset(at - now);
  at = at + off;
  if (movementType == MovementType::Elastic) {
    // Where the finger would put it, less the part the rubber band holds back.
    const Vec2 view = ViewSize();
    // At this point `at` lies on the edge and `off` points back inside, so subtracting moves
    // outward: a finger 100 past the edge of a 400 view leaves the content about 48 past it.
    if (off.x != 0) at.x -= RubberDelta(off.x, view.x);
    if (off.y != 0) at.y -= RubberDelta(off.y, view.y);
  }
  c->SetAnchoredPosition(at);
}

void ScrollRect::OnScroll(Vec2 wheel) {
  RectTransform* c = ContentRect();
  if (!c) return;
  const float s = scrollSensitivity;
  // Down the wheel goes forward: the content moves up (or left); a sideways wheel on a list that
  // only scrolls one way scrolls that way.
  Vec2 move{-wheel.x * s, -wheel.y * s};
  // Sideways right counts as forward, like down: x = 1 at sensitivity 50 moves a vertical list by
  // y = 50, just as y = -1 would.
  if (vertical && !horizontal && std::abs(wheel.x) > std::abs(wheel.y)) move = {0, wheel.x * s};
  if (horizontal && !vertical && std::abs(wheel.y) > std::abs(wheel.x)) move = {wheel.y * s, 0};
  if (!horizontal) move.x = 0;
  if (!vertical) move.y = 0;
  StopMovement();
  // A wheel stops at the ends, elastic or not: there is no finger to let go of.
  const Vec2 off = Offset(move);
  c->SetAnchoredPosition(c->AnchoredPosition() + move + off);
}

void ScrollRect::Update() {
  RectTransform* c = ContentRect();
  if (!c) return;
  const float dt = GetWorld().GetTime().deltaTime;
  Vec2 pos = c->AnchoredPosition();
  if (dt > 0 && !dragging_) {
    const Vec2 off = Offset({});
    if (off != Vec2{} || velocity != Vec2{}) {
      float* p[2] = {&pos.x, &pos.y};
      float* v[2] = {&velocity.x, &velocity.y};
      const float o[2] = {off.x, off.y};
      const bool axis[2] = {horizontal, vertical};
      // Each axis settles by itself: an elastic one past its edge springs, otherwise it glides or
      // stops. Raising the rate to dt ties the slowing to time, not frames: at 0.135, a speed of
      // 1000 falls to 135 in one second.
      for (int k = 0; k < 2; ++k) {
        if (!axis[k]) {
          *v[k] = 0;
        } else if (movementType == MovementType::Elastic && o[k] != 0) {
          const float target = *p[k] + o[k];
          *p[k] = SmoothDamp(*p[k], target, *v[k], elasticity, dt);
          if (std::abs(*p[k] - target) < 0.01f) {
            *p[k] = target;
            *v[k] = 0;
          }
        } else if (inertia) {
          *v[k] *= std::pow(decelerationRate, dt);
          // Decay alone would not reach zero, and a remaining speed keeps the world awake below.
          if (std::abs(*v[k]) < 1) *v[k] = 0;
          *p[k] += *v[k] * dt;
        } else {
          *v[k] = 0;
        }
      }
      // The new position is not applied yet, so Offset gets the step from the current one. Only an
      // axis that hit its edge loses its speed.
      if (movementType == MovementType::Clamped) {
        const Vec2 back = Offset(pos - c->AnchoredPosition());
        if (back.x != 0) velocity.x = 0;
        if (back.y != 0) velocity.y = 0;
        pos = pos + back;
      }
      c->SetAnchoredPosition(pos);
    }
  }
  if (dragging_ && inertia && dt > 0) {
    // Smoothed over the last few frames, so the speed at release is the finger's, not one jitter.
    const Vec2 now{(pos.x - previous_.x) / dt, (pos.y - previous_.y) / dt};
    // At dt 0.02 a new reading counts for a fifth; from 0.1 seconds up it replaces the old speed
    // entirely.
    const float t = std::min(1.0f, dt * 10);
    velocity = {Lerp(velocity.x, now.x, t), Lerp(velocity.y, now.y, t)};
  }
  // Stored on frames without a drag too, so the first frame of a drag does not measure older
  // movement as speed.
  previous_ = pos;
  if (dragging_ || velocity != Vec2{} || Offset({}) != Vec2{}) GetWorld().KeepAwake();
  Notify();
}

void ScrollRect::Notify() {
  const Vec2 pos = ContentPosition();
  // Comparing with the last reported position catches moves made by outside code, and a move made
  // by a listener is reported on the next Update.
  if (known_ && pos == notified_) return;
  known_ = true;
  notified_ = pos;
  auto listeners = listeners_;  // a listener may add another
  for (auto& l : listeners) l(pos);
}

}  // namespace engine
