/*
 * Cycles the dots after a label's text and spins a picture. Awake builds four strings from the
 * text the label starts with, and the Animate sequence, started by OnEnable and stopped by
 * OnDisable, rotates through them.
 */
#include "scenes/flow/LoadingTextAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/World.h"
#include "engine/render/Graphic.h"

void LoadingTextAnimation::Awake() {
  engine::Text* text = Object().GetComponent<engine::Text>();
  loadingText = engine::Ref<engine::Text>(text);
  const std::string base = text ? text->text : std::string();
  loadingTextStates = {base + " .", base + " ..", base + " ...", base + " .."};
}

void LoadingTextAnimation::OnEnable() {
  StopSequence("Animate");
  StartSequence(Animate(), "Animate");
}

// The label keeps the last string shown.
void LoadingTextAnimation::OnDisable() {
  StopSequence("Animate");
}

engine::Sequence LoadingTextAnimation::Animate() {
  // The front string is shown and then put back at the end, so the queue keeps its four entries;
  // at 0.1 seconds a step, a full round takes about 0.4 seconds.
  while (!loadingTextStates.empty()) {
    co_await engine::Seconds(delay);
    std::string next = std::move(loadingTextStates.front());
    loadingTextStates.pop_front();
    if (engine::Text* text = loadingText.Get()) text->text = next;
    loadingTextStates.push_back(std::move(next));
  }
}

void LoadingSpin::Configure(const nlohmann::json& s) {
  engine::ReadSetting(s, "degreesPerSecond", degreesPerSecond);
}

void LoadingSpin::Update() {
  Object().SetLocalRotation(Object().LocalRotation() + degreesPerSecond * GetWorld().GetTime().deltaTime);
}
