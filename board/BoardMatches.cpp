#include "board/BoardMatches.h"

#include <algorithm>
#include <limits>

#include "board/Board.h"
#include "board/BoardGrid.h"
#include "board/Item.h"
#include "board/Node.h"

namespace {

// For every cell, how many cells of one colour able to join a line end there, counted from each of
// the four sides: the whole board's runs in one pass, where a scan from every cell would walk each
// run again from each of its cells.
class Runs {
 public:
  explicit Runs(const BoardGrid& grid) : rows_(grid.Rows()), columns_(grid.Columns()) {
    const std::size_t n = static_cast<std::size_t>(rows_ * columns_);
    colour_.resize(n);
    for (auto* side : {&fromLeft_, &fromRight_, &fromTop_, &fromBottom_}) side->assign(n, 0);
    for (int i = 0; i < rows_; ++i)
      for (int j = 0; j < columns_; ++j) {
        const GridCell& cell = grid.At(i, j);
        colour_[Index(i, j)] =
            cell.item && !cell.destroying && cell.placed && cell.matchable ? cell.color : kNone;
      }
    for (int i = 0; i < rows_; ++i)
      for (int j = 0; j < columns_; ++j) {
        Count(fromLeft_, i, j, i, j - 1);
        Count(fromTop_, i, j, i - 1, j);
      }
    for (int i = rows_ - 1; i >= 0; --i)
      for (int j = columns_ - 1; j >= 0; --j) {
        Count(fromRight_, i, j, i, j + 1);
        Count(fromBottom_, i, j, i + 1, j);
      }
  }

  // The cells from (i + di, j + dj) on in the direction (di, dj) that join a line of colour c.
  int operator()(int i, int j, int di, int dj, int c) const {
    const int r = i + di, k = j + dj;
    if (r < 0 || k < 0 || r >= rows_ || k >= columns_ || colour_[Index(r, k)] != c) return 0;
    const auto& side = dj < 0 ? fromLeft_ : dj > 0 ? fromRight_ : di < 0 ? fromTop_ : fromBottom_;
    return side[Index(r, k)];
  }

 private:
  static constexpr int kNone = std::numeric_limits<int>::min();
  std::size_t Index(int i, int j) const { return static_cast<std::size_t>(i * columns_ + j); }
  // The run ending at (i, j) that continues the one ending at its neighbour (pi, pj).
  void Count(std::vector<int>& side, int i, int j, int pi, int pj) {
    const int c = colour_[Index(i, j)];
    if (c == kNone) return;
    const bool continues = pi >= 0 && pj >= 0 && pi < rows_ && pj < columns_ && colour_[Index(pi, pj)] == c;
    side[Index(i, j)] = continues ? side[Index(pi, pj)] + 1 : 1;
  }
  int rows_, columns_;
  std::vector<int> colour_, fromLeft_, fromRight_, fromTop_, fromBottom_;
};

}  // namespace

std::vector<MatchList> BoardMatches::GetMatches(FIND_DIRECTION direction, int matches) const {
  std::vector<MatchList> out;
  const BoardGrid grid(board_, /*moves=*/false);
  const Runs runs(grid);
  auto at = [&grid](int i, int j) -> const GridCell& { return grid.At(i, j); };
  for (const Node* n : board_.nodes) {
    if (!n) continue;
    // What the scan would find first: no piece that can start a line here.
    const GridCell& start = grid.At(n->i, n->j);
    if (!start.item || !start.matchable || start.destroying) continue;
    auto list = LineThrough(at, runs, n->i, n->j, direction, matches);
    if (list && static_cast<int>(list->size()) >= matches) out.push_back(std::move(*list));
  }
  return out;
}

namespace {
bool Holds(const MatchList& list, const Node* n) {
  const Item* it = n ? n->GetItem() : nullptr;
  return it && std::find(list.begin(), list.end(), it) != list.end();
}
}  // namespace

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
  for (const Item* it : combine)
    if (it->next != ITEM_TYPE::NONE) return;
  Item* q = nullptr;
  for (Item* it : combine) {
    const int order = it->node->OrderOnBoard();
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
      if (combine.size() > 2) combine[2]->SetNext(ITEM_TYPE::COOKIE_RAINBOW);
      return;
    }
    if (it->node == q->node->BottomNeighbor()) {
      q->SetNext(ITEM_TYPE::COOKIE_RAINBOW);
      return;
    }
  }
}
