#pragma once

namespace engine {

class World;

// The size of the drawing surface in pixels, kept current by the backend (window or headless).
// Screen coordinates have their origin at the top-left corner, y growing downwards.
struct Screen {
  explicit Screen(World&) {}
  int width = 720;
  int height = 1280;
  float dpi = 160;
  // The part of the screen not covered by notches or rounded corners.
  int safeX = 0, safeY = 0, safeWidth = 720, safeHeight = 1280;
  float Aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
  void SetSize(int w, int h) {
    width = w;
    height = h;
    safeX = safeY = 0;
    safeWidth = w;
    safeHeight = h;
  }
};

}  // namespace engine
