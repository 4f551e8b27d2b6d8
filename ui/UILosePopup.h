#pragma once
#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The lose popup's ways back to the map: give up (exit), or replay, which has the map open the
// level's popup again on arrival. Buttons are bound by path.
class UILosePopup : public engine::Component {
 public:
  engine::ObjectHandle toMap;  // the object whose scene transition leads to the map
  int LevelName = 0;
  engine::ObjectHandle replayButton, exitButton;

  void ReplayButtonClick();
  void ExitButtonClick();

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;

 private:
  void GoToMap();
  engine::ChildPaths paths_;
  bool leaving_ = false;
};
