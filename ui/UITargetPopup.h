#pragma once
#include <string>

#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

// The target popup at the start of a level: the level's targets with their icons and amounts,
// each icon then flying into its place on the top bar. Widgets are bound by path (children of
// the popup); `transTarGet1Top`..4 are paths from the scene's root to the top bar's icons.
class UITargetPopup : public engine::Component {
 public:
  engine::ObjectHandle target1, target2, target3, target4;
  engine::ObjectHandle target1Amount, target2Amount, target3Amount, target4Amount;
  engine::ObjectHandle target1Tick, target2Tick, target3Tick, target4Tick;
  engine::ObjectHandle GetItem1, GetItem2, GetItem3, GetItem4;
  engine::ObjectHandle objTarget1, objTarget2, objTarget3, objTarget4;
  engine::ObjectHandle transTarGet1Top, transTarGet2Top, transTarGet3Top, transTarGet4Top;

  // Counts slot 1..4 down as the top bar does (the popup itself never calls it).
  void UpdateTargetAmount(int target);

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;

 private:
  engine::Sequence FlyTargetToTopBar(engine::ObjectHandle objTarget, engine::ObjectHandle transTargetOnTop,
                                     int slot);
  // Spreads the shown slots evenly around the row's centre, so one target sits in the middle.
  void CentreShownSlots();
  engine::ChildPaths paths_;  // widget paths from the settings, bound when the object wakes
};
