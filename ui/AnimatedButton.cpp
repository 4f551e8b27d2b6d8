/*
 * Turns a pointer press into a scale punch and a delayed call of the listeners; interactable is
 * checked only on the pointer's way in, so Press called from code skips it.
 */
#include "ui/AnimatedButton.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/World.h"

void AnimatedButton::Configure(const nlohmann::json& s) {
  engine::ReadSetting(s, "interactable", interactable);
}

void AnimatedButton::OnPointerDown() {
  if (!interactable || !IsActiveAndEnabled()) return;
  Press();
}

void AnimatedButton::Press() {
  GetWorld().Tweens().PunchScale(&Object(), {-0.12f, -0.12f, 0}, {.name = "ButtonPunch", .time = 0.3f});
  StartSequence(PressSequence(), "Press");
}

engine::Sequence AnimatedButton::PressSequence() {
  co_await engine::Seconds(0.1);
  InvokeOnClickAction();
}

void AnimatedButton::InvokeOnClickAction() {
  // Loops over a copy, so a listener may add to or clear onClick while it runs.
  auto listeners = onClick;
  for (auto& l : listeners) l();
}
