#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/render/PointerHandler.h"

// Binds an interface object of the play scene to the board: "hint" asks for a hint when
// clicked; "skip" is the tap-to-skip panel of the pre-win play, acting on the press itself.
class BoardButton : public engine::Component, public engine::PointerHandler {
 public:
  std::string action;

  void OnPointerDown() override;
  void OnPointerClick() override;
  void Configure(const nlohmann::json& settings) override;
};
