#include "scenes/QuitPopup.h"

#include "audio/AudioManager.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/input/KeyInput.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Animator.h"
#include "ui/AnimatedButton.h"
#include "ui/Popup.h"

void QuitPopup::Awake() {
  const engine::Ref<QuitPopup> self(this);
  engine::ObjectHandle yes, no;
  paths_.Bind(Object(), "yes", yes);
  paths_.Bind(Object(), "no", no);
  if (auto* b = engine::ComponentOf<AnimatedButton>(yes))
    b->AddListener([self] {
      if (QuitPopup* p = self.Get()) p->Yes();
    });
  if (auto* b = engine::ComponentOf<AnimatedButton>(no))
    b->AddListener([self] {
      if (QuitPopup* p = self.Get()) p->No();
    });
}

void QuitPopup::Yes() {
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
  // The profile files are written with every change; the preferences wait for the end of a frame,
  // and there may not be another.
  engine::Preferences::Save();
  GetWorld().Service<engine::KeyInput>().RequestQuit();
}

void QuitPopup::No() {
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
  if (auto* popup = Object().GetComponent<Popup>()) {
    // Closing while it still opens, or once it is open, each with its animation.
    if (auto* animator = Object().GetComponent<engine::Animator>(); animator && animator->IsInState("Opened"))
      popup->Closed();
    else
      popup->Close();
  }
}
