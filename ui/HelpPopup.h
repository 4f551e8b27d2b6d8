#pragma once
#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/PointerHandler.h"

// A tutorial panel's own behaviour: while a finger is down on the panel (its dimming mask, its
// bubble or one of its buttons) the board takes no touch; "next" and "skip" (HelpButton children)
// lead on or end the tutorial; and its optional arrow bobs towards what the panel points at.
class HelpPopup : public engine::Component, public engine::PointerHandler {
 public:
  engine::ObjectHandle arrow;

  // Between each press and its release the board takes no touch.
  void NextButtonDown() { Swallow(true); }
  void NextButtonUp() { Swallow(false); }
  void SkipButtonDown() { Swallow(true); }
  void SkipButtonUp() { Swallow(false); }
  void MaskDown() { Swallow(true); }
  void MaskUp() { Swallow(false); }
  void NextClicked();
  void SkipClicked();

  void OnPointerDown() override { MaskDown(); }
  void OnPointerUp() override { MaskUp(); }

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  // A panel that goes while pressed must not leave the board deaf to touches.
  void OnDestroy() override { MaskUp(); }

 private:
  static void Swallow(bool on);
  engine::ChildPaths paths_;
  float arrowY_ = 0;
  double arrowStart_ = -1;
};
