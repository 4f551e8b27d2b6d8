#pragma once
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

// A curve through keyed values. Keys added by AddKey get smooth tangents (the slope between
// their neighbours) and the first and last keys flat ones, so a flight eases in and out of its
// ends and passes through the middle keys without a kink. Outside its keys the curve holds the
// end values.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Adds a key (kept in time order) and recomputes the automatic tangents.
  void AddKey(float time, float value);
  float Evaluate(float time) const;
  const std::vector<Keyframe>& Keys() const { return keys_; }

 private:
  void SmoothTangents();
  std::vector<Keyframe> keys_;
};

}  // namespace engine
