#pragma once
#include "board/level/BoardTypes.h"
#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The level popup of the world map: the level chosen (the level reader has loaded it), the stars
// already earned on it, its cake, what it asks of the player in words and as target icons, and
// Play, whose scene transition on the play button leads into the play scene. Below the targets the
// three pre-level boosters (1 five moves, 2 rainbow, 3 bomb): each is locked until its level,
// shows its stock, and is chosen or not by a tap; with an empty stock the tap opens its purchase
// popup instead. Widgets are bound by path (children of the popup).
class UILevelPopup : public engine::Component {
 public:
  engine::ObjectHandle levelText;
  engine::ObjectHandle star1, star2, star3;
  engine::ObjectHandle cake;
  engine::ObjectHandle targetText;
  engine::ObjectHandle playButton, closeButton;
  // The level's target slots shown under the text: their holders, icons and amounts.
  engine::ObjectHandle targetSlot[4], targetIcon[4], targetAmount[4];
  // Per pre-level booster k = 0, 1, 2: its button, chosen mark, plus mark (stock empty), stock
  // number and the number's holder, picture, lock cover and lock text, and its purchase popup.
  engine::ObjectHandle boosterButton[3], tick[3], add[3], number[3], numberHolder[3], booster[3], locked[3],
      lockedText[3], beginBoosterPopup[3];
  bool avaialbe[3] = {false, false, false};

  // The level number with zeros in front, to `numOfVar` digits.
  static std::string LevelConvertString(int level, int numOfVar);
  void PlayButtonClick();
  // A tap on pre-level booster 1 ... 3.
  void BeginBoosterClick(int booster);
  // A purchase popup has just bought this pre-level booster: show the stock and choose it.
  void BeginBoosterBought(BOOSTER_TYPE boosterType);
  bool Chosen(int booster) const;
  void ButtonClickAudio();

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;

 private:
  void CloseButtonClick();
  void SetChosen(int k, bool chosen);
  int level_ = 0;
  engine::ChildPaths paths_;
  bool playing_ = false;  // Play pressed: a second press does not start a second fade
};
