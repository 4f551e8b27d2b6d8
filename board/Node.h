#pragma once
#include <optional>
#include <vector>

#include "board/Cage.h"
#include "board/Item.h"
#include "board/Tile.h"
#include "board/Waffle.h"
#include "board/level/BoardTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

class Board;

// One cell of the board. Its object sits at the board origin; its tile, waffle, piece and cage
// are child objects placed at the cell position.
class Node : public engine::Component {
 public:
  Board* board = nullptr;
  engine::Ref<Tile> tile;
  engine::Ref<Waffle> waffle;
  engine::Ref<Item> item;
  engine::Ref<Cage> cage;
  engine::ObjectHandle ovenActive;
  int i = 0;
  int j = 0;
  engine::ObjectHandle objMask;

  Item* GetItem() const { return item.Get(); }
  Tile* GetTile() const { return tile.Get(); }
  Cage* GetCage() const { return cage.Get(); }
  Waffle* GetWaffle() const { return waffle.Get(); }
  bool HasItem() const { return GetItem() != nullptr; }

  Node* LeftNeighbor() const;
  Node* RightNeighbor() const;
  Node* TopNeighbor() const;
  Node* BottomNeighbor() const;
  Node* TopLeftNeighbor() const;
  Node* TopRightNeighbor() const;
  Node* BottomLeftNeighbor() const;
  Node* BottomRightNeighbor() const;
  int OrderOnBoard() const;

  bool CanStoreItem() const;
  bool CanGoThrough() const;
  bool CanGenerateNewItem() const;
  Node* GetSourceNode() const;
  std::vector<engine::Vec3> GetMovePath() const;

  // Piece creation for a layer value; null when the value makes no piece here.
  Item* GenerateItem(ITEM_TYPE type);
  Item* GenerateRandomCookie();
  Item* GenerateRandomGingerbread();
  Item* GenerateRandomRockCandy();
  Item* InstantiateItem(ITEM_TYPE type);

  // The line of matching pieces through this cell, in scan order; nullopt when the cell has no
  // matchable piece, empty when no line is long enough.
  std::optional<std::vector<Item*>> FindMatches(FIND_DIRECTION direction, int matches) const;

  // Obstacle reactions of this cell: the floor layer under a destroyed piece, and the cage that
  // takes a hit instead of its piece.
  void WaffleExplode();
  void CageExplode();

  // The marker of a cell chosen for the oven booster.
  void AddOvenBoosterActive();
  void RemoveOvenBoosterActive();
};
