#pragma once
#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The play scene's pause popup: back to the map, replay the level from the map (whose popup then
// opens by itself), or close it and play on. Its buttons are bound by path.
class UISettingsPopup : public engine::Component {
 public:
  bool bIsClickButtonQuitReplay = false;
  engine::ObjectHandle toMap;  // the object whose scene transition leads to the map
  int LevelName = 0;
  engine::ObjectHandle mapButton, replayButton, closeButton;
  engine::ObjectHandle levelText;  // "Level 12"

  void GoToMap();
  void Replay();
  void CloseButtonClick();
  void ButtonClickAudio();

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Leave();
  engine::ChildPaths paths_;
};
