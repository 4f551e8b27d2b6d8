/*
 * Finds the lines of one colour on the board and picks the piece of a line that turns into a
 * breaker or a rainbow. The search returns one list for each piece that stands in a line, with
 * that piece first, so a plain line of three comes back as three lists. The combine methods take
 * such lists and record their choice with SetNext, which the match loop has them do before it
 * destroys the list's pieces. The two swap marks are kept between calls, until a line of four uses
 * them or they are set again.
 */
#include "board/BoardMatches.h"

#include <algorithm>
#include <limits>

#include "board/Board.h"
#include "board/Item.h"
#include "board/Node.h"

namespace {
// Marks a cell that cannot join a line; this relies on no piece having the lowest int as its
// colour.
constexpr int kNoColour = std::numeric_limits<int>::min();
}  // namespace

// The lines come from the runs of one colour along each row and column: every cell of a run knows
// where its run begins and ends, so a cell's line is its neighbours' runs, read without a walk,
// and the many cells in no line cost a comparison each. The cells are read straight from the
// nodes into scratch kept between calls: the board asks after every pass of a cascade.
std::vector<MatchList> BoardMatches::GetMatches(FIND_DIRECTION direction, int matches) const {
  const int rows = board_.Rows(), columns = board_.Columns();
  const std::size_t n = static_cast<std::size_t>(rows * columns);
  // The cells of the last call are still in here, so the loops below must set every field again; a
  // skipped one would leave a pointer to an old piece.
  cells_.resize(n);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) {
      Cell& cell = cells_[static_cast<std::size_t>(i * columns + j)];
      const Node* node = board_.GetNode(i, j);
      Item* it = node ? node->GetItem() : nullptr;
      cell.item = it;
      cell.start = it && it->Matchable() && !it->destroying;
      cell.startColour = cell.start ? it->color : kNoColour;
      // A piece joins a neighbour's line only once it knows its cell; it may start one before.
      cell.colour = cell.start && it->node ? it->color : kNoColour;
    }
  auto at = [this, columns](int i, int j) -> Cell& {
    return cells_[static_cast<std::size_t>(i * columns + j)];
  };
  // s restarts at each change of colour: colours 1 1 2 2 2 give rowStart 0 0 2 2 2, and the
  // mirrored walk below gives rowEnd 1 1 4 4 4.
  for (int i = 0; i < rows; ++i)
    for (int j = 0, s = 0; j < columns; ++j) {
      if (j == 0 || at(i, j).colour != at(i, j - 1).colour) s = j;
      at(i, j).rowStart = s;
    }
  for (int i = 0; i < rows; ++i)
    for (int j = columns - 1, e = j; j >= 0; --j) {
      if (j == columns - 1 || at(i, j).colour != at(i, j + 1).colour) e = j;
      at(i, j).rowEnd = e;
    }
  for (int j = 0; j < columns; ++j) {
    for (int i = 0, s = 0; i < rows; ++i) {
      if (i == 0 || at(i, j).colour != at(i - 1, j).colour) s = i;
      at(i, j).columnStart = s;
    }
    for (int i = rows - 1, e = i; i >= 0; --i) {
      if (i == rows - 1 || at(i, j).colour != at(i + 1, j).colour) e = i;
      at(i, j).columnEnd = e;
    }
  }
  std::vector<MatchList> out;
  // The starting piece comes first, then those before it from near to far, then those after it.
  // SetRainbowCombine depends on this order when it takes entry 2.
  auto line = [&](int i, int j, int di, int dj, int before, int after) {
    MatchList list;
    list.reserve(static_cast<std::size_t>(1 + before + after));
    list.push_back(at(i, j).item);
    for (int k = 1; k <= before; ++k) list.push_back(at(i - di * k, j - dj * k).item);
    for (int k = 1; k <= after; ++k) list.push_back(at(i + di * k, j + dj * k).item);
    out.push_back(std::move(list));
  };
  for (const Node* node : board_.nodes) {
    if (!node) continue;
    const int i = node->i, j = node->j;
    const Cell& start = at(i, j);
    if (!start.start) continue;
    const int c = start.startColour;
    // The cells of colour c that join from each side: the neighbour's run, up to its far end.
    if (direction != FIND_DIRECTION::COLUMN) {
      // The neighbour's run is read, not the cell's own, because a piece that may start a line can
      // still sit in a cell that counts as colourless. With a run over columns 2 to 5 and j = 3,
      // left is 3 - 2 = 1 and right is 5 - 3 = 2, a line of 4.
      const int left = j > 0 && at(i, j - 1).colour == c ? j - at(i, j - 1).rowStart : 0;
      const int right = j + 1 < columns && at(i, j + 1).colour == c ? at(i, j + 1).rowEnd - j : 0;
      if (1 + left + right >= matches) {
        line(i, j, 0, 1, left, right);
        // A row line wins and the piece yields no second list, so an L made of two threes gives
        // five lists, one per piece.
        continue;
      }
    }
    if (direction != FIND_DIRECTION::ROW) {
      const int up = i > 0 && at(i - 1, j).colour == c ? i - at(i - 1, j).columnStart : 0;
      const int down = i + 1 < rows && at(i + 1, j).colour == c ? at(i + 1, j).columnEnd - i : 0;
      if (1 + up + down >= matches) line(i, j, 1, 0, up, down);
    }
  }
  return out;
}

namespace {
bool Holds(const MatchList& list, const Node* n) {
  const Item* it = n ? n->GetItem() : nullptr;
  return it && std::find(list.begin(), list.end(), it) != list.end();
}
}  // namespace

// Expects row lines; a piece of theirs that also stands in a column line is a crossing. One whose
// next is already set is skipped, since the same piece turns up in several lists. An X breaker
// ends the search, while a bomb breaker lets it go on to further crossings.
void BoardMatches::SetBombBreakerOrXBreakerCombine(const std::vector<MatchList>& lists) {
  for (const MatchList& row : lists) {
    for (Item* p : row) {
      if (!p || !p->node) continue;
      const auto column = p->node->FindMatches(FIND_DIRECTION::COLUMN, 3);
      if (!column || column->size() < 3 || p->next != ITEM_TYPE::NONE) continue;
      const MatchList& c = *column;
      Node* t = p->node->TopNeighbor();
      Node* b = p->node->BottomNeighbor();
      if (t && b) {
        const bool inside = Holds(c, t) && Holds(c, b);
        Node* t2 = t->TopNeighbor();
        Node* b2 = b->BottomNeighbor();
        const bool insideRow = Holds(row, p->node->LeftNeighbor()) && Holds(row, p->node->RightNeighbor());
        // The crossing is the bottom end of the column and lies inside the row. With a column from
        // (2,4) to (4,4) and a node below it, a row from (4,3) to (4,5) gives the X breaker, while
        // a row from (4,4) to (4,6) is an L and gives the bomb breaker.
        const bool lowerEnd = t2 && Holds(c, t) && Holds(c, t2) && insideRow;
        const bool upperEnd = b2 && Holds(c, b) && Holds(c, b2) && insideRow;
        if (inside || lowerEnd || upperEnd) {
          p->SetNext(GetXBreaker(p->type));
          return;
        }
      }
      p->SetNext(GetBombBreaker(p->type));
    }
  }
}

void BoardMatches::SetColRowBreakerCombine(const MatchList& combine) {
  if (combine.empty()) return;
  // The same four pieces arrive once per piece, so the first choice has to stand or the line would
  // get several breakers.
  for (const Item* it : combine)
    if (it->next != ITEM_TYPE::NONE) return;
  Item* q = nullptr;
  for (Item* it : combine) {
    const int order = it->node->OrderOnBoard();
    // The mark is cleared as it is used, so a later line through the same cell does not take it
    // again.
    if (m_iMark1PosColRowBreak != -1 && m_iMark1PosColRowBreak == order) {
      m_iMark1PosColRowBreak = -1;
      q = it;
      break;
    }
    if (m_iMark2PosColRowBreak != -1 && m_iMark2PosColRowBreak == order) {
      m_iMark2PosColRowBreak = -1;
      q = it;
      break;
    }
  }
  if (!q)
    q = *std::min_element(combine.begin(), combine.end(), [](const Item* a, const Item* b) {
      return a->node->OrderOnBoard() < b->node->OrderOnBoard();
    });
  // A line along a row makes a column breaker and a line along a column makes a row breaker; q's
  // neighbours tell which it is.
  if (Holds(combine, q->node->LeftNeighbor()) || Holds(combine, q->node->RightNeighbor()))
    q->SetNext(GetColumnBreaker(q->type));
  else if (Holds(combine, q->node->TopNeighbor()) || Holds(combine, q->node->BottomNeighbor()))
    q->SetNext(GetRowBreaker(q->type));
}

void BoardMatches::SetRainbowCombine(const MatchList& combine) {
  if (combine.empty()) return;
  for (const Item* it : combine)
    if (it->next != ITEM_TYPE::NONE) return;
  Item* q = *std::min_element(combine.begin(), combine.end(), [](const Item* a, const Item* b) {
    return a->node->OrderOnBoard() < b->node->OrderOnBoard();
  });
  for (Item* it : combine) {
    if (it->node == q->node->RightNeighbor()) {
      // For a row over columns 0 to 4, the list that starts at column 0 has the middle piece as
      // entry 2. The list that starts at column 3 runs 3 2 1 0 4 and would give column 1, so the
      // order in which lists arrive matters.
      if (combine.size() > 2) combine[2]->SetNext(ITEM_TYPE::COOKIE_RAINBOW);
      return;
    }
    if (it->node == q->node->BottomNeighbor()) {
      q->SetNext(ITEM_TYPE::COOKIE_RAINBOW);
      return;
    }
  }
}
