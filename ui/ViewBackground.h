#pragma once
#include "engine/core/Component.h"

// A background picture that covers the main camera's whole view at any aspect ratio: its sprite
// is scaled evenly (never stretched) until it reaches every edge, and centred on the camera, so a
// tall phone or a landscape window shows more or less of the picture round its middle and never
// a bar of the clear colour.
class ViewBackground : public engine::Component {
 public:
  void Start() override;
};
