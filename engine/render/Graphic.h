#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Something drawn on a canvas inside its object's RectTransform. `raycastTarget` graphics take
// pointer presses (the topmost one under the pointer gets them).
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  void SetAlpha(float a) { color.a = a; }
  void Configure(const nlohmann::json& settings) override;
};

// A picture. `Filled` images show only `fillAmount` of themselves (progress bars, timers).
class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  std::string sprite;  // resource path without extension; empty draws a plain rectangle of `color`
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;
  bool preserveAspect = false;

  void Configure(const nlohmann::json& settings) override;
};

// A line or block of text, centred in its rectangle's height. Lines break at "\n"; with `wrap`
// also at the spaces that keep each line within the rectangle's width (a word longer than the
// width is broken where it must), each line aligned on its own. `lineSpacing` scales the distance
// between lines. With `bestFit` the font shrinks a step at a time, down to `minFontSize`, until
// the text fits the rectangle.
class Text : public Graphic {
 public:
  enum class Alignment { Left, Center, Right };
  std::string text;
  int fontSize = 32;
  bool bold = false;
  Alignment alignment = Alignment::Center;
  Color outlineColor{0, 0, 0, 0};  // alpha 0: no outline
  bool wrap = false;
  float lineSpacing = 1;
  bool bestFit = false;
  int minFontSize = 10;

  Text() { raycastTarget = false; }
  void Configure(const nlohmann::json& settings) override;
};

}  // namespace engine
