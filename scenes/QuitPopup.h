#pragma once
#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"

// "Quit TELLIMOOR?": Yes keeps what is unsaved and ends the game, No closes the question.
class QuitPopup : public engine::Component {
 public:
  void Yes();
  void No();

  void Configure(const nlohmann::json& settings) override { paths_.Keep(settings); }
  void Awake() override;

 private:
  engine::ChildPaths paths_;
};
