#include "scenes/PauseButton.h"

#include <nlohmann/json.hpp>

#include "board/Board.h"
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
  Board* board = GetWorld().FindComponent<Board>();
  if (!board || board->state != GAME_STATE::WAITING_USER_SWAP || board->IsLocked()) return;
  auto* popupOpener = engine::ComponentOf<PopupOpener>(opener);
  if (!popupOpener || GetWorld().Find("SettingsPopup(Clone)")) return;
  if (!popupOpener->OpenPopup()) return;
  board->SetState(GAME_STATE::OPENING_POPUP);
}
