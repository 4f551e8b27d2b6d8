/*
 * Keeps a per-world list of enabled cameras and converts points between screen pixels and world
 * units. OnEnable and OnDisable maintain the list that Main searches, and the two conversions undo
 * each other in x and y while screen height and orthographicSize are positive.
 */
#include "engine/input/Camera.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"

namespace engine {
namespace {
struct CameraList {
  // World::MakeService constructs each service from the world, so this signature is required even
  // though the argument goes unused.
  explicit CameraList(World&) {}
  std::vector<Camera*> cameras;
};
}  // namespace

Camera* Camera::Main(World& world) {
  auto& list = world.Service<CameraList>().cameras;
  for (Camera* c : list)
    if (c->isMain) return c;
  // The name counts only once the whole list has no marked camera, wherever the named one stands.
  for (Camera* c : list)
    if (c->Object().Name() == "Main Camera") return c;
  return list.empty() ? nullptr : list.front();
}

void Camera::OnEnable() {
  GetWorld().Service<CameraList>().cameras.push_back(this);
}

void Camera::OnDisable() {
  auto& list = GetWorld().Service<CameraList>().cameras;
  // Keeps the remaining cameras in enable order, which decides ties and the last fallback in Main.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

float Camera::Aspect() const {
  return GetWorld().Service<Screen>().Aspect();
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
  const Screen& s = GetWorld().Service<Screen>();
  const float halfH = s.height * 0.5f, halfW = s.width * 0.5f;
  // A zero-height screen gives scale 0, so each pixel maps to the camera's position instead of
  // dividing by zero.
  const float unitsPerPixel = halfH > 0 ? orthographicSize / halfH : 0;
  const Vec3 p = Object().Position();
  // Screen y grows downward, hence the flip: at 800x600, size 5, camera at the origin, pixel (700,
  // 0) gives (5, 5).
  return {p.x + (screen.x - halfW) * unitsPerPixel, p.y + (halfH - screen.y) * unitsPerPixel, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  const Screen& s = GetWorld().Service<Screen>();
  const float halfH = s.height * 0.5f, halfW = s.width * 0.5f;
  const float pixelsPerUnit = orthographicSize > 0 ? halfH / orthographicSize : 0;
  const Vec3 p = Object().Position();
  return {halfW + (world.x - p.x) * pixelsPerUnit, halfH - (world.y - p.y) * pixelsPerUnit};
}

void Camera::Configure(const nlohmann::json& s) {
  ReadSetting(s, "orthographicSize", orthographicSize);
  ReadSetting(s, "backgroundColor", backgroundColor);
  ReadSetting(s, "depth", depth);
  ReadSetting(s, "isMain", isMain);
}

}  // namespace engine
