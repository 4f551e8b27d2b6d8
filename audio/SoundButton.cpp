#include "audio/SoundButton.h"

#include "data/ClientGameController.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"

int SoundButton::StoredSetting() const { return ClientGameController::instance->pMe->get_SoundSetting(); }

void SoundButton::Apply(bool on) { GetWorld().Service<engine::Audio>().SetSoundVolume(on ? 1.0f : 0.0f); }

void SoundButton::Store(bool on) { ClientGameController::instance->pMe->iSound = on ? 1 : 0; }
