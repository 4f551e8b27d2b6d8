#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;

// A user-interface canvas drawn in front of a camera. Its children are laid out in canvas units:
// the reference resolution scaled to the screen (CanvasScaler), with y up and the origin at the
// canvas centre. The canvas object is placed and scaled so that canvas units land on the screen
// where they belong, which gives every interface object a world position too (pieces fly from
// the board to the top bar in world space).
class Canvas : public Component {
 public:
  int sortingOrder = 0;
  float planeDistance = 5;  // in front of the camera, along z

  // Canvas size in canvas units and the screen pixels per canvas unit, for the current screen.
  Vec2 Size() const;
  float ScaleFactor() const;
  // Places the canvas in front of the main camera for the current screen; runs every frame so a
  // resized window or moved camera is followed.
  void Layout();

  void Configure(const nlohmann::json& settings) override;
  void Awake() override { Layout(); }
  void Update() override { Layout(); }
  void OnEnable() override;
  void OnDisable() override;
  // The active canvases of a world, in the order they were enabled.
  static const std::vector<Canvas*>& All(World& world);

 private:
  Vec2 laidOutSize_{-1, -1};
  bool laidOut_ = false;
  int laidScreenW_ = 0, laidScreenH_ = 0;
  Vec3 laidCamPos_;
  float laidCamSize_ = 0;
};

// How a canvas scales with the screen: between matching the reference width (0) and the
// reference height (1), in log space, so that a screen twice as big either way looks the same.
class CanvasScaler : public Component {
 public:
  Vec2 referenceResolution{720, 1280};
  float matchWidthOrHeight = 0.5f;

  float ScaleFactorFor(int screenWidth, int screenHeight) const;
  void Configure(const nlohmann::json& settings) override;
};

}  // namespace engine
