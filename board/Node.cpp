#include "board/Node.h"

#include <algorithm>

#include "board/Board.h"
#include "board/Cage.h"
#include "board/Item.h"
#include "board/ItemResources.h"
#include "board/LevelLoader.h"
#include "board/Tile.h"
#include "board/Waffle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

using engine::Vec3;

Item* Node::GetItem() const { return item.Get(); }
Tile* Node::GetTile() const { return tile.Get(); }
Cage* Node::GetCage() const { return cage.Get(); }
Waffle* Node::GetWaffle() const { return waffle.Get(); }

Node* Node::LeftNeighbor() const { return board->GetNode(i, j - 1); }
Node* Node::RightNeighbor() const { return board->GetNode(i, j + 1); }
Node* Node::TopNeighbor() const { return board->GetNode(i - 1, j); }
Node* Node::BottomNeighbor() const { return board->GetNode(i + 1, j); }
Node* Node::TopLeftNeighbor() const { return board->GetNode(i - 1, j - 1); }
Node* Node::TopRightNeighbor() const { return board->GetNode(i - 1, j + 1); }
Node* Node::BottomLeftNeighbor() const { return board->GetNode(i + 1, j - 1); }
Node* Node::BottomRightNeighbor() const { return board->GetNode(i + 1, j + 1); }
int Node::OrderOnBoard() const { return board->NodeOrder(i, j); }

bool Node::CanStoreItem() const {
  const Tile* t = GetTile();
  return t && (t->type == TILE_TYPE::LIGHT_TILE || t->type == TILE_TYPE::DARD_TILE);
}

bool Node::CanGoThrough() const {
  const Tile* t = GetTile();
  return t && t->type != TILE_TYPE::NONE;
}

bool Node::CanGenerateNewItem() const {
  if (!CanStoreItem()) return false;
  for (int r = i - 1; r >= 0; --r) {
    const Node* above = board->GetNode(r, j);
    if (!above) continue;
    if (!above->CanGoThrough()) return false;
    const Item* it = above->GetItem();
    if (it && !it->Movable()) return false;
  }
  return true;
}

Node* Node::GetSourceNode() const {
  if (Node* u = TopNeighbor(); u && !u->HasItem() && u->CanGoThrough())
    if (Node* s = u->GetSourceNode()) return s;
  for (Node* side : {TopLeftNeighbor(), TopRightNeighbor()}) {
    if (!side) continue;
    if (!side->HasItem() && side->CanGoThrough()) {
      if (Node* s = side->GetSourceNode()) return s;
    } else if (const Item* it = side->GetItem(); it && it->Movable()) {
      return side;
    }
  }
  return nullptr;
}

std::vector<Vec3> Node::GetMovePath() const {
  // Follows the same choices as GetSourceNode, collecting the cells the piece passes.
  std::vector<Vec3> path{board->NodeLocalPosition(i, j)};
  if (Node* u = TopNeighbor(); u && !u->HasItem() && u->CanGoThrough() && u->GetSourceNode()) {
    auto rest = u->GetMovePath();
    path.insert(path.end(), rest.begin(), rest.end());
    return path;
  }
  for (Node* side : {TopLeftNeighbor(), TopRightNeighbor()}) {
    if (!side) continue;
    if (!side->HasItem() && side->CanGoThrough()) {
      if (side->GetSourceNode()) {
        auto rest = side->GetMovePath();
        path.insert(path.end(), rest.begin(), rest.end());
        return path;
      }
    } else if (const Item* it = side->GetItem(); it && it->Movable()) {
      return path;
    }
  }
  return path;
}

Item* Node::GenerateItem(ITEM_TYPE kind) {
  switch (kind) {
    case ITEM_TYPE::NONE: return nullptr;
    case ITEM_TYPE::COOKIE_RAMDOM: return GenerateRandomCookie();
    case ITEM_TYPE::GINGERBREAD_RANDOM: return GenerateRandomGingerbread();
    case ITEM_TYPE::ROCK_CANDY_RANDOM: return GenerateRandomRockCandy();
    default: return InstantiateItem(kind);
  }
}

Item* Node::GenerateRandomCookie() { return InstantiateItem(LevelLoader::instance->RandomCookie()); }

Item* Node::GenerateRandomGingerbread() {
  const ITEM_TYPE cookie = LevelLoader::instance->RandomCookie();
  if (!IsCookie(cookie)) return nullptr;
  return InstantiateItem(static_cast<ITEM_TYPE>(static_cast<int>(ITEM_TYPE::GINGERBREAD_RANDOM) + ColorOf(cookie)));
}

Item* Node::GenerateRandomRockCandy() {
  const ITEM_TYPE cookie = LevelLoader::instance->RandomCookie();
  if (!IsCookie(cookie)) return nullptr;
  return InstantiateItem(static_cast<ITEM_TYPE>(static_cast<int>(ITEM_TYPE::ROCK_CANDY_RANDOM) + ColorOf(cookie)));
}

Item* Node::InstantiateItem(ITEM_TYPE kind) {
  const std::string path = ItemResource(kind);
  if (path.empty()) return nullptr;
  const engine::Prefab* prefab = engine::Prefab::Get(path);
  if (!prefab) return nullptr;
  engine::World& world = GetWorld();
  world.BeginBatch();
  engine::GameObject* o = prefab->Instantiate(world, &Object());
  Item* piece = o->GetComponent<Item>();
  if (!piece) piece = o->AddComponent<Item>();
  o->SetName("Item");
  o->SetLocalPosition(board->NodeLocalPosition(i, j));
  piece->node = this;
  piece->board = board;
  piece->type = kind;
  piece->color = ColorOf(kind);
  if (board->IsShowingTutorial())
    if (auto* sprite = piece->Sprite()) sprite->maskInteraction = engine::MaskInteraction::None;
  world.EndBatch();
  item = piece;
  return piece;
}

void Node::FindMoreMatches(int c, std::vector<Item*>& counted, FIND_DIRECTION direction) const {
  Item* it = GetItem();
  if (!it || it->destroying || it->color != c || it->node == nullptr || !it->Matchable()) return;
  if (std::find(counted.begin(), counted.end(), it) != counted.end()) return;
  counted.push_back(it);
  if (direction == FIND_DIRECTION::ROW) {
    if (Node* l = LeftNeighbor()) l->FindMoreMatches(c, counted, direction);
    if (Node* r = RightNeighbor()) r->FindMoreMatches(c, counted, direction);
  } else {
    if (Node* t = TopNeighbor()) t->FindMoreMatches(c, counted, direction);
    if (Node* b = BottomNeighbor()) b->FindMoreMatches(c, counted, direction);
  }
}

std::optional<std::vector<Item*>> Node::FindMatches(FIND_DIRECTION direction, int matches) const {
  const Item* it = GetItem();
  if (!it || !it->Matchable()) return std::nullopt;
  std::vector<Item*> counted;
  if (direction != FIND_DIRECTION::COLUMN) {
    FindMoreMatches(it->color, counted, FIND_DIRECTION::ROW);
    if (static_cast<int>(counted.size()) < matches) counted.clear();
  }
  if (direction != FIND_DIRECTION::ROW) {
    // When the row already counted the start piece this scan stops at once: a cell in a long
    // enough row reports that row only, and crossings are recognised by the breaker rules.
    FindMoreMatches(it->color, counted, FIND_DIRECTION::COLUMN);
    if (static_cast<int>(counted.size()) < matches) counted.clear();
  }
  return counted;
}
