#pragma once
#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The level popup of the world map: the level chosen (the level reader has loaded it), the stars
// already earned on it, its cake, what it asks of the player in words and as target icons, and
// Play, whose scene transition on the play button leads into the play scene. Widgets are bound by
// path (children of the popup).
class UILevelPopup : public engine::Component {
 public:
  engine::ObjectHandle levelText;
  engine::ObjectHandle star1, star2, star3;
  engine::ObjectHandle cake;
  engine::ObjectHandle targetText;
  engine::ObjectHandle playButton, closeButton;
  // The level's target slots shown under the text: their holders, icons and amounts.
  engine::ObjectHandle targetSlot[4], targetIcon[4], targetAmount[4];

  // The level number with zeros in front, to `numOfVar` digits.
  static std::string LevelConvertString(int level, int numOfVar);
  void PlayButtonClick();
  void ButtonClickAudio();

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;

 private:
  void CloseButtonClick();
  engine::ChildPaths paths_;
  bool playing_ = false;  // Play pressed: a second press does not start a second fade
};
