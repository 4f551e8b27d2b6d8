/*
 * Copies each node's piece into a flat, row-by-row array, so later reads need no node.
 */
#include "board/BoardGrid.h"

#include "board/Board.h"
#include "board/Item.h"
#include "board/Node.h"

const GridCell BoardGrid::kNone{};

// Without a piece the defaults stand; with `moves` false, movable stays false unasked.
GridCell GridCell::Of(const Node* node, bool moves) {
  GridCell cell;
  Item* it = node ? node->GetItem() : nullptr;
  if (!it) return cell;
  cell.item = it;
  cell.type = it->type;
  cell.color = it->color;
  cell.matchable = it->Matchable();
  cell.movable = moves && it->Movable();
  cell.destroying = it->destroying;
  cell.placed = it->node != nullptr;
  return cell;
}

BoardGrid::BoardGrid(const Board& board) : rows_(board.Rows()), columns_(board.Columns()) {
  // Cell (i, j) lies at i * columns + j, the index At() uses.
  cells_.resize(static_cast<std::size_t>(rows_ * columns_));
  for (int i = 0; i < rows_; ++i)
    for (int j = 0; j < columns_; ++j)
      cells_[static_cast<std::size_t>(i * columns_ + j)] = GridCell::Of(board.GetNode(i, j));
}
