#include "board/Board.h"
#include "board/Item.h"
#include "board/Node.h"
#include "engine/core/GameObject.h"
#include "ui/NewHelpController.h"

// The board as the tutorial sees it.

bool Board::IsShowingTutorial() const {
  const NewHelpController* help = NewHelpController::instance;
  return help && help->bIsHelp;
}

engine::GameObject& Board::HelpBoardObject() {
  return Object();
}

engine::GameObject* Board::HelpCell(int order) const {
  if (order < 0 || order >= rows_ * columns_) return nullptr;
  const Node* n = GetNode(order / columns_, order % columns_);
  return n ? &n->Object() : nullptr;
}

engine::GameObject* Board::HelpPiece(int order) const {
  if (order < 0 || order >= rows_ * columns_) return nullptr;
  const Node* n = GetNode(order / columns_, order % columns_);
  Item* it = n ? n->GetItem() : nullptr;
  return it ? &it->Object() : nullptr;
}

void Board::HelpMaskItems(bool masked) {
  if (masked)
    EnableMaskItems();
  else
    DisableMaskItems();
}
