/*
 * Answers point queries by scanning a flat list of collider pointers that it does not own. Objects
 * marked destroyed are skipped even while their colliders are still listed.
 */
#include "engine/input/Physics2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Collider2D.h"

namespace engine {

void Physics2D::Remove(Collider2D* c) {
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
}

Collider2D* Physics2D::OverlapPoint(Vec2 world) const {
  Collider2D* best = nullptr;
  float bestZ = 0;
  for (Collider2D* c : colliders_) {
    if (c->Object().IsDestroyed() || !c->OverlapPoint(world)) continue;
    const float z = c->Object().Position().z;
    // The `<=` lets a later entry win a tie: with z values 5, 2, 2 in list order, the third
    // collider is returned.
    if (!best || z <= bestZ) {
      best = c;
      bestZ = z;
    }
  }
  return best;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 world) const {
  std::vector<Collider2D*> out;
  for (Collider2D* c : colliders_)
    if (Overlaps(c, world)) out.push_back(c);
  return out;
}

bool Physics2D::Overlaps(const Collider2D* c, Vec2 world) {
  return !c->Object().IsDestroyed() && c->OverlapPoint(world);
}

}  // namespace engine
