#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ChildPaths.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "engine/core/Singleton.h"

class HelpBoard;

// The tutorial of one scene. In the play scene it shows the first levels' steps one after the
// other: a panel of words, the board darkened but for the cells the step is about, and a hand that
// shows the swap to make (only that swap is taken meanwhile), the cell to tap or the button to
// press. On the world map it shows one explanation beside the level popup of some levels. It runs
// only while the level is not below the active level: a level once passed is replayed without it.
//
// Every step shown is reported as a "help" game event (its name, the highlighted cells, the
// hand's cells as [row, column] or the button it points at) and as "closed" when it ends.
class NewHelpController : public engine::Singleton<NewHelpController> {
 public:
  // One guided step's cells: node orders of the highlighted cells, per highlighted cell how far to
  // shift its highlight down (a shifted cell gets no outline), and the hand's cells (two: a slide
  // from the first to the second; one: a tap on it).
  struct structDataHelp {
    std::vector<uint8_t> arrCellLight;
    std::vector<uint8_t> arrCellPosChange;
    std::vector<uint8_t> arrPosHand;
  };

  bool bIsHelp = false;
  bool bIsOnMap = false;  // scene setting: the map's controller
  int step = 0;           // steps already shown in this level

  std::string prefHelpTile, prefHelpTileLine, prefObjHandScreen;
  // The board's view for the tutorial, from the board's object: set by the board's folder, which
  // this one cannot see.
  static inline HelpBoard* (*boardOf)(engine::GameObject& boardObject) = nullptr;
  std::vector<engine::ObjectHandle> listHelpTile, listHelpTileLine;
  engine::ObjectHandle objShadow_BG, objGroupHelpTile, objGroupHelpTileLine, objHandGuide, objUIHandGuide;
  engine::ObjectHandle objHandScreen, UIHelpGroup, current;

  // The step record of that name ("arrLevel2_Step1"), or null.
  static const structDataHelp* Record(const std::string& name);
  // Whether a first play of `level` is guided (the level has a tutorial and is not passed yet).
  static bool GuidesLevel(int level);
  // "Level 2 Step 1" for the panel "Level2Step1".
  static std::string PanelObjectName(const std::string& panel);

  void ShowOnGamePlay();
  void ShowOnMap();
  // The map explanation a moment after the level popup has opened.
  void ShowOnMapAfter(float seconds);
  void Hide();
  void HideOnSwapBack();
  void SelfDisactive();
  void progress_HelpGuide(const structDataHelp& data);

  // The swap a guide restricts the board to now, as the orders of the hand's two cells (from,
  // to); none when any swap is taken.
  std::optional<std::pair<int, int>> AllowedSwap() const;
  // The tutorial step the board's swap check reads: the step while a swap guide restricts the
  // board, else 0.
  int GuidedSwapStep() const { return bIsHelp && swapGuided_ ? step : 0; }

  // The panel buttons (HelpPopup): "next" leads to the second step at levels 1 and 13, ends the
  // tutorial after a level's last step, and otherwise puts the pressed panel away.
  void NextPressed(engine::GameObject& panel);
  void SkipPressed();
  // The booster bar's button of the level's booster tutorial was pressed.
  void BoosterPressed();
  // An armed booster was used on the board.
  void BoosterUsed();
  // The hint button was pressed.
  void HintPressed();
  // A pre-level booster was chosen in the level popup.
  void PreLevelBoosterChosen();

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  HelpBoard* Board() const;
  int Level() const;
  // Shows a panel (and the record of the same step), replacing the step shown; false when the
  // panel's resource is missing.
  bool ShowStep(const std::string& panel, engine::GameObject* parent, const structDataHelp* record,
                const std::string& uiHandPath);
  void ClearGuide();
  void CloseStep();
  bool HandVisible() const;
  engine::GameObject* Resolve(const std::string& key) const;
  engine::Sequence ShowOutlines();
  engine::Sequence ShowHand(int from);
  engine::Sequence ShowTap(int cell);
  engine::Sequence CloseWithLevelPopup();
  engine::Sequence ShowOnMapLater(float seconds);

  engine::ChildPaths paths_;
  engine::ObjectHandle board_;
  engine::ObjectHandle uiHandHome_;
  std::string shownStep_;    // the step on screen, reported closed when it goes
  bool swapGuided_ = false;  // the step shown restricts the board to its hand's swap
  bool masksOff_ = false;    // the board draws its pieces unclipped for the guide
  int handFrom_ = -1, handTo_ = -1;
  double handStart_ = -1;  // world time the board hand's loop began; < 0 while hidden
  double uiHandStart_ = -1;
};
