/*
 * Applies the level's obstacle and collectible rules to the pieces on the board. It keeps no
 * counts of its own: the answers come from the board's pieces, the targets still left and the
 * settings in LevelLoader. The refill repeats the generate checks cell by cell, while the match
 * loop asks for a collectible only when the board rests without lines. Without a LevelLoader
 * nothing is fed in or collected.
 */
#include "board/BoardObstacles.h"

#include <algorithm>

#include "board/Board.h"
#include "board/Item.h"
#include "board/ItemResources.h"
#include "board/LevelLoader.h"
#include "board/Node.h"
#include "board/level/ItemTypes.h"

// How marshmallow, chocolate and rock candy take damage beside a destruction, and how collectibles
// and marshmallows are fed in and collectibles leave at their exits. Waffles and cages wear down in
// their node (Node.cpp); gingerbread is BoardGingerbread.cpp.

namespace {
bool HasTarget(TARGET_TYPE kind) {
  const LevelLoader* loader = engine::Find<LevelLoader>();
  if (!loader) return false;
  const LevelLoader& l = *loader;
  for (TARGET_TYPE t : {l.target1Type, l.target2Type, l.target3Type, l.target4Type})
    if (t == kind) return true;
  return false;
}

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}
}  // namespace

void BoardObstacles::DestroyNeighborItems(Item* item) {
  if (!item || !item->node) return;
  // These kinds pass no damage on here, so an obstacle that goes does not wear down the one next
  // to it.
  if (item->IsMarshmallow() || item->IsCollectible() || item->IsGingerbread() || item->IsChocolate() ||
      item->IsRockCandy())
    return;
  if (board_.state == GAME_STATE::PRE_WIN_AUTO_PLAYING) return;
  const Node* n = item->node;
  const Node* around[4] = {n->TopNeighbor(), n->RightNeighbor(), n->BottomNeighbor(), n->LeftNeighbor()};
  // Looked up at each use, since a Destroy in an earlier loop may have changed what the cell
  // holds.
  auto neighbour = [&](int k) -> Item* { return around[k] ? around[k]->GetItem() : nullptr; };
  for (int k = 0; k < 4; ++k)
    if (Item* it = neighbour(k); it && it->IsMarshmallow()) it->Destroy(false);
  for (int k = 0; k < 4; ++k)
    if (Item* it = neighbour(k); it && it->IsChocolate()) it->Destroy(false);
  // Rock candy answers only to a piece of its own colour; the two loops above take any colour.
  for (int k = 0; k < 4; ++k)
    if (Item* it = neighbour(k); it && it->IsRockCandy() && it->color == item->color) it->Destroy(false);
}

// Colour 0 stands for all colours.
std::vector<Item*> BoardObstacles::CollectibleOnBoard(int color) const {
  std::vector<Item*> out;
  for (Item* it : board_.GetListItems())
    if (it && it->IsCollectible() && (color == 0 || it->color == color)) out.push_back(it);
  return out;
}

ITEM_TYPE BoardObstacles::ColorToCollectible(int color) {
  return CollectibleOf(color);
}

int BoardObstacles::MarshmallowOnBoard() const {
  int n = 0;
  for (const Item* it : board_.GetListItems())
    if (it && it->IsMarshmallow()) ++n;
  return n;
}

// Takes one piece and returns, so the match loop lets the board drop and refill before it asks
// again.
bool BoardObstacles::CollectCollectible() {
  if (!HasTarget(TARGET_TYPE::COLLECTIBLE)) return false;
  const LevelLoader* loader = engine::Find<LevelLoader>();
  if (!loader) return false;
  const LevelLoader& level = *loader;
  for (Item* it : board_.GetListItems()) {
    // A collectible already on its way out is not collected twice.
    if (!it || !it->IsCollectible() || !it->node || it->destroying) continue;
    const Node* n = it->node;
    // The bottom row is an exit only in marked columns, whereas a marked node is an exit in any
    // row.
    const bool atExit =
        (n->i == board_.Rows() - 1 && Contains(level.collectibleCollectColumnMarkers, n->j)) ||
        Contains(level.collectibleCollectNodeMarkers, n->OrderOnBoard());
    if (!atExit) continue;
    const int slot = board_.FindTargetSlot(TARGET_TYPE::COLLECTIBLE, it->color);
    if (slot == 0) continue;  // its slot is full: it stays where it is
    // The flight needs the piece's type and position, so it is started before Destroy.
    board_.CollectToSlot(slot, "Flying Collectible", ItemResource(it->type), it->Object().Position(), false);
    it->Destroy(true);
    return true;
  }
  return false;
}

std::vector<ITEM_TYPE> BoardObstacles::CheckGenerateCollectible() const {
  if (!HasTarget(TARGET_TYPE::COLLECTIBLE)) return {};
  const LevelLoader* loader = engine::Find<LevelLoader>();
  if (!loader) return {};
  const LevelLoader& level = *loader;
  // The cap counts all colours together. Below it the list may still name more pieces than there
  // is room for; the refill takes one and asks again for the next cell.
  if (static_cast<int>(CollectibleOnBoard(0).size()) >= level.collectibleMaxOnBoard) return {};
  std::vector<ITEM_TYPE> wanted;
  for (int slot = 1; slot <= 4; ++slot) {
    if (level.TargetType(slot) != TARGET_TYPE::COLLECTIBLE) continue;
    const int number = level.TargetColor(slot);
    const ITEM_TYPE kind = ColorToCollectible(number);
    const int onBoard = static_cast<int>(CollectibleOnBoard(number).size());
    if (kind == ITEM_TYPE::NONE) continue;
    // With 3 left and 1 on the board the kind is entered twice. The refill draws one entry at
    // random, so a kind that lacks more pieces comes up more often.
    for (int k = onBoard; k < board_.TargetLeft(slot); ++k) wanted.push_back(kind);
  }
  return wanted;
}

bool BoardObstacles::CheckGenerateMarshmallow() const {
  if (!HasTarget(TARGET_TYPE::MARSHMALLOW)) return false;
  const LevelLoader* level = engine::Find<LevelLoader>();
  if (!level) return false;
  // The surplus comes on top of what the targets want: a surplus of 2 with 5 left allows a new one
  // while fewer than 7 are on the board.
  int wanted = level->marshmallowMoreThanTarget;
  for (int slot = 1; slot <= 4; ++slot)
    if (level->TargetType(slot) == TARGET_TYPE::MARSHMALLOW) wanted += board_.TargetLeft(slot);
  return MarshmallowOnBoard() < wanted;
}
