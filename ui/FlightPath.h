#pragma once
#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"

// The path of a flying copy (a collected piece, a target icon, the five-moves label): two keyed
// curves over a parameter d, through the start at 0, a middle key at 0.2 moved at random (x by
// [-2, 2], y by [-1, 0], drawn in that order) and the end at `endKey`. Every flight draws its two
// offsets when it is built, so flights started together still spread out.
class FlightPath {
 public:
  FlightPath(engine::Vec3 from, engine::Vec3 to, float endKey = 1);
  engine::Vec3 At(float d) const { return {x_.Evaluate(d), y_.Evaluate(d), 0}; }

 private:
  engine::AnimationCurve x_, y_;
};
