#include "board/Board.h"
#include "board/Item.h"
#include "board/Node.h"

// The obstacle reactions the move flow calls at fixed points. The obstacles module (waffles,
// marshmallow and chocolate neighbours, rock candy, gingerbread, collectibles) fills them in; until
// then no obstacle reacts, no collectible or marshmallow is fed and no gingerbread moves.

void Node::WaffleExplode() {}

void Board::DestroyNeighborItems(Item* /*item*/) {}

bool Board::CollectCollectible() { return false; }

std::vector<ITEM_TYPE> Board::CheckGenerateCollectible() { return {}; }

bool Board::CheckGenerateMarshmallow() { return false; }

bool Board::MoveGingerbread() { return false; }

bool Board::GenerateGingerbread() { return false; }
