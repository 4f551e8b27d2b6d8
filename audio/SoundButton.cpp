/*
 * Ties the switch to the effects volume of the world's Audio service and to the profile's sound
 * field.
 */
#include "audio/SoundButton.h"

#include "data/ClientGameController.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"

int SoundButton::StoredSetting() const {
  const ClientGameController* c = engine::Find<ClientGameController>();
  return c && c->pMe ? c->pMe->get_SoundSetting() : 1;
}

void SoundButton::Apply(bool on) {
  GetWorld().Service<engine::Audio>().SetSoundVolume(on ? 1.0f : 0.0f);
}

// Changes memory only; Toggle saves right after.
void SoundButton::Store(bool on) {
  if (ClientGameController* c = engine::Find<ClientGameController>(); c && c->pMe)
    c->pMe->iSound = on ? 1 : 0;
}
