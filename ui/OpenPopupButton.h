#pragma once
#include <string>

#include "engine/core/Component.h"

// A button that opens one popup (the coin shop from a coin bar, say), unless a copy of it is open
// already. The button is the object's AnimatedButton; the template is a setting.
class OpenPopupButton : public engine::Component {
 public:
  std::string popupPrefab;

  void Open();

  void Configure(const nlohmann::json& settings) override;
  void Start() override;
};
