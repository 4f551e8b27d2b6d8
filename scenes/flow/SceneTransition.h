#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// A scene change the player causes, set per object: its target scene, how long its fade lasts and
// in which colour. Buttons that lead to another scene own one and call PerformTransition. It also
// counts the taps of the hidden developer screen.
class SceneTransition : public engine::Component {
 public:
  int iCount = 0;
  std::string scene = "<Insert scene name>";
  float duration = 1;
  engine::Color color{0, 0, 0, 1};

  void PerformTransition();
  // The hidden developer screen: taps inside count, a tap outside starts again, and the reset
  // deletes every preference.
  void ClickInside();
  void ClickOutSide();
  void ClickResetAll();

  void Configure(const nlohmann::json& settings) override;
};
