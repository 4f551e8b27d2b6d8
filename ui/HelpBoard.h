#pragma once
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

// What the tutorial needs of the board it guides the player on. The board implements it; the
// tutorial lives below the board's folder and knows the board only through this.
class HelpBoard {
 public:
  // The board's object: highlights and the hand are its children, placed in its own units.
  virtual engine::GameObject& HelpBoardObject() = 0;
  virtual int HelpColumns() const = 0;
  virtual int HelpCellCount() const = 0;
  // Where a cell (by order: row x columns + column) lies in the board's own units.
  virtual engine::Vec3 HelpCellPosition(int order) = 0;
  // The cell's object and the piece in it; null for an order off the board or an empty cell.
  virtual engine::GameObject* HelpCell(int order) const = 0;
  virtual engine::GameObject* HelpPiece(int order) const = 0;
  // Pieces drawn whole (over the darkened board) while a guide shows, or clipped to their cells.
  virtual void HelpMaskItems(bool masked) = 0;
  // The tutorial is over: the board checks for a possible move from now on.
  virtual void HelpFinished() = 0;

 protected:
  ~HelpBoard() = default;
};
