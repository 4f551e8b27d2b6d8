#include "sim/LegalSwaps.h"

#include <tuple>

#include "board/Board.h"
#include "board/BoardGrid.h"
#include "board/Item.h"
#include "board/Node.h"
#include "board/level/ItemTypes.h"

namespace {

struct Grid {
  int rows = 0, cols = 0;
  std::vector<int> colour;  // colour a cell matches with, 0 for none
  int& At(int i, int j) { return colour[static_cast<std::size_t>(i * cols + j)]; }
  bool Same(int i, int j, int c) { return i >= 0 && j >= 0 && i < rows && j < cols && At(i, j) == c; }
  bool LineAt(int i, int j) {
    const int c = At(i, j);
    if (c == 0) return false;
    int h = 1, v = 1;
    for (int k = j - 1; Same(i, k, c); --k) ++h;
    for (int k = j + 1; Same(i, k, c); ++k) ++h;
    for (int r = i - 1; Same(r, j, c); --r) ++v;
    for (int r = i + 1; Same(r, j, c); ++r) ++v;
    return h >= 3 || v >= 3;
  }
};

}  // namespace

const Item* PieceAt(const Board& b, int i, int j) {
  const Node* n = b.GetNode(i, j);
  return n ? n->GetItem() : nullptr;
}

std::vector<ScenarioAction> LegalSwaps(const Board& board, bool specialPairs) {
  const BoardGrid cells(board);
  Grid g{board.Rows(), board.Columns(), {}};
  g.colour.resize(static_cast<std::size_t>(g.rows * g.cols));
  for (int i = 0; i < g.rows; ++i)
    for (int j = 0; j < g.cols; ++j) {
      const GridCell& it = cells.At(i, j);
      // Fixed pieces (a caged cookie) still take part in lines; they only cannot be moved.
      g.At(i, j) = it.item && !it.destroying && it.matchable ? it.color : 0;
    }
  std::vector<ScenarioAction> out;
  for (int i = 0; i < g.rows; ++i)
    for (int j = 0; j < g.cols; ++j)
      for (auto [di, dj, dir, back] : {std::tuple{0, 1, SWAP_DIRECTION::RIGHT, SWAP_DIRECTION::LEFT},
                                       std::tuple{1, 0, SWAP_DIRECTION::BOTTOM, SWAP_DIRECTION::TOP}}) {
        const int i2 = i + di, j2 = j + dj;
        if (i2 >= g.rows || j2 >= g.cols) continue;
        const GridCell& a = cells.At(i, j);
        const GridCell& b = cells.At(i2, j2);
        if (!a.item || !b.item || !a.movable || !b.movable) continue;
        if (specialPairs && IsSpecialSwap(a.type, b.type)) {
          out.push_back({ScenarioAction::Kind::Swap, i, j, dir, 0});
          out.push_back({ScenarioAction::Kind::Swap, i2, j2, back, 0});
          continue;
        }
        int& ca = g.At(i, j);
        int& cb = g.At(i2, j2);
        if (ca == cb) continue;
        std::swap(ca, cb);
        const bool line = g.LineAt(i, j) || g.LineAt(i2, j2);
        std::swap(ca, cb);
        if (line) out.push_back({ScenarioAction::Kind::Swap, i, j, dir, 0});
      }
  return out;
}
