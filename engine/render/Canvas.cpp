/*
 * Fits canvases to the screen and the main camera, and keeps each world's list of enabled ones.
 * Layout turns the scaler's pixels per canvas unit into a world scale for the canvas object, then
 * has the rectangles below it follow when the canvas size has changed.
 */
#include "engine/render/Canvas.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/render/RectTransform.h"

namespace engine {

namespace {
struct CanvasList {
  explicit CanvasList(World&) {}
  std::vector<Canvas*> canvases;
};
}  // namespace

void Canvas::OnEnable() {
  GetWorld().Service<CanvasList>().canvases.push_back(this);
}

void Canvas::OnDisable() {
  auto& list = GetWorld().Service<CanvasList>().canvases;
  std::erase(list, this);
}

// This is the live list, not a copy: enabling or disabling a canvas while walking it changes it
// underfoot.
const std::vector<Canvas*>& Canvas::All(World& world) {
  return world.Service<CanvasList>().canvases;
}

float CanvasScaler::ScaleFactorFor(int screenWidth, int screenHeight) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0)
    return 1;
  // Logs make doubling and halving weigh the same. A 1440x1280 screen against 720x1280 gives 1 and
  // 0; halfway is 0.5, so the factor is 2^0.5, about 1.41.
  const float logW = std::log2(screenWidth / referenceResolution.x);
  const float logH = std::log2(screenHeight / referenceResolution.y);
  return std::exp2(Lerp(logW, logH, Clamp01(matchWidthOrHeight)));
}

void CanvasScaler::Configure(const nlohmann::json& s) {
  ReadSetting(s, "referenceResolution", referenceResolution);
  ReadSetting(s, "matchWidthOrHeight", matchWidthOrHeight);
}

float Canvas::ScaleFactor() const {
  const Screen& s = GetWorld().Service<Screen>();
  const CanvasScaler* scaler = Object().GetComponent<CanvasScaler>();
  return scaler ? scaler->ScaleFactorFor(s.width, s.height) : 1.0f;
}

Vec2 Canvas::Size() const {
  const Screen& s = GetWorld().Service<Screen>();
  const float f = ScaleFactor();
  return {s.width / f, s.height / f};
}

void Canvas::Layout() {
  const Screen& screen = GetWorld().Service<Screen>();
  Camera* cam = Camera::Main(GetWorld());
  // Nothing to do while the screen and the camera stay as they were (the usual frame).
  const Vec3 camPos = cam ? cam->Object().Position() : Vec3{};
  const float halfHeight = cam ? cam->orthographicSize : 0;
  if (laidOut_ && screen.width == laidScreenW_ && screen.height == laidScreenH_ && camPos == laidCamPos_ &&
      halfHeight == laidCamSize_)
    return;
  laidOut_ = true;
  laidScreenW_ = screen.width;
  laidScreenH_ = screen.height;
  laidCamPos_ = camPos;
  laidCamSize_ = halfHeight;
  if (cam && screen.height > 0) {
    const Vec3 c = cam->Object().Position();
    // The camera shows twice its orthographicSize over the screen's height. With size 5, 1280
    // pixels and factor 1, a canvas unit is 10 / 1280 = 0.0078 world units.
    const float worldPerCanvasUnit = 2 * cam->orthographicSize / screen.height * ScaleFactor();
    // Without a parent, the local scale set below is also the world scale.
    Object().SetParent(nullptr, false);
    Object().SetPosition({c.x, c.y, c.z + planeDistance});
    Object().SetLocalScale({worldPerCanvasUnit, worldPerCanvasUnit, 1});
  }
  const Vec2 size = Size();
  // A camera that only moved carries the children along with the canvas, so they need no new
  // layout. The initial size of -1 lets the first layout through.
  if (size == laidOutSize_) return;
  laidOutSize_ = size;
  // The screen changed: children keep their anchored positions against the new size.
  for (RectTransform* r : Object().GetComponentsInChildren<RectTransform>(true)) r->Relayout();
}

void Canvas::Configure(const nlohmann::json& s) {
  ReadSetting(s, "sortingOrder", sortingOrder);
  ReadSetting(s, "planeDistance", planeDistance);
}

}  // namespace engine
