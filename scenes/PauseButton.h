#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The play scene's pause button: opens the pause popup through its opener (an object named by the
// "opener" setting, a scene path), which decides whether the board can pause now.
class PauseButton : public engine::Component {
 public:
  engine::ObjectHandle opener;

  void Pause();

  void Configure(const nlohmann::json& settings) override;
  void Start() override;

 private:
  std::string openerPath_;
};
