#pragma once
#include "engine/core/Component.h"

// Stretches the tutorial's dark background (a sprite) over the whole view of the main camera,
// whatever the screen's shape, centred on the camera.
class BGHelpScale : public engine::Component {
 public:
  void Start() override;
};
