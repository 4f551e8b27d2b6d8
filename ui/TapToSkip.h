#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/render/PointerHandler.h"

// The tap-to-skip area of the bonus play after a won level: a press anywhere on it asks the
// board to skip (the board listens through `onTap`, set when it shows the area), and the area
// goes away a moment later.
class TapToSkip : public engine::Component, public engine::PointerHandler {
 public:
  std::function<void()> onTap;

  void TapProgress();
  void OnPointerDown() override;

 private:
  engine::Sequence HideSoon();
};
