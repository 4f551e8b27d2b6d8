#pragma once
#include "engine/core/Component.h"

class SpriteSwapper;

// An on/off switch of the sound settings, stored in the device settings. Toggle applies and stores
// a flip; ToggleSprite only flips the state and its picture; Press, what a touch should do, does
// both with one flip. The music and the sound switch differ only in what they read, apply and store.
class AudioSwitchButton : public engine::Component {
 public:
  SpriteSwapper* m_spriteSwapper = nullptr;
  bool m_on = true;

  void Awake() override;
  void Start() override;

  void Toggle();
  void ToggleSprite();
  void Press();

 protected:
  virtual int StoredSetting() const = 0;  // 1 on, 0 off
  virtual void Apply(bool on) = 0;
  virtual void Store(bool on) = 0;

 private:
  void ShowState();
};
