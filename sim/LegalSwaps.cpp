#include "sim/LegalSwaps.h"

#include <tuple>

#include "board/Board.h"
#include "board/BoardGrid.h"
#include "board/Item.h"
#include "board/Node.h"
#include "board/level/ItemTypes.h"

namespace {

// The colours of the board with, for every cell, the run of its colour that ends there counted
// from each side: whether a swap makes a line is then the runs beside the two cells, read without
// a walk (the bot and the benchmarks ask after every move).
struct Grid {
  int rows = 0, cols = 0;
  std::vector<int> colour;  // colour a cell matches with, 0 for none
  std::vector<int> fromLeft, fromRight, fromTop, fromBottom;
  std::size_t Index(int i, int j) const { return static_cast<std::size_t>(i * cols + j); }
  int& At(int i, int j) { return colour[Index(i, j)]; }
  void CountRuns() {
    for (auto* side : {&fromLeft, &fromRight, &fromTop, &fromBottom}) side->assign(colour.size(), 0);
    auto count = [this](std::vector<int>& side, int i, int j, int pi, int pj) {
      const int c = colour[Index(i, j)];
      const bool continues = pi >= 0 && pj >= 0 && pi < rows && pj < cols && colour[Index(pi, pj)] == c;
      side[Index(i, j)] = continues ? side[Index(pi, pj)] + 1 : 1;
    };
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < cols; ++j) {
        count(fromLeft, i, j, i, j - 1);
        count(fromTop, i, j, i - 1, j);
      }
    for (int i = rows - 1; i >= 0; --i)
      for (int j = cols - 1; j >= 0; --j) {
        count(fromRight, i, j, i, j + 1);
        count(fromBottom, i, j, i + 1, j);
      }
  }
  // The cells of colour c from (i, j) on, away from the cell beside it.
  int Run(const std::vector<int>& side, int i, int j, int c) const {
    return i >= 0 && j >= 0 && i < rows && j < cols && colour[Index(i, j)] == c ? side[Index(i, j)] : 0;
  }
  // Whether (i, j) holding colour c makes a line once swapped with its neighbour (pi, pj), which
  // then holds another colour: the runs on the three other sides, as the board was.
  bool LineAfterSwap(int i, int j, int c, int pi, int pj) const {
    if (c == 0) return false;
    const int left = pi == i && pj == j - 1 ? 0 : Run(fromLeft, i, j - 1, c);
    const int right = pi == i && pj == j + 1 ? 0 : Run(fromRight, i, j + 1, c);
    const int up = pj == j && pi == i - 1 ? 0 : Run(fromTop, i - 1, j, c);
    const int down = pj == j && pi == i + 1 ? 0 : Run(fromBottom, i + 1, j, c);
    return 1 + left + right >= 3 || 1 + up + down >= 3;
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
  g.CountRuns();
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
        const int ca = g.At(i, j), cb = g.At(i2, j2);
        if (ca == cb) continue;
        if (g.LineAfterSwap(i, j, cb, i2, j2) || g.LineAfterSwap(i2, j2, ca, i, j))
          out.push_back({ScenarioAction::Kind::Swap, i, j, dir, 0});
      }
  return out;
}
