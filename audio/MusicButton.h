#pragma once
#include "audio/AudioSwitchButton.h"

// The music switch: the volume of the "BackgroundMusic" object's source.
class MusicButton : public AudioSwitchButton {
 protected:
  int StoredSetting() const override;
  void Apply(bool on) override;
  void Store(bool on) override;
};
