#pragma once
#include <optional>
#include <vector>

#include "board/level/BoardTypes.h"
#include "board/level/ItemTypes.h"

class Board;
class Item;
class Node;

// What the searches for lines and possible moves need of one cell's piece.
struct GridCell {
  Item* item = nullptr;  // null: no cell, or no piece in it
  ITEM_TYPE type = ITEM_TYPE::NONE;
  int color = 0;
  bool matchable = false;
  bool movable = false;
  bool destroying = false;
  bool placed = false;  // the piece knows its cell (it always does once on the board)

  // `moves`: read whether the piece can move too (the line search does not ask).
  static GridCell Of(const Node* node, bool moves = true);
  // Takes part in a line of colour `c` through a neighbouring cell.
  bool Joins(int c) const { return item && !destroying && color == c && placed && matchable; }
};

// The board's pieces read once, at one moment, into plain cells: the no-move check, the hint, the
// legal swaps and the bot's look at the board walk these cells instead of resolving a node's
// and a piece's handles at every look. Valid until the board changes; nothing here changes it.
class BoardGrid {
 public:
  explicit BoardGrid(const Board& board);

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  // The cell at (i, j); an empty cell outside the board.
  const GridCell& At(int i, int j) const {
    if (i < 0 || j < 0 || i >= rows_ || j >= columns_) return kNone;
    return cells_[static_cast<std::size_t>(i * columns_ + j)];
  }

 private:
  static const GridCell kNone;
  int rows_ = 0, columns_ = 0;
  std::vector<GridCell> cells_;
};

// The line of matching pieces through (i, j), in scan order: nullopt when the cell has no matchable
// piece, empty when no line is long enough. `at(i, j)` reads a cell (a GridCell), `run(i, j, di, dj,
// c)` counts the cells from (i + di, j + dj) on, one step of (di, dj) at a time, that join a line
// of colour c. The one scan of Node::FindMatches (live cells) and of BoardMatches::GetMatches.
template <class At, class Run>
std::optional<std::vector<Item*>> LineThrough(const At& at, const Run& run, int i, int j,
                                              FIND_DIRECTION direction, int matches) {
  const GridCell start = at(i, j);
  if (!start.item || !start.matchable) return std::nullopt;
  // Measure the runs first: most cells lie in no line, and they need no list at all.
  std::vector<Item*> counted;
  if (start.destroying) return counted;
  const int c = start.color;
  auto collect = [&](int di, int dj, int count) {
    for (int k = 1; k <= count; ++k) counted.push_back(at(i + di * k, j + dj * k).item);
  };
  if (direction != FIND_DIRECTION::COLUMN) {
    const int left = run(i, j, 0, -1, c), right = run(i, j, 0, 1, c);
    if (1 + left + right >= matches) {
      counted.push_back(start.item);
      collect(0, -1, left);
      collect(0, 1, right);
      // The column scan starts at a piece already counted and adds nothing.
      return counted;
    }
  }
  if (direction != FIND_DIRECTION::ROW) {
    const int up = run(i, j, -1, 0, c), down = run(i, j, 1, 0, c);
    if (1 + up + down >= matches) {
      counted.push_back(start.item);
      collect(-1, 0, up);
      collect(1, 0, down);
    }
  }
  return counted;
}

// Counts cell by cell, for a single scan.
template <class At>
auto WalkRun(const At& at) {
  return [&at](int i, int j, int di, int dj, int c) {
    int k = 0;
    while (at(i + di * (k + 1), j + dj * (k + 1)).Joins(c)) ++k;
    return k;
  };
}
