/*
 * Runs the listeners of buttons and sliders. A pointer click goes through the same checks as a
 * click made from code, and a slider limits its value, moves its handle and only then tells its
 * listeners.
 */
#include "engine/render/Button.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/render/RectTransform.h"

namespace engine {

void Button::Click() {
  if (!interactable || !IsActiveAndEnabled()) return;
  // A listener may close the popup holding this button: run a copy.
  auto listeners = onClick;
  for (auto& l : listeners) l();
}

void Button::OnPointerClick() {
  Click();
}

void Button::Configure(const nlohmann::json& s) {
  ReadSetting(s, "interactable", interactable);
}

void Slider::SetValue(float v) {
  // The bounds are sorted first because std::clamp needs low <= high.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (v == value) return;
  value = v;
  PlaceHandle();
  auto listeners = onValueChanged;
  for (auto& l : listeners) l(value);
}

void Slider::PlaceHandle() {
  GameObject* handle = Object().FindChild("Handle");
  const auto* rect = Object().GetComponent<RectTransform>();
  if (!handle || !rect) return;
  const RectTransform::Rect r = rect->LocalRect();
  // The rectangle's x is its left edge seen from the pivot: width 200, pivot 0.5 and value 0.75 of
  // 0..1 give -100 + 150 = 50.
  handle->SetLocalPosition({r.x + Normalized() * r.w, handle->LocalPosition().y, handle->LocalPosition().z});
}

void Slider::Configure(const nlohmann::json& s) {
  ReadSetting(s, "minValue", minValue);
  ReadSetting(s, "maxValue", maxValue);
  ReadSetting(s, "value", value);
}

}  // namespace engine
