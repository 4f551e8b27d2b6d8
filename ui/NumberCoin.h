#pragma once
#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// A label showing the player's coin balance. It shows the balance when it starts and follows every
// change of it (the "coins" game event), so no screen has to remember to refresh it.
class NumberCoin : public engine::Component {
 public:
  engine::ObjectHandle txtNumber;  // the text; the object's own text when not set

  void UpdateCoinText();

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::ChildPaths paths_;
  int listener_ = 0;
};
