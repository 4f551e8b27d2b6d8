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

// A line or block of text.
class Text : public Graphic {
 public:
  enum class Alignment { Left, Center, Right };
  std::string text;
  int fontSize = 32;
  bool bold = false;
  Alignment alignment = Alignment::Center;
  Color outlineColor{0, 0, 0, 0};  // alpha 0: no outline

  Text() { raycastTarget = false; }
  void Configure(const nlohmann::json& settings) override;
};

}  // namespace engine
