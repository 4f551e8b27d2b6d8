#pragma once
#include <vector>

#include "engine/core/Handle.h"

class Board;
class Item;
class Node;

// The areas breakers and boosters act on, and their destruction. A cell outside the board or
// without a node is left out; a node without a piece gives an empty (null) entry, which the
// destroyers skip.
class BoardAreas {
 public:
  explicit BoardAreas(Board& board) : board_(board) {}
  BoardAreas(const BoardAreas&) = delete;
  BoardAreas& operator=(const BoardAreas&) = delete;

  // The three by three cells around the node.
  std::vector<Item*> ItemAround(const Node* node) const;
  // The two diagonals through the node.
  std::vector<Item*> XCrossItems(const Node* node) const;
  std::vector<Item*> ColumnItems(int column) const;
  std::vector<Item*> RowItems(int row) const;
  // Destroys the pieces of an area; a rainbow among them takes a colour along.
  void DestroyArea(const std::vector<engine::Ref<Item>>& items);

 private:
  Board& board_;
};
