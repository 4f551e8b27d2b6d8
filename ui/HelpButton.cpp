/*
 * Passes pointer events on to the tutorial panel above the button, choosing the skip or the next
 * method by the action setting, and searches the scene for a next button that can be pressed now.
 * With no panel above, only the squash and the sound remain.
 */
#include "ui/HelpButton.h"

#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/World.h"
#include "engine/render/ScreenRect.h"
#include "ui/HelpPopup.h"

void HelpButton::Configure(const nlohmann::json& s) {
  engine::ReadSetting(s, "action", action);
}

HelpPopup* HelpButton::Panel() const {
  return Object().GetComponentInParent<HelpPopup>();
}

void HelpButton::OnPointerDown() {
  // Stopping the last punch and resetting the scale keeps quick presses from starting at a
  // half-squashed size.
  GetWorld().Tweens().Stop(&Object(), "Press");
  Object().SetLocalScale({1, 1, 1});
  GetWorld().Tweens().PunchScale(&Object(), {-0.12f, -0.12f, 0}, {.name = "Press", .time = 0.25f});
  // Whatever is not "skip" counts as next here, while PressableNextButton accepts only "next"
  // itself.
  if (HelpPopup* p = Panel()) (p->*(Skip() ? &HelpPopup::SkipButtonDown : &HelpPopup::NextButtonDown))();
}

void HelpButton::OnPointerUp() {
  if (HelpPopup* p = Panel()) (p->*(Skip() ? &HelpPopup::SkipButtonUp : &HelpPopup::NextButtonUp))();
}

void HelpButton::OnPointerClick() {
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
  if (HelpPopup* p = Panel()) (p->*(Skip() ? &HelpPopup::SkipClicked : &HelpPopup::NextClicked))();
}

engine::GameObject* PressableNextButton(engine::World& world) {
  engine::GameObject* found = nullptr;
  // Depth first; an inactive object rules out its whole branch, and the first match ends the
  // search. The lambda gets itself as a parameter so that it can recurse.
  const auto walk = [&found](auto&& self, engine::GameObject* o) -> void {
    if (found || !o->ActiveInHierarchy()) return;
    if (const auto* b = o->GetComponent<HelpButton>(); b && b->action == "next" && engine::IsPressable(*o)) {
      found = o;
      return;
    }
    for (engine::GameObject* c : o->Children()) self(self, c);
  };
  for (engine::GameObject* root : world.Roots()) walk(walk, root);
  return found;
}
