#include "engine/input/Collider2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/World.h"
#include "engine/input/Physics2D.h"

namespace engine {

bool Collider2D::OverlapPoint(Vec2 world) const {
  // The plane's x and y never mix with z on the way down the parents, so no depth is looked up.
  const Vec3 local = Object().InverseTransformPoint({world.x, world.y, 0});
  return ContainsLocal(Vec2{local.x, local.y} - offset);
}

void Collider2D::OnEnable() {
  GetWorld().Service<Physics2D>().Add(this);
}
void Collider2D::OnDisable() {
  GetWorld().Service<Physics2D>().Remove(this);
}

void Collider2D::ConfigureOffset(const nlohmann::json& s) {
  ReadSetting(s, "offset", offset);
}

void BoxCollider2D::Configure(const nlohmann::json& s) {
  ConfigureOffset(s);
  ReadSetting(s, "size", size);
}

bool BoxCollider2D::ContainsLocal(Vec2 p) const {
  return std::abs(p.x) <= size.x * 0.5f && std::abs(p.y) <= size.y * 0.5f;
}

void CircleCollider2D::Configure(const nlohmann::json& s) {
  ConfigureOffset(s);
  ReadSetting(s, "radius", radius);
}

bool CircleCollider2D::ContainsLocal(Vec2 p) const {
  return p.x * p.x + p.y * p.y <= radius * radius;
}

}  // namespace engine
