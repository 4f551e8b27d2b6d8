/*
 * Runs an on/off button: Start reads the stored setting and shows it without applying it, while
 * Press flips, applies, saves and redraws.
 */
#include "audio/AudioSwitchButton.h"

#include "audio/SpriteSwapper.h"
#include "data/ClientGameController.h"
#include "engine/core/GameObject.h"

void AudioSwitchButton::Awake() {
  m_spriteSwapper = Object().GetComponent<SpriteSwapper>();
}

void AudioSwitchButton::ShowState() {
  if (!m_spriteSwapper) return;
  if (m_on)
    m_spriteSwapper->SetOn();
  else
    m_spriteSwapper->SetOff();
}

void AudioSwitchButton::Start() {
  ClientGameController* c = engine::Find<ClientGameController>();
  // Without a profile the switch starts on; with one, only the value 1 means on.
  m_on = !(c && c->pMe) || StoredSetting() == 1;
  ShowState();
}

void AudioSwitchButton::Toggle() {
  m_on = !m_on;
  Apply(m_on);
  ClientGameController* c = engine::Find<ClientGameController>();
  if (!c || !c->pMe) return;
  // Store changes the profile, so it has to come before the save.
  Store(m_on);
  c->pMe->save_MusicSoundSetting();
}

// Swaps from the picture's own state, not from m_on, so the two must agree beforehand.
void AudioSwitchButton::ToggleSprite() {
  m_on = !m_on;
  if (m_spriteSwapper) m_spriteSwapper->SwapSprite();
}

void AudioSwitchButton::Press() {
  Toggle();
  ShowState();
}
