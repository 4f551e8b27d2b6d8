#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class World;
class Collider2D;

// The 2D point query over every active collider of a world.
class Physics2D {
 public:
  explicit Physics2D(World&) {}
  // The collider under a world point. When several overlap, the one nearest the camera (lowest z)
  // wins, then the one enabled last, which is the one drawn on top among equals.
  Collider2D* OverlapPoint(Vec2 world) const;
  std::vector<Collider2D*> OverlapPointAll(Vec2 world) const;

  void Add(Collider2D* c) { colliders_.push_back(c); }
  void Remove(Collider2D* c);

 private:
  std::vector<Collider2D*> colliders_;
};

}  // namespace engine
