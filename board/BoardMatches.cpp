#include "board/BoardMatches.h"

#include <algorithm>

#include "board/Board.h"
#include "board/BoardGrid.h"
#include "board/Item.h"
#include "board/Node.h"

std::vector<MatchList> BoardMatches::GetMatches(FIND_DIRECTION direction, int matches) const {
  std::vector<MatchList> out;
  const BoardGrid grid(board_);
  auto at = [&grid](int i, int j) -> const GridCell& { return grid.At(i, j); };
  for (const Node* n : board_.nodes) {
    if (!n) continue;
    auto list = LineThrough(at, n->i, n->j, direction, matches);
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
