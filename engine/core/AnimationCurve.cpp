/*
 * Interpolates between time-sorted keys with cubic Hermite segments. The constructor and AddKey
 * both keep the keys in order, which the binary searches here rely on.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // Keys with equal times stay in the order given. Their tangents are kept as well, until an
  // AddKey recomputes them all.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::AddKey(float time, float value) {
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  keys_.insert(it, Keyframe{time, value, 0, 0});
  SmoothTangents();
}

void AnimationCurve::SmoothTangents() {
  const std::size_t n = keys_.size();
  for (std::size_t i = 0; i < n; ++i) {
    float tangent = 0;
    if (i > 0 && i + 1 < n) {
      const Keyframe& a = keys_[i - 1];
      const Keyframe& b = keys_[i + 1];
      // Neighbours at the same time would divide by zero, so the tangent stays flat.
      if (b.time > a.time) tangent = (b.value - a.value) / (b.time - a.time);
    }
    keys_[i].inTangent = keys_[i].outTangent = tangent;
  }
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The returns above leave time between the first and last keys, so hi has a key before it.
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *hi;
  const Keyframe& a = *(hi - 1);
  const float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  const float t = (time - a.time) / dt;
  const float t2 = t * t, t3 = t2 * t;
  // Cubic Hermite segment.
  const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
  // Tangents are slopes per unit of time, so dt scales them to the segment. After AddKey of (0,0),
  // (1,10) and (2,20), time 0.5 gives 5 - 0.125 * 10 = 3.75.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
