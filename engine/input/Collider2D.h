#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A 2D collision shape in its object's space, found by point queries (Physics2D).
class Collider2D : public Component {
 public:
  Vec2 offset;
  // True when the world point lies inside the shape, with the object's position, rotation and scale.
  bool OverlapPoint(Vec2 world) const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  virtual bool ContainsLocal(Vec2 local) const = 0;
  void ConfigureOffset(const nlohmann::json& settings);
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};
  void Configure(const nlohmann::json& settings) override;
  std::unique_ptr<Component> CopySettings() const override { return std::make_unique<BoxCollider2D>(*this); }

 protected:
  bool ContainsLocal(Vec2 local) const override;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  void Configure(const nlohmann::json& settings) override;
  std::unique_ptr<Component> CopySettings() const override {
    return std::make_unique<CircleCollider2D>(*this);
  }

 protected:
  bool ContainsLocal(Vec2 local) const override;
};

}  // namespace engine
