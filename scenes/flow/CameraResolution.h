#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The camera's visible half-height for the screen's aspect, from a table of phone aspects, and in
// the play scene the reference heights of its two interface canvases, so that the board and the
// bars fill narrow and wide phones alike.
class CameraResolution : public engine::Component {
 public:
  static constexpr std::size_t kEntries = 14;
  using Column = std::array<float, kEntries>;
  static const Column XMap, XPlay, YMap, YPlay, YReRe_UITop, YReRe_UIPopup;

  engine::ObjectHandle pCanvas_UITop_Scaler, pCanvas_UIPopup_Scaler;
  std::vector<engine::ObjectHandle> arrCameraSet;

  // A column's value at aspect `a` among the aspects `x`: the end entries outside the table and in
  // its last interval, the listed entry within 0.001 of an aspect, else the straight line between
  // the two neighbours.
  static float Entry(const Column& x, const Column& y, float a);
  // The camera half-height at aspect `a` for this scene; in the play scene also sets the canvas
  // reference heights.
  float aiken(float a);

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;

 private:
  bool IsPlayScene() const;
  std::string topPath_, popupPath_;
  std::vector<std::string> cameraPaths_;
};
