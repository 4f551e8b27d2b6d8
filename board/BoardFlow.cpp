/*
 * Opens a level in a timed chain: the target popup is shown and closed, then the board is released
 * for swaps and the tutorial or the no-move check follows. TargetPopupFallback starts the same
 * chain after five seconds if nothing else has.
 */
#include "board/Board.h"
#include "audio/AudioManager.h"
#include "board/Item.h"
#include "config/ConfigGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

// The sequences that frame a level: the opening target popup, and the decision at the end of a move.

engine::Sequence Board::TargetPopupFallback() {
  co_await engine::Seconds(5.0);
  TargetPopup();
}

void Board::TargetPopup() {
  // The flag lets the chain start once, whichever caller comes first; the later call does nothing.
  if (m_bIsOpenTargetPopup) return;
  m_bIsOpenTargetPopup = true;
  if (engine::GameObject* transition = GetWorld().Find("TransitionCanvas")) GetWorld().Destroy(transition);
  StartSequence(StartTargetPopup(), "StartTargetPopup");
}

engine::Sequence Board::StartTargetPopup() {
  SetState(GAME_STATE::OPENING_POPUP);
  co_await engine::Seconds(1.0);
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->PopupTargetAudio();
  OpenPopup("TargetPopup");
  co_await engine::Seconds(1.5);
  ClosePopup("TargetPopup");
  co_await engine::Seconds(0.5);
  // Reached after 1 + 1.5 + 0.5 = 3 seconds.
  SetState(GAME_STATE::WAITING_USER_SWAP);
  if (IsShowingTutorial()) ShowTutorialStep();
  else CheckNoMatch();
  if (const ConfigGameManager* config = engine::Find<ConfigGameManager>(); config && config->beginFiveMoves)
    StartSequence(Plus5MovesPopup(), "Plus5MovesPopup");
}
