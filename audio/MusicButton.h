#pragma once
#include "engine/core/Component.h"

class SpriteSwapper;

// the music switch: the volume of the "BackgroundMusic" object's source, stored in the device settings.
// Toggle applies and stores a flip; ToggleSprite only flips the state and its picture. Press, what a touch
// should do, does both with one flip.
class MusicButton : public engine::Component {
 public:
  SpriteSwapper* m_spriteSwapper = nullptr;
  bool m_on = true;

  void Awake() override;
  void Start() override;

  void Toggle();
  void ToggleSprite();
  void Press();
};
