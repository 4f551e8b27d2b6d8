#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// An orthographic camera looking down the z axis at its object's position. `orthographicSize` is
// half the visible height in world units; the visible width follows the screen's aspect.
class Camera : public Component {
 public:
  float orthographicSize = 5;
  Color backgroundColor{0.1f, 0.1f, 0.15f, 1};
  int depth = 0;  // cameras draw in increasing depth
  bool isMain = false;

  // The main camera: the active one marked main, else the active one named "Main Camera", else the first.
  static Camera* Main(World& world);

  float Aspect() const;
  Vec3 ScreenToWorldPoint(Vec2 screen) const;
  Vec2 WorldToScreenPoint(Vec3 world) const;

  void Configure(const nlohmann::json& settings) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
