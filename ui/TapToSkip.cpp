/*
 * Passes a press to the listener at once, then hides its own object 0.05 seconds later.
 */
#include "ui/TapToSkip.h"

#include "engine/core/GameObject.h"

void TapToSkip::OnPointerDown() {
  TapProgress();
}

void TapToSkip::TapProgress() {
  if (onTap) onTap();
  StartSequence(HideSoon(), "HideSoon");
}

engine::Sequence TapToSkip::HideSoon() {
  co_await engine::Seconds(0.05);
  Object().SetActive(false);
}
