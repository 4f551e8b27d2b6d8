#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"
#include "engine/render/Button.h"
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

// Runs `action` when the object's button is pressed, whichever button it carries: an animated
// button (popups and fixed panels) or a plain one (buttons on a scroll content, where a swipe must
// scroll rather than press). False without a button.
inline bool ListenToButton(engine::GameObject* o, std::function<void()> action) {
  if (!o) return false;
  if (auto* animated = o->GetComponent<AnimatedButton>()) {
    animated->AddListener(std::move(action));
    return true;
  }
  if (auto* button = o->GetComponent<engine::Button>()) {
    button->AddListener(std::move(action));
    return true;
  }
  return false;
}

inline bool ListenToButton(engine::ObjectHandle h, std::function<void()> action) {
  return ListenToButton(h.Get(), std::move(action));
}
