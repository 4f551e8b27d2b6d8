/*
 * Adapts the board to the HelpBoard interface. BoardHelpOf finds or adds a view component on the
 * board's object, and the view answers by cell order, counted row by row, through its reference to
 * the board.
 */
#include "board/BoardHelp.h"

#include "board/Board.h"
#include "board/Item.h"
#include "board/Node.h"
#include "engine/core/GameObject.h"
#include "ui/HelpBoard.h"
#include "ui/NewHelpController.h"

// The board as the tutorial sees it: a view put on the board's object when a tutorial first asks
// for it.

namespace {

class BoardHelpView : public engine::Component, public HelpBoard {
 public:
  // Resolved again at each use; without a board the queries give zero or null.
  engine::Ref<Board> board;

  engine::GameObject& HelpBoardObject() override { return Object(); }
  int HelpColumns() const override { return board.Get() ? board.Get()->Columns() : 0; }
  int HelpCellCount() const override {
    const Board* b = board.Get();
    return b ? b->Rows() * b->Columns() : 0;
  }
  engine::Vec3 HelpCellPosition(int order) override {
    Board* b = board.Get();
    return b ? b->NodeLocalPosition(order) : engine::Vec3{};
  }
  engine::GameObject* HelpCell(int order) const override {
    const Node* n = NodeAt(order);
    return n ? &n->Object() : nullptr;
  }
  engine::GameObject* HelpPiece(int order) const override {
    const Node* n = NodeAt(order);
    Item* it = n ? n->GetItem() : nullptr;
    return it ? &it->Object() : nullptr;
  }
  void HelpMaskItems(bool masked) override {
    Board* b = board.Get();
    if (!b) return;
    if (masked)
      b->EnableMaskItems();
    else
      b->DisableMaskItems();
  }
  void HelpFinished() override {
    if (Board* b = board.Get()) b->Hint();
  }

 private:
  const Node* NodeAt(int order) const {
    const Board* b = board.Get();
    // The range check also guards the division below: with zero columns no order passes. With 9
    // columns, order 20 is row 2, column 2.
    if (!b || order < 0 || order >= b->Rows() * b->Columns()) return nullptr;
    return b->GetNode(order / b->Columns(), order % b->Columns());
  }
};

}  // namespace

bool Board::IsShowingTutorial() const {
  const NewHelpController* help = NewHelpController::instance;
  return help && help->bIsHelp;
}

HelpBoard* BoardHelpOf(engine::GameObject& object) {
  Board* board = object.GetComponent<Board>();
  if (!board) return nullptr;
  // An existing view is reused, so repeated calls do not pile up components.
  auto* view = object.GetComponent<BoardHelpView>();
  if (!view) {
    view = object.AddComponent<BoardHelpView>();
    view->board = engine::Ref<Board>(board);
  }
  return view;
}
