#include "board/Board.h"
#include "board/Item.h"

// Calls into the level-flow, hint, tutorial and booster modules. Each sits where the board's flow
// needs it; the modules that own them fill them in.

void Board::OpenPopup(const std::string& /*templateName*/) {}
void Board::ClosePopup(const std::string& /*templateName*/) {}
void Board::ShowInspiringPopup() {}
void Board::PreWinAutoPlay() { SetState(GAME_STATE::PRE_WIN_AUTO_PLAYING); }
void Board::ShowTutorialStep() {}
int Board::StoredBestScore(int /*level*/) const { return 0; }
void Board::CheckNoMatch() {}
void Board::ShowHint() {}
void Board::HideHint() {}
void Board::DestroyBoosterItems(Item* /*item*/) {}
void Board::BeginBooster() {}
