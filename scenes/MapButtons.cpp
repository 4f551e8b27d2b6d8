/*
 * Small helpers for the map's buttons and popups, which do nothing when given null or an object
 * without the component they need.
 */
#include "scenes/MapButtons.h"

#include "audio/AudioSwitchButton.h"
#include "engine/render/Animator.h"
#include "engine/render/Graphic.h"
#include "ui/Popup.h"

void DisableButton(engine::GameObject* o) {
  if (!o) return;
  if (auto* animated = o->GetComponent<AnimatedButton>()) animated->interactable = false;
  if (auto* button = o->GetComponent<engine::Button>()) button->interactable = false;
  for (auto* image : o->GetComponentsInChildren<engine::Image>(true)) {
    // A weighted grey darkened to 55 percent: pure red becomes 0.299 * 0.55, about 0.16. The
    // result overwrites the image's colour, so a second call would darken it again.
    const float grey = 0.299f * image->color.r + 0.587f * image->color.g + 0.114f * image->color.b;
    image->color = {grey * 0.55f, grey * 0.55f, grey * 0.55f, image->color.a * 0.85f};
  }
}

void ClosePopupObject(engine::GameObject* popupObject) {
  auto* popup = popupObject ? popupObject->GetComponent<Popup>() : nullptr;
  if (!popup || popup->IsClosing()) return;
  auto* animator = popupObject->GetComponent<engine::Animator>();
  if (animator && animator->IsInState("Opened"))
    popup->Closed();
  else
    popup->Close();
}

void ListenToAudioSwitch(engine::GameObject* o) {
  auto* toggle = o ? o->GetComponent<AudioSwitchButton>() : nullptr;
  if (!toggle) return;
  ListenToButton(o, [toggle] { toggle->Press(); });
}
