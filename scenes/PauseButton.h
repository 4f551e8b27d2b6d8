#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The play scene's pause button: while the board waits for a swap it opens the pause popup through
// its opener (an object named by the "opener" setting, a scene path) and holds the board until the
// popup's close button lets play go on. During a move it does nothing, so a cascade always runs
// to its end.
class PauseButton : public engine::Component {
 public:
  engine::ObjectHandle opener;

  void Pause();

  void Configure(const nlohmann::json& settings) override;
  void Start() override;

 private:
  std::string openerPath_;
};
