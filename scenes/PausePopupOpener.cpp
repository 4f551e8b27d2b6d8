/*
 * Adds board checks in front of the inherited OpenPopup and, once a popup exists, moves the board
 * out of its waiting state.
 */
#include "scenes/PausePopupOpener.h"

#include "board/Board.h"
#include "engine/core/World.h"

engine::GameObject* PausePopupOpener::OpenPopup() {
  Board* board = GetWorld().FindComponent<Board>();
  if (!board || board->state != GAME_STATE::WAITING_USER_SWAP || board->IsLocked()) return nullptr;
  if (GetWorld().Find("SettingsPopup(Clone)")) return nullptr;
  engine::GameObject* popup = PopupOpener::OpenPopup();
  // A refused popup leaves the board waiting for a swap.
  if (popup) board->SetState(GAME_STATE::OPENING_POPUP);
  return popup;
}
