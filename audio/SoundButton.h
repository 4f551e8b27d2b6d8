#pragma once
#include "audio/AudioSwitchButton.h"

// The sound switch: the volume of every sound effect.
class SoundButton : public AudioSwitchButton {
 protected:
  int StoredSetting() const override;
  void Apply(bool on) override;
  void Store(bool on) override;
};
