#pragma once
#include "engine/core/Component.h"

// A scroll view's viewport kept at the reference screen's size, whatever the canvas scales to.
class UIScrollViewport : public engine::Component {
 public:
  void Start() override;
};
