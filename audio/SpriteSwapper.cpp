/*
 * Keeps a button's on/off state and shows the matching sprite.
 */
#include "audio/SpriteSwapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/render/Graphic.h"

void SpriteSwapper::Configure(const nlohmann::json& settings) {
  engine::ReadSetting(settings, "enabledSprite", enabledSprite);
  engine::ReadSetting(settings, "disabledSprite", disabledSprite);
}

void SpriteSwapper::Awake() {
  m_image = Object().GetComponent<engine::Image>();
}

void SpriteSwapper::SetOn() {
  if (m_image) m_image->sprite = enabledSprite;
  // Recorded even without an Image, so IsEnabled stays right.
  m_swapped = true;
}

void SpriteSwapper::SetOff() {
  if (m_image) m_image->sprite = disabledSprite;
  m_swapped = false;
}

// The state begins as on, so a first swap shows the disabled sprite.
void SpriteSwapper::SwapSprite() {
  if (m_swapped)
    SetOff();
  else
    SetOn();
}
