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

HelpPopup* HelpButton::Panel() const {
  return Object().GetComponentInParent<HelpPopup>();
}

void HelpButton::OnPointerDown() {
  GetWorld().Tweens().Stop(&Object(), "Press");
  Object().SetLocalScale({1, 1, 1});
  GetWorld().Tweens().PunchScale(&Object(), {-0.12f, -0.12f, 0}, {.name = "Press", .time = 0.25f});
  if (HelpPopup* p = Panel()) (p->*(Skip() ? &HelpPopup::SkipButtonDown : &HelpPopup::NextButtonDown))();
}

void HelpButton::OnPointerUp() {
  if (HelpPopup* p = Panel()) (p->*(Skip() ? &HelpPopup::SkipButtonUp : &HelpPopup::NextButtonUp))();
}

void HelpButton::OnPointerClick() {
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
  if (HelpPopup* p = Panel()) (p->*(Skip() ? &HelpPopup::SkipClicked : &HelpPopup::NextClicked))();
}
