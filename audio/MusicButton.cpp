#include "audio/MusicButton.h"

#include "audio/SpriteSwapper.h"
#include "data/ClientGameController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

void MusicButton::Awake() {
  m_spriteSwapper = Object().GetComponent<SpriteSwapper>();
}

void MusicButton::Start() {
  ClientGameController* c = ClientGameController::instance;
  m_on = !(c && c->pMe) || c->pMe->get_MusicSetting() == 1;
  if (!m_spriteSwapper) return;
  if (m_on)
    m_spriteSwapper->SetOn();
  else
    m_spriteSwapper->SetOff();
}

void MusicButton::Toggle() {
  m_on = !m_on;
  if (engine::GameObject* music = GetWorld().Find("BackgroundMusic"))
    if (auto* source = music->GetComponent<engine::AudioSource>()) source->SetVolume(m_on ? 1.0f : 0.0f);
  ClientGameController* c = ClientGameController::instance;
  if (!c || !c->pMe) return;
  c->pMe->iMusic = m_on ? 1 : 0;
  c->pMe->save_MusicSoundSetting();
}

void MusicButton::ToggleSprite() {
  m_on = !m_on;
  if (m_spriteSwapper) m_spriteSwapper->SwapSprite();
}

void MusicButton::Press() {
  Toggle();
  if (!m_spriteSwapper) return;
  if (m_on)
    m_spriteSwapper->SetOn();
  else
    m_spriteSwapper->SetOff();
}
