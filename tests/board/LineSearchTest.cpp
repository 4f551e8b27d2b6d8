#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "board/Board.h"
#include "board/Item.h"
#include "board/Node.h"
#include "tests/board/ScenarioFixture.h"

namespace {

// The board's search for lines reads the ends of each run along rows and columns; a walk from
// every cell over the live nodes (what a swap asks of its two cells) must find the same lists in
// the same order. Boards of three colours with pieces under way (destroying) and pieces that do not
// know their cell yet, so lines meet, cross and break at every kind of cell.
TEST(LineSearch, FindsWhatAWalkFromEveryCellFinds) {
  const auto session = scenario::RestingLevel0();
  ASSERT_TRUE(session);
  Board& board = session->GetBoard();
  std::mt19937 rng(7);
  int lists = 0;
  for (int round = 0; round < 40; ++round) {
    std::vector<Node*> unplaced;
    for (Node* n : board.nodes) {
      Item* it = n ? n->GetItem() : nullptr;
      if (!it) continue;
      it->color = 1 + static_cast<int>(rng() % 3);
      it->destroying = rng() % 10 == 0;
      if (rng() % 20 == 0) {
        it->node = nullptr;
        unplaced.push_back(n);
      }
    }
    for (auto direction : {FIND_DIRECTION::NONE, FIND_DIRECTION::ROW, FIND_DIRECTION::COLUMN})
      for (int minimum : {3, 4, 5}) {
        std::vector<MatchList> walked;
        for (const Node* n : board.nodes) {
          const Item* it = n ? n->GetItem() : nullptr;
          if (!it || !it->Matchable() || it->destroying) continue;
          auto list = n->FindMatches(direction, minimum);
          if (list && static_cast<int>(list->size()) >= minimum) walked.push_back(*list);
        }
        EXPECT_EQ(board.GetMatches(direction, minimum), walked)
            << "round " << round << ", direction " << static_cast<int>(direction) << ", at least " << minimum;
        lists += static_cast<int>(walked.size());
      }
    for (Node* n : unplaced) n->GetItem()->node = n;
    for (Node* n : board.nodes)
      if (Item* it = n ? n->GetItem() : nullptr) it->destroying = false;
  }
  EXPECT_GT(lists, 100) << "the boards drawn hold too few lines to tell anything";
}

}  // namespace
