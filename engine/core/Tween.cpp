/*
 * Animates object positions, scales, rotations and plain numbers over time. The public starters
 * fill in a Tween and pass it to Add; from the next frame on, Update counts its delay, lets Begin
 * read the starting values, and has Apply set the value for the current progress. Stopping or
 * replacing a tween only marks it dead, and the entries are erased once no walk over the list is
 * under way. Tweens made by callbacks during Update wait in added_ and join the main list at its
 * end.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace engine {

// A sine of period 0.3 under an exponential decay: about 0.59 at t = 0.075, back through 0 at
// 0.15, about -0.21 at 0.225. The formula leaves a small remainder at t = 1, so the ends are cut
// to exactly 0 and a punch lands on its base value.
float PunchCurve(float t) {
  if (t <= 0 || t >= 1) return 0;
  constexpr float period = 0.3f;
  return std::pow(2.0f, -10 * t) * std::sin(t * 2 * std::numbers::pi_v<float> / period);
}

namespace {

// Tweens of one family set the same value; 0 is the family of those that never replace another.
int Family(TweenKind k) {
  switch (k) {
    case TweenKind::Move:
    case TweenKind::MovePath:
      return 1;
    case TweenKind::Scale:
      return 2;
    case TweenKind::Rotate:
      return 3;
    default:
      return 0;
  }
}

bool Replaces(TweenKind a, TweenKind b) {
  return Family(a) != 0 && Family(a) == Family(b);
}

// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the tangents there.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
         0.5f;
}

Vec3 RandomInBox(Vec3 amount) {
  return {Random::Range(-amount.x, amount.x), Random::Range(-amount.y, amount.y),
          Random::Range(-amount.z, amount.z)};
}

}  // namespace

// Returns 0 when the target is gone; real ids count from 1. The older tween of the family dies at
// this call, not when the new one's delay is over, so the object rests in between. Both lists are
// scanned because a callback may replace a tween that was itself added during the same Update.
TweenId TweenSystem::Add(Tween tween) {
  GameObject* o = tween.target.Get();
  if (!o) return 0;
  tween.id = nextId_++;
  tween.createdFrame = time_.frameCount;
  if (Family(tween.kind) != 0)  // punches, shakes and values add without the scan
    for (auto* list : {&tweens_, &added_})
      for (auto& t : *list)
        if (!t.dead && t.target == tween.target && Replaces(t.kind, tween.kind)) t.dead = true;
  TweenId id = tween.id;
  (updating_ ? added_ : tweens_).push_back(std::move(tween));
  return id;
}

// Declares the local `t` that the starters go on to fill, and moves the caller's options into it.
// A null target leaves an empty handle, and Add decides what becomes of it.
#define TM_TWEEN(kind_, target_, opts_)                        \
  Tween t;                                                     \
  t.kind = TweenKind::kind_;                                   \
  t.target = (target_) ? (target_)->Handle() : ObjectHandle{}; \
  t.options = std::move(opts_)

TweenId TweenSystem::MoveTo(GameObject* target, Vec3 to, TweenOptions options) {
  TM_TWEEN(Move, target, options);
  t.to = to;
  return Add(std::move(t));
}
// The start is read after the delay, so the move is relative to where the object is by then. If a
// move by 10 from x = 0 is replaced at x = 4 by another move by 10, the object ends at 14.
TweenId TweenSystem::MoveBy(GameObject* target, Vec3 amount, TweenOptions options) {
  TM_TWEEN(Move, target, options);
  t.amount = amount;
  t.to = Vec3(NAN, NAN, NAN);  // resolved at the first step: from + amount
  return Add(std::move(t));
}
TweenId TweenSystem::MovePath(GameObject* target, std::vector<Vec3> path, TweenOptions options) {
  // Begin and Apply read the first and last points, so an empty path must not get through.
  if (path.empty()) return 0;
  TM_TWEEN(MovePath, target, options);
  t.path = std::move(path);
  return Add(std::move(t));
}
TweenId TweenSystem::ScaleTo(GameObject* target, Vec3 to, TweenOptions options) {
  TM_TWEEN(Scale, target, options);
  t.to = to;
  return Add(std::move(t));
}
TweenId TweenSystem::RotateTo(GameObject* target, float degrees, TweenOptions options) {
  TM_TWEEN(Rotate, target, options);
  t.toAngle = degrees;
  return Add(std::move(t));
}
TweenId TweenSystem::RotateBy(GameObject* target, float degrees, TweenOptions options) {
  TM_TWEEN(Rotate, target, options);
  // NAN marks an end angle that is still unknown; Begin turns it into the start angle plus
  // amount.x, so 30 degrees turned by 90 ends at 120.
  t.toAngle = NAN;
  t.amount = Vec3(degrees, 0, 0);
  return Add(std::move(t));
}
TweenId TweenSystem::PunchPosition(GameObject* target, Vec3 amount, TweenOptions options) {
  TM_TWEEN(PunchPosition, target, options);
  t.amount = amount;
  return Add(std::move(t));
}
TweenId TweenSystem::PunchScale(GameObject* target, Vec3 amount, TweenOptions options) {
  TM_TWEEN(PunchScale, target, options);
  t.amount = amount;
  return Add(std::move(t));
}
TweenId TweenSystem::PunchRotation(GameObject* target, float degrees, TweenOptions options) {
  TM_TWEEN(PunchRotation, target, options);
  t.amount = Vec3(degrees, 0, 0);
  return Add(std::move(t));
}
TweenId TweenSystem::ShakePosition(GameObject* target, Vec3 amount, TweenOptions options) {
  TM_TWEEN(ShakePosition, target, options);
  t.amount = amount;
  return Add(std::move(t));
}
TweenId TweenSystem::ShakeScale(GameObject* target, Vec3 amount, TweenOptions options) {
  TM_TWEEN(ShakeScale, target, options);
  t.amount = amount;
  return Add(std::move(t));
}
TweenId TweenSystem::ShakeRotation(GameObject* target, float degrees, TweenOptions options) {
  TM_TWEEN(ShakeRotation, target, options);
  t.amount = Vec3(degrees, 0, 0);
  return Add(std::move(t));
}
// The angle fields carry the two numbers, and the owner only limits the tween's life. Value tweens
// replace nothing, so several can run on one owner.
TweenId TweenSystem::ValueTo(GameObject* owner, float from, float to, TweenOptions options) {
  TM_TWEEN(Value, owner, options);
  t.fromAngle = from;
  t.toAngle = to;
  return Add(std::move(t));
}
#undef TM_TWEEN

// No stop calls onComplete or sets a final value: the object keeps what the last step gave it, for
// a punch or shake as well. Entries are only marked because a callback may stop tweens while
// Update walks the list.
void TweenSystem::Stop(TweenId id) {
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (t.id == id) t.dead = true;
}
void TweenSystem::Stop(GameObject* target) {
  if (!target) return;
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (t.target == target->Handle()) t.dead = true;
}
void TweenSystem::Stop(GameObject* target, std::string_view name) {
  if (!target) return;
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (t.target == target->Handle() && t.options.name == name) t.dead = true;
}
void TweenSystem::StopByName(std::string_view name) {
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (t.options.name == name) t.dead = true;
}
bool TweenSystem::IsRunning(TweenId id) const {
  for (const auto* list : {&tweens_, &added_})
    for (const auto& t : *list)
      if (t.id == id) return !t.dead && t.target.Get();
  // An id whose entry has already been erased ends up here, so a finished tween and an unknown id
  // look alike.
  return false;
}
int TweenSystem::Count(const GameObject* target) const {
  int n = 0;
  for (const auto* list : {&tweens_, &added_})
    for (const auto& t : *list)
      if (!t.dead && target && t.target == target->Handle() && t.target.Get()) ++n;
  return n;
}
int TweenSystem::Count() const {
  int n = 0;
  for (const auto* list : {&tweens_, &added_})
    for (const auto& t : *list)
      if (!t.dead && t.target.Get()) ++n;
  return n;
}

double TweenSystem::NextEventTime() const {
  double next = std::numeric_limits<double>::infinity();
  for (const auto* list : {&tweens_, &added_})
    for (const auto& t : *list) {
      if (t.dead || !t.target.Get()) continue;
      if (!t.started) {
        // Its first step (and start callback) come with the next frame; the lead time is the delay.
        next = std::min(next, time_.time + (t.createdFrame == time_.frameCount
                                                ? 0.0
                                                : std::max(0.0f, t.options.delay - t.elapsed)));
        continue;
      }
      // Value tweens report every step to game code; let them run frame by frame.
      if (t.kind == TweenKind::Value && !t.options.cosmetic) return time_.time;
      // With a delay of 0.5, a time of 1 and 0.9 elapsed, the end is 0.6 s away. The lower bound
      // of 0 keeps the answer from falling before the present.
      next = std::min(next, time_.time + std::max(0.0f, t.options.delay + t.options.time - t.elapsed));
    }
  return next;
}

// Called once per tween, after its delay and before onStart, so the values read are those of the
// first step and not of the call that made the tween.
void TweenSystem::Begin(Tween& t, GameObject& o) {
  const bool local = t.options.local;
  Vec3 pos = local ? o.LocalPosition() : o.Position();
  switch (t.kind) {
    case TweenKind::Move:
      t.from = pos;
      if (std::isnan(t.to.x)) t.to = pos + t.amount;
      break;
    case TweenKind::MovePath:
      // A path that already starts at the object gets no second copy of that point, which would
      // add a segment of zero length.
      if (t.options.moveToPath && !(t.path.front() == pos)) t.path.insert(t.path.begin(), pos);
      break;
    case TweenKind::Scale:
      t.from = o.LocalScale();
      break;
    case TweenKind::Rotate:
      t.fromAngle = local ? o.LocalRotation() : o.Rotation();
      if (std::isnan(t.toAngle)) t.toAngle = t.fromAngle + t.amount.x;
      break;
    case TweenKind::PunchPosition:
    case TweenKind::ShakePosition:
      t.base = pos;
      break;
    case TweenKind::PunchScale:
    case TweenKind::ShakeScale:
      t.base = o.LocalScale();
      break;
    case TweenKind::PunchRotation:
    case TweenKind::ShakeRotation:
      t.baseAngle = local ? o.LocalRotation() : o.Rotation();
      break;
    case TweenKind::Value:
      break;
  }
}

// Maps progress 0 to 1 onto the path. A spline gives each segment an equal share of progress
// whatever its length, while the straight form shares it by distance: for points at 0, 3 and 4, u
// = 0.5 is the middle point on the spline but position 2 on straight segments.
Vec3 TweenSystem::PathPoint(const Tween& t, float u) const {
  const auto& p = t.path;
  if (p.size() == 1) return p[0];
  const int segments = static_cast<int>(p.size()) - 1;
  if (!t.options.pathSpline) {
    // Straight segments at constant speed along the whole length.
    float total = 0;
    for (int i = 0; i < segments; ++i) total += Distance(p[i], p[i + 1]);
    if (total <= 0) return p.back();
    float d = u * total;
    for (int i = 0; i < segments; ++i) {
      float len = Distance(p[i], p[i + 1]);
      // The last segment takes whatever distance is left, so rounding in the subtractions cannot
      // run past the end.
      if (d <= len || i == segments - 1)
        return len > 0 ? Lerp(p[i], p[i + 1], std::min(1.0f, d / len)) : p[i + 1];
      d -= len;
    }
    return p.back();
  }
  float scaled = u * segments;
  // At u = 1 the product equals the segment count, one past the last index; the cap gives the last
  // segment with a local position of 1.
  int i = std::min(static_cast<int>(scaled), segments - 1);
  float local = scaled - i;
  // The end segments lack an outer neighbour, so one is mirrored across the end point: for points
  // at 0 and 10 it lies at -10.
  Vec3 p0 = i > 0 ? p[i - 1] : p[0] * 2 - p[1];
  Vec3 p3 = i + 2 <= segments ? p[i + 2] : p[segments] * 2 - p[segments - 1];
  return CatmullRom(p0, p[i], p[i + 1], p3, local);
}

void TweenSystem::Apply(Tween& t, GameObject& o, float u) {
  const bool local = t.options.local;
  auto setPos = [&](Vec3 v) { local ? o.SetLocalPosition(v) : o.SetPosition(v); };
  auto setRot = [&](float a) { local ? o.SetLocalRotation(a) : o.SetRotation(a); };
  // The last step writes the stored end value instead of an interpolated one, so neither rounding
  // nor the ease can leave the object slightly off.
  const bool last = u >= 1;
  // The punches and shakes follow curves of their own: their ease (an exponential one unless
  // told) is not worked out.
  float e = 0;
  switch (t.kind) {
    case TweenKind::Move:
    case TweenKind::MovePath:
    case TweenKind::Scale:
    case TweenKind::Rotate:
    case TweenKind::Value:
      e = Evaluate(t.options.ease, u);
      break;
    default:
      break;
  }
  switch (t.kind) {
    case TweenKind::Move:
      setPos(last ? t.to : Lerp(t.from, t.to, e));
      break;
    case TweenKind::MovePath:
      // The clamp keeps an ease that leaves the 0 to 1 range from producing a segment index before
      // the start of the path.
      setPos(last ? t.path.back() : PathPoint(t, std::clamp(e, 0.0f, 1.0f)));
      break;
    case TweenKind::Scale:
      o.SetLocalScale(last ? t.to : Lerp(t.from, t.to, e));
      break;
    case TweenKind::Rotate:
      setRot(last ? t.toAngle : Lerp(t.fromAngle, t.toAngle, e));
      break;
    case TweenKind::PunchPosition:
      setPos(t.base + t.amount * PunchCurve(u));
      break;
    case TweenKind::PunchScale:
      o.SetLocalScale(t.base + t.amount * PunchCurve(u));
      break;
    case TweenKind::PunchRotation:
      setRot(t.baseAngle + t.amount.x * PunchCurve(u));
      break;
    case TweenKind::ShakePosition:
      // The box shrinks linearly with progress: an amount of 2 allows offsets up to 1.5 at u =
      // 0.25. Each step starts from the stored base, so the offsets do not add up.
      setPos(last ? t.base : t.base + RandomInBox(t.amount * (1 - u)));
      break;
    case TweenKind::ShakeScale:
      o.SetLocalScale(last ? t.base : t.base + RandomInBox(t.amount * (1 - u)));
      break;
    case TweenKind::ShakeRotation: {
      float a = t.amount.x * (1 - u);
      setRot(last || a == 0 ? t.baseAngle : t.baseAngle + Random::Range(-a, a));
      break;
    }
    case TweenKind::Value:
      if (t.options.onUpdate) t.options.onUpdate(last ? t.toAngle : Lerp(t.fromAngle, t.toAngle, e));
      break;
  }
}

void TweenSystem::Update(float dt) {
  // While this is set, Add puts new tweens into added_ and DropDead does nothing, so references
  // into tweens_ stay valid across callbacks.
  updating_ = true;
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    // Callbacks may add tweens (into added_) but never reshape tweens_ while we walk it.
    Tween& t = tweens_[i];
    if (t.dead) continue;
    GameObject* o = t.target.Get();
    if (!o) {
      t.dead = true;
      continue;
    }
    if (t.createdFrame == time_.frameCount) continue;  // first step comes with the next frame
    // Elapsed time includes the delay, and the part of a step beyond it counts as progress: with a
    // delay of 0.5 and 0.52 elapsed, the first step is already 0.02 s in.
    t.elapsed += dt;
    if (t.elapsed + 1e-6f < t.options.delay) continue;
    if (!t.started) {
      t.started = true;
      Begin(t, *o);
      if (t.options.onStart) {
        auto cb = t.options.onStart;
        cb();
        // onStart may have stopped this very tween or destroyed its object, and then no value may
        // be applied.
        if (tweens_[i].dead || !tweens_[i].target.Get()) continue;
      }
    }
    Tween& cur = tweens_[i];
    const float duration = cur.options.time;
    const float run = cur.elapsed - cur.options.delay;
    // Progress within 1e-6 of the end counts as finished, so a rounding error does not cost
    // another frame. A duration of zero or less completes at its first step.
    const float u =
        duration <= 0 ? 1.0f : std::min(1.0f, run / duration + 1e-6f >= 1 ? 1.0f : run / duration);
    Apply(cur, *o, u);
    if (u >= 1) {
      // A tween stopped from its own onUpdate (or whose object died there) ends without completing.
      const bool stopped = cur.dead;
      // Marked before the callback, so that code in onComplete already sees this tween as ended
      // through IsRunning and Count.
      cur.dead = true;
      if (!stopped && cur.options.onComplete) {
        auto cb = std::move(cur.options.onComplete);
        cb();
      }
    }
  }
  updating_ = false;
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.dead; }),
                tweens_.end());
  // Tweens stopped before they ever joined are left out. The others carry this frame's number as
  // createdFrame and take their first step in a later frame.
  for (auto& t : added_)
    if (!t.dead) tweens_.push_back(std::move(t));
  added_.clear();
}

void TweenSystem::DropDead() {
  // Erasing here would shift the entries under Update's index; Update removes dead ones itself
  // when its walk ends.
  if (updating_) return;
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [](const Tween& t) { return t.dead || !t.target.Get(); }),
                tweens_.end());
}

}  // namespace engine
