#pragma once
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

class Board;
class Node;

// The resolution of a move: the lines destroyed with their breakers made, the pieces dropped into
// the gaps and new ones brought in from the top, again while lines form, and then the end of the
// move (gingerbread, the no-move check, the level's end). Its sequences run on the board's object,
// which owns this part for exactly the board's life.
class BoardResolution {
 public:
  explicit BoardResolution(Board& board) : board_(board) {}
  BoardResolution(const BoardResolution&) = delete;
  BoardResolution& operator=(const BoardResolution&) = delete;

  // Starts a cascade; the last one running owns the end of the move.
  void FindMatches();
  engine::Sequence DestroyMatches();
  // One drop: pieces fall to their targets, new ones come in, and all of them start falling.
  void Drop();

 private:
  void SetDropTargets();
  void GenerateNewItems(bool IsDrop, engine::Vec3 pos);
  void Move();
  void DropItems();
  void MoveItem(Node* from, Node* to);

  Board& board_;
};
