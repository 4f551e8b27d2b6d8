#pragma once
#include <vector>

#include "board/level/BoardTypes.h"

class Board;
class Item;

using MatchList = std::vector<Item*>;

// The lines on the board and the rules that decide which piece of a line turns into a breaker,
// with the cells a swap marked for the column or row breaker of its four-in-a-line.
class BoardMatches {
 public:
  explicit BoardMatches(Board& board) : board_(board) {}
  BoardMatches(const BoardMatches&) = delete;
  BoardMatches& operator=(const BoardMatches&) = delete;

  // Every line of at least `matches` pieces in the direction (both when NONE), by board order.
  std::vector<MatchList> GetMatches(FIND_DIRECTION direction, int matches) const;
  void SetBombBreakerOrXBreakerCombine(const std::vector<MatchList>& lists);
  void SetColRowBreakerCombine(const MatchList& combine);
  void SetRainbowCombine(const MatchList& combine);

  // The cell (board order) of the touched or of the swapped piece, where the swap's four-in-a-line
  // puts its breaker; a mark is used up by the line that takes it.
  void MarkFirstColRowBreak(int order) { m_iMark1PosColRowBreak = order; }
  void MarkSecondColRowBreak(int order) { m_iMark2PosColRowBreak = order; }
  bool HasColRowBreakMark() const { return m_iMark1PosColRowBreak != -1 || m_iMark2PosColRowBreak != -1; }

 private:
  Board& board_;
  // Scratch of GetMatches: each cell's piece, whether a line may start there and its colour, the
  // colour it joins a neighbour's line with (none when it cannot), and the ends of its row's and
  // column's runs of that colour.
  struct Cell {
    Item* item = nullptr;
    bool start = false;
    int startColour = 0, colour = 0;
    int rowStart = 0, rowEnd = 0, columnStart = 0, columnEnd = 0;
  };
  mutable std::vector<Cell> cells_;
  int m_iMark1PosColRowBreak = -1, m_iMark2PosColRowBreak = -1;
};
