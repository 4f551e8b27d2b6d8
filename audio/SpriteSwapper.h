#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Image;
}

// The picture of a two-state button: `enabledSprite` for on, `disabledSprite` for off, shown on
// the object's Image. Settings: "enabledSprite", "disabledSprite" (sprite resource paths).
class SpriteSwapper : public engine::Component {
 public:
  std::string enabledSprite, disabledSprite;

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;

  void SetOn();
  void SetOff();
  void SwapSprite();
  bool IsEnabled() const { return m_swapped; }

 private:
  bool m_swapped = true;
  engine::Image* m_image = nullptr;
};
