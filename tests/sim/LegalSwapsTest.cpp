#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/Item.h"
#include "board/Node.h"
#include "sim/LegalSwaps.h"
#include "tests/board/ScenarioFixture.h"

namespace {

// Swaps that make a line, found the long way: exchange the two colours on a copy of the board and
// walk from both cells along the row and the column.
std::vector<std::pair<std::pair<int, int>, SWAP_DIRECTION>> SwapAndWalk(const Board& b) {
  const int rows = b.Rows(), cols = b.Columns();
  std::vector<int> colour(static_cast<std::size_t>(rows * cols), 0);
  std::vector<bool> movable(colour.size(), false);
  auto at = [cols](int i, int j) { return static_cast<std::size_t>(i * cols + j); };
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j)
      if (const Item* it = PieceAt(b, i, j)) {
        colour[at(i, j)] = !it->destroying && it->Matchable() ? it->color : 0;
        movable[at(i, j)] = it->Movable();
      }
  auto same = [&](int i, int j, int c) {
    return i >= 0 && j >= 0 && i < rows && j < cols && colour[at(i, j)] == c;
  };
  auto line = [&](int i, int j) {
    const int c = colour[at(i, j)];
    if (c == 0) return false;
    int h = 1, v = 1;
    for (int k = j - 1; same(i, k, c); --k) ++h;
    for (int k = j + 1; same(i, k, c); ++k) ++h;
    for (int r = i - 1; same(r, j, c); --r) ++v;
    for (int r = i + 1; same(r, j, c); ++r) ++v;
    return h >= 3 || v >= 3;
  };
  std::vector<std::pair<std::pair<int, int>, SWAP_DIRECTION>> out;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j)
      for (auto [di, dj, dir] :
           {std::tuple{0, 1, SWAP_DIRECTION::RIGHT}, std::tuple{1, 0, SWAP_DIRECTION::BOTTOM}}) {
        const int i2 = i + di, j2 = j + dj;
        if (i2 >= rows || j2 >= cols || !PieceAt(b, i, j) || !PieceAt(b, i2, j2)) continue;
        if (!movable[at(i, j)] || !movable[at(i2, j2)] || colour[at(i, j)] == colour[at(i2, j2)]) continue;
        std::swap(colour[at(i, j)], colour[at(i2, j2)]);
        if (line(i, j) || line(i2, j2)) out.push_back({{i, j}, dir});
        std::swap(colour[at(i, j)], colour[at(i2, j2)]);
      }
  return out;
}

// Boards of three colours, some pieces under way: the runs read beside the two cells must give
// the swaps, in the same order, that exchanging and walking gives.
TEST(LegalSwaps, AgreeWithSwappingAndWalking) {
  const auto session = scenario::RestingLevel0();
  ASSERT_TRUE(session);
  Board& board = session->GetBoard();
  std::mt19937 rng(11);
  std::size_t swaps = 0;
  for (int round = 0; round < 40; ++round) {
    for (Node* n : board.nodes)
      if (Item* it = n ? n->GetItem() : nullptr) {
        it->color = 1 + static_cast<int>(rng() % 3);
        it->destroying = rng() % 12 == 0;
      }
    std::vector<std::pair<std::pair<int, int>, SWAP_DIRECTION>> found;
    for (const ScenarioAction& a : LegalSwaps(board, false)) found.push_back({{a.i, a.j}, a.direction});
    const auto walked = SwapAndWalk(board);
    EXPECT_EQ(found, walked) << "round " << round;
    swaps += walked.size();
  }
  for (Node* n : board.nodes)
    if (Item* it = n ? n->GetItem() : nullptr) it->destroying = false;
  EXPECT_GT(swaps, 200u) << "the boards drawn offer too few swaps to tell anything";
}

}  // namespace
