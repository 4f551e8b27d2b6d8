#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/render/PointerHandler.h"

// A menu or popup button that acts 0.1 s after the press goes down, not on release, so a release
// outside it does not cancel it. It also punches its scale when pressed.
class AnimatedButton : public engine::Component, public engine::PointerHandler {
 public:
  bool interactable = true;
  std::vector<std::function<void()>> onClick;

  void AddListener(std::function<void()> listener) { onClick.push_back(std::move(listener)); }
  // Presses the button from code.
  void Press();
  void InvokeOnClickAction();
  void OnPointerDown() override;
  void Configure(const nlohmann::json& settings) override;

 private:
  engine::Sequence PressSequence();
};
