#include "board/Board.h"
#include "board/Item.h"
#include "ui/NewHelpController.h"

// Calls into the level-flow, hint, tutorial and booster modules. Each sits where the board's flow
// needs it; the modules that own them fill them in.

void Board::ShowTutorialStep() {
  if (NewHelpController* help = NewHelpController::instance) help->ShowOnGamePlay();
}
