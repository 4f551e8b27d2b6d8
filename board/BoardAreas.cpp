/*
 * Gathers the pieces in the cells a breaker reaches and destroys such a set. The pickers go
 * through GetNode, which returns null off the grid, so areas are clipped at the edges. They return
 * plain pointers, while DestroyArea needs Refs.
 */
#include "board/BoardAreas.h"

#include <cstdlib>

#include "board/Board.h"
#include "board/Item.h"
#include "board/LevelLoader.h"
#include "board/Node.h"

// Includes the centre: nine entries inside the board, four in a corner. Empty cells add null, so
// callers must test each entry.
std::vector<Item*> BoardAreas::ItemAround(const Node* node) const {
  std::vector<Item*> out;
  for (int r = node->i - 1; r <= node->i + 1; ++r)
    for (int c = node->j - 1; c <= node->j + 1; ++c)
      if (const Node* n = board_.GetNode(r, c)) out.push_back(n->GetItem());
  return out;
}

std::vector<Item*> BoardAreas::XCrossItems(const Node* node) const {
  std::vector<Item*> out;
  for (int r = 0; r < board_.Rows(); ++r) {
    if (r == node->i) {
      if (Item* it = node->GetItem()) out.push_back(it);
      continue;
    }
    // A diagonal moves one column per row: for node (2, 3), row 0 gives d = 2 and columns 1 and 5.
    // The node's own row is handled above because d = 0 would add its piece twice.
    const int d = std::abs(node->i - r);
    for (int c : {node->j - d, node->j + d})
      if (const Node* n = board_.GetNode(r, c))
        if (Item* it = n->GetItem()) out.push_back(it);
  }
  return out;
}

std::vector<Item*> BoardAreas::ColumnItems(int column) const {
  std::vector<Item*> out;
  for (int r = 0; r < board_.Rows(); ++r)
    if (const Node* n = board_.GetNode(r, column)) out.push_back(n->GetItem());
  return out;
}

std::vector<Item*> BoardAreas::RowItems(int row) const {
  std::vector<Item*> out;
  for (int c = 0; c < board_.Columns(); ++c)
    if (const Node* n = board_.GetNode(row, c)) out.push_back(n->GetItem());
  return out;
}

void BoardAreas::DestroyArea(const std::vector<engine::Ref<Item>>& items) {
  // Handles: destroying one piece can set off effects that remove another from the list.
  for (const auto& ref : items) {
    Item* it = ref.Get();
    if (!it) continue;
    // A rainbow has no colour of its own, so a random one from the level is cleared before the
    // rainbow itself goes.
    if (const LevelLoader* level = engine::Find<LevelLoader>();
        level && it->type == ITEM_TYPE::COOKIE_RAINBOW)
      it->DestroyItemsSameColor(level->RandomColor());
    it->Destroy(false);
  }
}
