/*
 * Adds a listener to the AnimatedButton on the same object that climbs the parents to the nearest
 * popup and closes it.
 */
#include "ui/ClosePopupButton.h"

#include "audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "ui/AnimatedButton.h"
#include "ui/Popup.h"

void ClosePopupButton::Start() {
  auto* button = Object().GetComponent<AnimatedButton>();
  if (!button) return;
  button->AddListener([this] {
    if (closed_) return;
    for (engine::GameObject* o = &Object(); o; o = o->Parent())
      if (auto* popup = o->GetComponent<Popup>()) {
        // Set before Close, so a further press does nothing even if the popup is still there.
        closed_ = true;
        if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
        popup->Close();
        return;
      }
  });
}
