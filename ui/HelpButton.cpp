#include "ui/HelpButton.h"

#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/World.h"
#include "ui/HelpPopup.h"

void HelpButton::Configure(const nlohmann::json& s) {
  engine::ReadSetting(s, "action", action);
}

void HelpButton::OnPointerDown() {
  GetWorld().Tweens().Stop(&Object(), "Press");
  Object().SetLocalScale({1, 1, 1});
  GetWorld().Tweens().PunchScale(&Object(), {-0.12f, -0.12f, 0}, {.name = "Press", .time = 0.25f});
  if (auto* popup = Object().GetComponentInParent<HelpPopup>()) {
    if (action == "skip")
      popup->SkipButtonDown();
    else
      popup->NextButtonDown();
  }
}

void HelpButton::OnPointerUp() {
  if (auto* popup = Object().GetComponentInParent<HelpPopup>()) {
    if (action == "skip")
      popup->SkipButtonUp();
    else
      popup->NextButtonUp();
  }
}

void HelpButton::OnPointerClick() {
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
  if (auto* popup = Object().GetComponentInParent<HelpPopup>()) {
    if (action == "skip")
      popup->SkipClicked();
    else
      popup->NextClicked();
  }
}
