/*
 * Turns a press on its own object into an OpenPopup call on the opener, which Start finds once by
 * its configured path.
 */
#include "scenes/PauseButton.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonSettings.h"
#include "engine/core/World.h"
#include "scenes/MapButtons.h"
#include "ui/PopupOpener.h"

void PauseButton::Configure(const nlohmann::json& s) {
  engine::ReadSetting(s, "opener", openerPath_);
}

void PauseButton::Start() {
  if (engine::GameObject* o = GetWorld().Find(openerPath_)) opener = o->Handle();
  ListenToButton(&Object(), [this] { Pause(); });
}

void PauseButton::Pause() {
  // OpenPopup is virtual, so a PausePopupOpener found here applies its board checks.
  if (auto* popupOpener = engine::ComponentOf<PopupOpener>(opener)) popupOpener->OpenPopup();
}
