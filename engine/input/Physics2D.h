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
  // The first collider of OverlapPointAll's order that `accept` takes, without testing the rest.
  template <class Accept>
  Collider2D* FirstOverlap(Vec2 world, Accept&& accept) const {
    for (Collider2D* c : colliders_)
      if (Overlaps(c, world) && accept(c)) return c;
    return nullptr;
  }

  void Add(Collider2D* c) { colliders_.push_back(c); }
  void Remove(Collider2D* c);

 private:
  static bool Overlaps(const Collider2D* c, Vec2 world);
  std::vector<Collider2D*> colliders_;
};

}  // namespace engine
