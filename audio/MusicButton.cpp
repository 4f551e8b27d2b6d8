#include "audio/MusicButton.h"

#include "data/ClientGameController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

int MusicButton::StoredSetting() const { return ClientGameController::instance->pMe->get_MusicSetting(); }

void MusicButton::Apply(bool on) {
  if (engine::GameObject* music = GetWorld().Find("BackgroundMusic"))
    if (auto* source = music->GetComponent<engine::AudioSource>()) source->SetVolume(on ? 1.0f : 0.0f);
}

void MusicButton::Store(bool on) { ClientGameController::instance->pMe->iMusic = on ? 1 : 0; }
