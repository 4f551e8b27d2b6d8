#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/PointerHandler.h"

namespace engine {

// A clickable interface object: listeners run when a press and its release land on it.
class Button : public Component, public PointerHandler {
 public:
  bool interactable = true;
  std::vector<std::function<void()>> onClick;

  void AddListener(std::function<void()> listener) { onClick.push_back(std::move(listener)); }
  void Click();
  void OnPointerClick() override;
  void Configure(const nlohmann::json& settings) override;
};

// A value between min and max (a sound volume, a mark along a bar). A child named "Handle" is
// placed along the slider's width at the value.
class Slider : public Component {
 public:
  float minValue = 0, maxValue = 1, value = 0;
  std::vector<std::function<void(float)>> onValueChanged;
  float Normalized() const { return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0; }
  void SetValue(float v);
  void Configure(const nlohmann::json& settings) override;
  void Start() override { PlaceHandle(); }

 private:
  void PlaceHandle();
};

}  // namespace engine
