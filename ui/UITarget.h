#pragma once
#include <string>

#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The top bar's four target slots: icon, amount left and a tick when done. The board counts the
// real targets; each arriving piece calls UpdateTargetAmount. Widgets are bound by path.
class UITarget : public engine::Component {
 public:
  engine::ObjectHandle target1, target2, target3, target4;
  engine::ObjectHandle target1Amount, target2Amount, target3Amount, target4Amount;
  engine::ObjectHandle target1Tick, target2Tick, target3Tick, target4Tick;
  engine::ObjectHandle GetItem1, GetItem2, GetItem3, GetItem4;

  void UpdateTargetAmount(int target);
  // The icon a flying piece of slot 1..4 heads for (null when the slot is hidden).
  engine::GameObject* TargetIcon(int slot) const;
  // The slot's sparkle, when the target popup's icon lands on it.
  void GreetSlot(int slot);

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;

 private:
  // The shown slots evenly spaced about the middle of the row the layout gives them.
  void CentreShownSlots();
  engine::ChildPaths paths_;  // widget paths from the settings, bound when the object wakes
};
