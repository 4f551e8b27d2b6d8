#pragma once
#include <vector>

class Board;
class Item;
class Node;

// Gingerbread on a level whose targets ask for it: made in the bottom row at the end of a move and
// climbing one cell per move, with the bookkeeping that allows one climb and one chance of a new
// one per move and refuses the chance at most twice in a row.
class BoardGingerbread {
 public:
  explicit BoardGingerbread(Board& board) : board_(board) {}
  BoardGingerbread(const BoardGingerbread&) = delete;
  BoardGingerbread& operator=(const BoardGingerbread&) = delete;

  // A player's move begins: the climb and the chance of a new one are open again.
  void NewMove() { movingGingerbread = generatingGingerbread = skipGenerateGingerbread = false; }
  // Every gingerbread climbs a cell (or escapes at the top); true when there was any.
  bool MoveGingerbread();
  // Perhaps turns a bottom-row piece into a gingerbread; true when one was made.
  bool GenerateGingerbread();
  std::vector<Item*> GingerbreadOnBoard() const;
  // The piece that would come down into the node, or the piece a climb from it swaps with.
  Item* GetUpperItem(const Node* node) const;
  // Chances refused in a row since the last gingerbread was made.
  int SkippedChances() const { return skipGingerbreadCount; }

 private:
  bool IsGingerbreadTarget() const;

  Board& board_;
  bool movingGingerbread = false, generatingGingerbread = false, skipGenerateGingerbread = false;
  int skipGingerbreadCount = 0;
};
