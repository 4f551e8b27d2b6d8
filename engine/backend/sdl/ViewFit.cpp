/*
 * Fits a reference screen into a drawable area and converts points between the two. Fit computes
 * the scale, size and offset once; the conversions and the bounds test only read the stored
 * fields, so a resized window needs a new Fit.
 */
#include "engine/backend/sdl/ViewFit.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

ViewFit ViewFit::Fit(int drawableWidth, int drawableHeight, int refW, int refH) {
  ViewFit f;
  f.referenceWidth = std::max(1, refW);
  f.referenceHeight = std::max(1, refH);
  const int dw = std::max(1, drawableWidth), dh = std::max(1, drawableHeight);
  // The tighter axis decides: 720x1280 in 1000x1000 gives min(1.389, 0.781), hence a 563x1000 view
  // at x 218.
  f.scale = std::min(static_cast<float>(dw) / f.referenceWidth, static_cast<float>(dh) / f.referenceHeight);
  // Round the view to whole pixels and never let rounding push it past the drawable area.
  f.width = std::clamp(static_cast<int>(std::lround(f.referenceWidth * f.scale)), 1, dw);
  f.height = std::clamp(static_cast<int>(std::lround(f.referenceHeight * f.scale)), 1, dh);
  f.x = (dw - f.width) / 2;
  f.y = (dh - f.height) / 2;
  return f;
}

Vec2 ViewFit::ToReference(Vec2 d) const {
  // Derived from the rounded size, not from scale, so the reference edges land exactly on the
  // view's edges.
  const float sx = static_cast<float>(width) / referenceWidth,
              sy = static_cast<float>(height) / referenceHeight;
  return {(d.x - x) / sx, (d.y - y) / sy};
}

Vec2 ViewFit::ToDrawable(Vec2 r) const {
  const float sx = static_cast<float>(width) / referenceWidth,
              sy = static_cast<float>(height) / referenceHeight;
  return {x + r.x * sx, y + r.y * sy};
}

bool ViewFit::Contains(Vec2 d) const {
  return d.x >= x && d.y >= y && d.x < x + width && d.y < y + height;
}

}  // namespace engine::sdl
