#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class World;

// How far the screen's edges are covered by notches, rounded corners and system bars, in pixels.
struct SafeAreaInsets {
  int top = 0, bottom = 0, left = 0, right = 0;
  bool operator==(const SafeAreaInsets&) const = default;
};

// The size of the drawing surface in pixels, kept current by the backend (window or headless).
// Screen coordinates have their origin at the top-left corner, y growing downwards.
struct Screen {
  explicit Screen(World&) {}
  int width = 720;
  int height = 1280;
  float dpi = 160;
  // The part of the screen not covered by notches or rounded corners, as a rectangle (what game
  // code reads) and as the insets it is made from. A new size keeps the insets.
  int safeX = 0, safeY = 0, safeWidth = 720, safeHeight = 1280;
  SafeAreaInsets safeInsets;
  float Aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
  void SetSize(int w, int h) {
    width = w;
    height = h;
    UpdateSafeRect();
  }
  void SetSafeArea(SafeAreaInsets insets) {
    safeInsets = insets;
    UpdateSafeRect();
  }
  void SetSafeRect(int x, int y, int w, int h) { SetSafeArea({y, height - (y + h), x, width - (x + w)}); }

 private:
  void UpdateSafeRect() {
    safeX = safeInsets.left;
    safeY = safeInsets.top;
    safeWidth = width - safeInsets.left - safeInsets.right;
    safeHeight = height - safeInsets.top - safeInsets.bottom;
  }
};

// The screen as both programs' command lines give it: "--window 1080x2340" and
// "--safe-area 80,60,0,0" (top, bottom, left, right). Each returns nothing and sets `error` to one
// line a person can act on when the text is not one.
struct ScreenSize {
  int width = 0, height = 0;
};
std::optional<ScreenSize> ParseScreenSize(std::string_view text, std::string& error);
std::optional<SafeAreaInsets> ParseSafeArea(std::string_view text, std::string& error);
// Whether the insets leave some of a screen of `size` uncovered.
bool SafeAreaFits(const SafeAreaInsets& insets, ScreenSize size, std::string& error);
// "screen 1080x2340, safe area top 80 bottom 60 left 0 right 0": the line the programs log.
std::string DescribeScreen(const Screen& screen);

}  // namespace engine
