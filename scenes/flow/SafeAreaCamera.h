#pragma once
#include "engine/core/Component.h"

// On a phone with a notch the game view is shortened by a fixed strip, so nothing of the game
// hides under it; the screen size the other fitting components use is stored in the configuration.
class SafeAreaCamera : public engine::Component {
 public:
  static constexpr int kNotchTolerance = 20;  // pixels of safe area lost that need nothing done
  static constexpr int kShortening = 92;      // pixels taken off the view's height

  // The height of the view for a screen of `height` pixels whose safe area is `safeHeight` high.
  static int ViewHeight(int height, int safeHeight);

  void Awake() override;
};
