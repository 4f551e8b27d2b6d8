#include <cstdlib>

#include "board/Board.h"
#include "board/Item.h"
#include "board/Node.h"

// Breaker areas. A cell outside the board or without a node is left out; a node without a piece
// gives an empty (null) entry, which the destroyers skip.

std::vector<Item*> Board::ItemAround(const Node* node) const {
  std::vector<Item*> out;
  for (int r = node->i - 1; r <= node->i + 1; ++r)
    for (int c = node->j - 1; c <= node->j + 1; ++c)
      if (const Node* n = GetNode(r, c)) out.push_back(n->GetItem());
  return out;
}

std::vector<Item*> Board::XCrossItems(const Node* node) const {
  std::vector<Item*> out;
  for (int r = 0; r < rows_; ++r) {
    if (r == node->i) {
      if (Item* it = node->GetItem()) out.push_back(it);
      continue;
    }
    const int d = std::abs(node->i - r);
    for (int c : {node->j - d, node->j + d})
      if (const Node* n = GetNode(r, c))
        if (Item* it = n->GetItem()) out.push_back(it);
  }
  return out;
}

std::vector<Item*> Board::ColumnItems(int column) const {
  std::vector<Item*> out;
  for (int r = 0; r < rows_; ++r)
    if (const Node* n = GetNode(r, column)) out.push_back(n->GetItem());
  return out;
}

std::vector<Item*> Board::RowItems(int row) const {
  std::vector<Item*> out;
  for (int c = 0; c < columns_; ++c)
    if (const Node* n = GetNode(row, c)) out.push_back(n->GetItem());
  return out;
}
