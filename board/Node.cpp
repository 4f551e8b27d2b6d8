/*
 * Gives a board cell its behaviour: finding neighbours, deciding where falling pieces come from,
 * creating pieces, and wearing down the waffle and cage that share the cell. GetSourceNode and
 * GetMovePath walk upwards through empty cells by the same rules, one to find the piece and the
 * other to list the cells it passes. GenerateItem settles random kinds and ends in
 * InstantiateItem, which fills the cell's `item`. Changes to waffles and cages are reported to the
 * board, which keeps the count of what was collected.
 */
#include "board/Node.h"

#include <algorithm>
#include <array>

#include "audio/AudioManager.h"
#include "board/Board.h"
#include "board/BoardGrid.h"
#include "board/Cage.h"
#include "board/Item.h"
#include "board/ItemResources.h"
#include "board/LevelLoader.h"
#include "board/Tile.h"
#include "board/Waffle.h"
#include "config/ConfigGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

using engine::Vec3;

// Row `i` grows downwards and column `j` to the right, so the top neighbour is i - 1. The code
// below checks a neighbour for null before using it, and new callers should do the same.
Node* Node::LeftNeighbor() const {
  return board->GetNode(i, j - 1);
}
Node* Node::RightNeighbor() const {
  return board->GetNode(i, j + 1);
}
Node* Node::TopNeighbor() const {
  return board->GetNode(i - 1, j);
}
Node* Node::BottomNeighbor() const {
  return board->GetNode(i + 1, j);
}
Node* Node::TopLeftNeighbor() const {
  return board->GetNode(i - 1, j - 1);
}
Node* Node::TopRightNeighbor() const {
  return board->GetNode(i - 1, j + 1);
}
Node* Node::BottomLeftNeighbor() const {
  return board->GetNode(i + 1, j - 1);
}
Node* Node::BottomRightNeighbor() const {
  return board->GetNode(i + 1, j + 1);
}
int Node::OrderOnBoard() const {
  return board->NodeOrder(i, j);
}

bool Node::CanStoreItem() const {
  const Tile* t = GetTile();
  return t && (t->type == TILE_TYPE::LIGHT_TILE || t->type == TILE_TYPE::DARD_TILE);
}

// Looser than CanStoreItem: any tile except NONE lets pieces pass, even a kind that cannot hold
// one. A cell with no tile fails both tests.
bool Node::CanGoThrough() const {
  const Tile* t = GetTile();
  return t && t->type != TILE_TYPE::NONE;
}

// Tells whether a new piece could come down this column from the top edge. For row 3 it checks
// rows 2, 1 and 0: a cell that cannot be passed or a piece that cannot move blocks the way,
// movable pieces do not, and a missing node is skipped.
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

// Searches for a piece that can slide into this empty cell from a diagonal. It climbs through the
// empty cell above first, then tries top left before top right. A piece standing straight above is
// not returned. The recursion ends because each step goes up one row.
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

// The path starts at this cell and runs upwards, leaving out the source's own cell. If (3,2) and
// (2,2) are empty and the source is (1,1), it holds the positions of (3,2) and (2,2). A change to
// the search order in GetSourceNode must be repeated here, or the path leads to a different piece.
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
      // GetMovePath returns at least its own cell even for a dead end, so the source has to be
      // confirmed before this branch is followed.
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

// Returns null for NONE, for a kind without a prefab and when a random kind cannot be settled, so
// callers must check the result.
Item* Node::GenerateItem(ITEM_TYPE kind) {
  switch (kind) {
    case ITEM_TYPE::NONE:
      return nullptr;
    case ITEM_TYPE::COOKIE_RAMDOM:
      return GenerateRandomCookie();
    case ITEM_TYPE::GINGERBREAD_RANDOM:
      return GenerateRandomGingerbread();
    case ITEM_TYPE::ROCK_CANDY_RANDOM:
      return GenerateRandomRockCandy();
    default:
      return InstantiateItem(kind);
  }
}

Item* Node::GenerateRandomCookie() {
  const LevelLoader* level = engine::Find<LevelLoader>();
  return level ? InstantiateItem(level->RandomCookie()) : nullptr;
}

// Borrows the colour of a random cookie and adds it to the family's placeholder value: colour 3
// gives GINGERBREAD_RANDOM + 3. If the level's draw is not a cookie, nothing is made. Rock candy
// works the same way.
Item* Node::GenerateRandomGingerbread() {
  const LevelLoader* level = engine::Find<LevelLoader>();
  if (!level) return nullptr;
  const ITEM_TYPE cookie = level->RandomCookie();
  if (!IsCookie(cookie)) return nullptr;
  return InstantiateItem(
      static_cast<ITEM_TYPE>(static_cast<int>(ITEM_TYPE::GINGERBREAD_RANDOM) + ColorOf(cookie)));
}

Item* Node::GenerateRandomRockCandy() {
  const LevelLoader* level = engine::Find<LevelLoader>();
  if (!level) return nullptr;
  const ITEM_TYPE cookie = level->RandomCookie();
  if (!IsCookie(cookie)) return nullptr;
  return InstantiateItem(
      static_cast<ITEM_TYPE>(static_cast<int>(ITEM_TYPE::ROCK_CANDY_RANDOM) + ColorOf(cookie)));
}

namespace {
// The prefab of each piece type, looked up once: every refill makes pieces.
const engine::Prefab* ItemPrefab(ITEM_TYPE kind) {
  struct Known {
    uint64_t generation = 0;
    // Separates a kind not looked up yet from one known to have no prefab, so a null result is
    // remembered too.
    bool looked = false;
    const engine::Prefab* prefab = nullptr;
  };
  static std::array<Known, 128> known;
  const auto v = static_cast<std::size_t>(kind);
  if (v >= known.size()) return nullptr;
  Known& k = known[v];
  // A new cache generation makes the stored pointer stale, so the prefab is fetched again.
  if (!k.looked || k.generation != engine::Prefab::CacheGeneration()) {
    const std::string path = ItemResource(kind);
    k = {engine::Prefab::CacheGeneration(), true, path.empty() ? nullptr : engine::Prefab::Get(path)};
  }
  return k.prefab;
}
}  // namespace

// Creates the piece under this node, ties it to the cell and board, and takes its colour from the
// kind.
Item* Node::InstantiateItem(ITEM_TYPE kind) {
  const engine::Prefab* prefab = ItemPrefab(kind);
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
  // Overwrites the slot without destroying an earlier piece, so the cell should be empty before
  // the call.
  item = piece;
  return piece;
}

// The line search itself is done by LineThrough; this supplies a reader that turns a row and
// column into a GridCell.
std::optional<std::vector<Item*>> Node::FindMatches(FIND_DIRECTION direction, int matches) const {
  const Board* b = board;
  const auto at = [b](int r, int k) { return GridCell::Of(b->GetNode(r, k), /*moves=*/false); };
  return LineThrough(at, WalkRun(at), i, j, direction, matches);
}

// Keeps at most one marker per cell: a second call while the marker exists does nothing.
void Node::AddOvenBoosterActive() {
  if (ovenActive.Get()) return;
  const engine::Prefab* prefab = engine::Prefab::Get(ConfigGameManager::BoosterActive());
  if (!prefab) return;
  engine::GameObject* marker = prefab->Instantiate(GetWorld(), &Object());
  marker->SetLocalPosition(board->NodeLocalPosition(i, j));
  ovenActive = marker->Handle();
}

void Node::RemoveOvenBoosterActive() {
  if (engine::GameObject* marker = ovenActive.Get()) GetWorld().Destroy(marker);
  ovenActive = {};
}

void Node::WaffleExplode() {
  Waffle* w = GetWaffle();
  const Item* it = GetItem();
  // Only pieces that a player makes lines with wear the floor down; obstacles standing on it do not.
  if (!w || !it || !(it->IsCookie() || IsBreaker(it->type) || it->type == ITEM_TYPE::COOKIE_RAINBOW)) return;
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->WaffleExplodeAudio();
  // The board is told before the type changes, so it sees the layer that was hit and not the one
  // left behind.
  board->CollectWaffle(w);
  std::string picture;
  switch (w->type) {
    case WAFFLE_TYPE::WAFFLE_3:
      w->type = WAFFLE_TYPE::WAFFLE_2;
      picture = ConfigGameManager::Waffle2();
      break;
    case WAFFLE_TYPE::WAFFLE_2:
      w->type = WAFFLE_TYPE::WAFFLE_1;
      picture = ConfigGameManager::Waffle1();
      break;
    default:
      w->type = WAFFLE_TYPE::NONE;
      waffle = {};
      GetWorld().Destroy(&w->Object());
      break;
  }
  if (!picture.empty())
    if (auto* s = w->Object().GetComponent<engine::SpriteRenderer>()) {
      // `picture` names a prefab, so the sprite it shows has to be looked up; if there is none,
      // the old picture stays.
      const std::string sprite = SpriteOfResource(picture);
      if (!sprite.empty()) s->sprite = sprite;
    }
  board->NotifyWaffle(this, static_cast<int>(w->type));
}

// Breaks the cage and leaves the piece in place. Once `cage` is cleared, the next Destroy on the
// piece goes past its cage branch and removes the piece itself.
void Node::CageExplode() {
  Cage* c = GetCage();
  if (!c) return;
  const Item* it = GetItem();
  if (it) board->PlayEffect(CookieExplosionResource(ColorOf(GetCookie(it->type))), it->Object().Position());
  board->CollectCage(c);
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->CageExplodeAudio();
  board->NotifyCage(this);
  cage = {};
  GetWorld().Destroy(&c->Object());
}
