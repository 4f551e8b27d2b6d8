#pragma once
#include <string>

#include "engine/core/Component.h"

// Binds a button of the play scene to the board: "hint" asks for a hint. It listens to the
// button component on its object (an animated or a plain button), so the press acts as that
// button does and the button keeps its own look.
class BoardButton : public engine::Component {
 public:
  std::string action;

  void Start() override;
  void Configure(const nlohmann::json& settings) override;

 private:
  void Act();
};
