#pragma once
#include "engine/core/Math.h"

namespace engine::sdl {

// Where the game's portrait reference screen lands in a window: scaled uniformly to the largest
// size that fits the drawable area and centred, the rest left as bars. All game coordinates (the
// Screen service, pointer positions, cameras) stay in reference pixels whatever the window size;
// only drawing works in drawable pixels, which on a high-density display are finer than the
// window's own coordinates.
struct ViewFit {
  int referenceWidth = 720, referenceHeight = 1280;
  int x = 0, y = 0;  // top-left of the view in drawable pixels
  int width = 720, height = 1280;
  float scale = 1;  // drawable pixels per reference pixel

  static ViewFit Fit(int drawableWidth, int drawableHeight, int referenceWidth = 720,
                     int referenceHeight = 1280);

  // Drawable pixel -> reference pixel; points in the bars land outside 0..reference size.
  Vec2 ToReference(Vec2 drawable) const;
  Vec2 ToDrawable(Vec2 reference) const;
  bool Contains(Vec2 drawable) const;
};

}  // namespace engine::sdl
