/*
 * Ties the switch to the music by volume alone: the source is looked up by object name at each
 * flip and never stopped.
 */
#include "audio/MusicButton.h"

#include "data/ClientGameController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

int MusicButton::StoredSetting() const {
  const ClientGameController* c = engine::Find<ClientGameController>();
  // No profile counts as on.
  return c && c->pMe ? c->pMe->get_MusicSetting() : 1;
}

void MusicButton::Apply(bool on) {
  if (engine::GameObject* music = GetWorld().Find("BackgroundMusic"))
    if (auto* source = music->GetComponent<engine::AudioSource>()) source->SetVolume(on ? 1.0f : 0.0f);
}

// Changes only the profile in memory; Toggle saves it afterwards.
void MusicButton::Store(bool on) {
  if (ClientGameController* c = engine::Find<ClientGameController>(); c && c->pMe)
    c->pMe->iMusic = on ? 1 : 0;
}
