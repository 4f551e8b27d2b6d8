#include "audio/SoundButton.h"

#include "audio/SpriteSwapper.h"
#include "data/ClientGameController.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

void SoundButton::Awake() {
  m_spriteSwapper = Object().GetComponent<SpriteSwapper>();
}

void SoundButton::Start() {
  ClientGameController* c = ClientGameController::instance;
  m_on = !(c && c->pMe) || c->pMe->get_SoundSetting() == 1;
  if (!m_spriteSwapper) return;
  if (m_on)
    m_spriteSwapper->SetOn();
  else
    m_spriteSwapper->SetOff();
}

void SoundButton::Toggle() {
  m_on = !m_on;
  GetWorld().Service<engine::Audio>().SetSoundVolume(m_on ? 1.0f : 0.0f);
  ClientGameController* c = ClientGameController::instance;
  if (!c || !c->pMe) return;
  c->pMe->iSound = m_on ? 1 : 0;
  c->pMe->save_MusicSoundSetting();
}

void SoundButton::ToggleSprite() {
  m_on = !m_on;
  if (m_spriteSwapper) m_spriteSwapper->SwapSprite();
}

void SoundButton::Press() {
  Toggle();
  if (!m_spriteSwapper) return;
  if (m_on)
    m_spriteSwapper->SetOn();
  else
    m_spriteSwapper->SetOff();
}
