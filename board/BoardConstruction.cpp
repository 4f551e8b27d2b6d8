/*
 * Builds the board's cells and their layers from the level data held by LevelLoader. GenerateBoard
 * creates the nodes first, then runs one pass per layer; each pass walks the nodes, reads the
 * entry at the node's board order and hangs the created object under that node. The order of
 * passes matters, because borders and collectible boxes are attached to tiles that must already
 * exist. The remaining methods work on a filled board: one recolours pieces until no line matches,
 * and a pair switches the masks off and on.
 */
#include <algorithm>

#include "board/Board.h"
#include "board/Cage.h"
#include "board/Item.h"
#include "board/LevelLoader.h"
#include "board/Node.h"
#include "board/Tile.h"
#include "board/Waffle.h"
#include "config/ConfigGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

using engine::GameObject;

namespace {
// Reads a layer that may be shorter than the board. With 80 entries, order 80 gives T{}, the zero
// value, instead of reading past the end.
template <class T>
T LayerValue(const std::vector<T>& layer, int order) {
  return order >= 0 && order < static_cast<int>(layer.size()) ? layer[static_cast<std::size_t>(order)] : T{};
}
}  // namespace

GameObject* Board::CreateFromResource(const std::string& path, GameObject* parent, const char* name) {
  // A missing resource creates no object; the caller's cell keeps its null layer.
  const engine::Prefab* prefab = engine::Prefab::Get(path);
  if (!prefab) return nullptr;
  GameObject* o = prefab->Instantiate(GetWorld(), parent);
  o->SetName(name);
  return o;
}

void Board::GenerateBoard() {
  const LevelLoader* loader = engine::Find<LevelLoader>();
  if (!loader) return;
  const LevelLoader& level = *loader;
  rows_ = level.row;
  columns_ = level.column;
  levelFlow.HideTapToSkip();
  engine::World& w = GetWorld();
  // Nodes are stored row by row, and the collectible markers index this list directly. With 9
  // columns, row 2 and column 3 land at 2 * 9 + 3 = 21, so changing the loop order would move the
  // boxes.
  for (int i = 0; i < rows_; ++i)
    for (int j = 0; j < columns_; ++j) {
      const engine::Prefab* prefab = engine::Prefab::Get(ConfigGameManager::NodePrefab());
      // Without the prefab a bare object stands in and is given its Node below, so the list has an
      // entry for each cell.
      GameObject* o = prefab ? prefab->Instantiate(w, nullptr) : w.CreateObject("Node");
      o->SetParent(&Object(), false);
      o->SetName("Node " + std::to_string(NodeOrder(i, j)));
      Node* n = o->GetComponent<Node>();
      if (!n) n = o->AddComponent<Node>();
      n->board = this;
      n->i = i;
      n->j = j;
      nodes.push_back(n);
    }
  engine::Log::Info("===> Finished Node Add");
  GenerateTileLayer();
  GenerateTileBorder();
  GenerateWaffleLayer();
  GenerateItemLayer();
  engine::Log::Info("===> Finished Node Add & Mask Add");
  GenerateCageLayer();
  GenerateCollectibleBoxByColumn();
  GenerateCollectibleBoxByNode();
}

void Board::GenerateTileLayer() {
  const LevelLoader* level = engine::Find<LevelLoader>();
  if (!level) return;
  const auto& data = level->tileLayerData;
  for (Node* n : nodes) {
    // Values 0 and 1 share one prefab, 2 and 3 have their own, and any other value leaves the cell
    // without a tile.
    const int t = static_cast<int>(LayerValue(data, n->OrderOnBoard()));
    std::string path;
    if (t == 0 || t == 1)
      path = ConfigGameManager::NoneTilePrefab();
    else if (t == 2)
      path = ConfigGameManager::LightTilePrefab();
    else if (t == 3)
      path = ConfigGameManager::DarkTilePrefab();
    else
      continue;
    GameObject* o = CreateFromResource(path, &n->Object(), "Tile");
    if (!o) continue;
    o->SetLocalPosition(NodeLocalPosition(n->i, n->j));
    Tile* tile = o->GetComponent<Tile>();
    if (!tile) tile = o->AddComponent<Tile>();
    // Stores the level's own number, so 0 and 1 stay distinct although they look the same.
    tile->type = static_cast<TILE_TYPE>(t);
    tile->node = n;
    n->tile = tile;
  }
}

void Board::GenerateTileBorder() {
  // Borders are pictures and nothing else: a run nobody watches has no use for them.
  if (GetWorld().Unseen()) return;
  // Runs as a pass of its own after the tile layer, when all tiles are linked to their nodes.
  for (Node* n : nodes)
    if (Tile* t = n->GetTile()) t->SetBorder();
}

void Board::GenerateWaffleLayer() {
  const LevelLoader* level = engine::Find<LevelLoader>();
  if (!level) return;
  const auto& data = level->waffleLayerData;
  for (Node* n : nodes) {
    const int w = static_cast<int>(LayerValue(data, n->OrderOnBoard()));
    // The level's number picks the prefab and also becomes the waffle's type; outside 1 to 3 the
    // cell gets none.
    if (w < 1 || w > 3) continue;
    const std::string path = w == 1   ? ConfigGameManager::Waffle1()
                             : w == 2 ? ConfigGameManager::Waffle2()
                                      : ConfigGameManager::Waffle3();
    GameObject* o = CreateFromResource(path, &n->Object(), "Waffle");
    if (!o) continue;
    o->SetLocalPosition(NodeLocalPosition(n->i, n->j));
    Waffle* waffle = o->GetComponent<Waffle>();
    if (!waffle) waffle = o->AddComponent<Waffle>();
    waffle->type = static_cast<WAFFLE_TYPE>(w);
    waffle->node = n;
    n->waffle = waffle;
  }
}

void Board::GenerateItemLayer() {
  const LevelLoader* level = engine::Find<LevelLoader>();
  if (!level) return;
  const auto& data = level->itemLayerData;
  for (Node* n : nodes) {
    // A cell that cannot hold a piece gets neither a piece nor a mask.
    if (!n->CanStoreItem()) continue;
    n->GenerateItem(LayerValue(data, n->OrderOnBoard()));
    // The mask only clips what is drawn (pieces sliding in from above the board).
    if (GetWorld().Unseen()) continue;
    if (GameObject* mask = CreateFromResource(ConfigGameManager::Mask(), &n->Object(), "Mask")) {
      mask->SetLocalPosition(NodeLocalPosition(n->i, n->j));
      // Kept as a handle that stays null when no mask was made; the mask switches below test for
      // that.
      n->objMask = mask->Handle();
    }
  }
}

void Board::GenerateCageLayer() {
  const LevelLoader* level = engine::Find<LevelLoader>();
  if (!level) return;
  const auto& data = level->cageLayerData;
  for (Node* n : nodes) {
    if (LayerValue(data, n->OrderOnBoard()) != CAGE_TYPE::CAGE_1) continue;
    GameObject* o = CreateFromResource(ConfigGameManager::Cage1(), &n->Object(), "Cage");
    if (!o) continue;
    o->SetLocalPosition(NodeLocalPosition(n->i, n->j));
    Cage* cage = o->GetComponent<Cage>();
    if (!cage) cage = o->AddComponent<Cage>();
    cage->type = CAGE_TYPE::CAGE_1;
    cage->node = n;
    n->cage = cage;
  }
}

namespace {
// One collectible target among the four slots is enough. Without any, the level's markers are
// ignored and no box is made.
bool HasCollectibleTarget() {
  const LevelLoader* loader = engine::Find<LevelLoader>();
  if (!loader) return false;
  const LevelLoader& l = *loader;
  for (TARGET_TYPE t : {l.target1Type, l.target2Type, l.target3Type, l.target4Type})
    if (t == TARGET_TYPE::COLLECTIBLE) return true;
  return false;
}
}  // namespace

void Board::GenerateCollectibleBoxByColumn() {
  if (!HasCollectibleTarget()) return;
  const LevelLoader* level = engine::Find<LevelLoader>();
  if (!level) return;
  for (int c : level->collectibleCollectColumnMarkers) {
    // A marker names a column, and its box belongs to the bottom row: with 9 rows, marker 4 means
    // row 8, column 4.
    Node* n = GetNode(rows_ - 1, c);
    if (!n || !n->CanStoreItem()) continue;
    if (Tile* t = n->GetTile()) {
      if (GameObject* box = CreateFromResource(ConfigGameManager::CollectibleBox(), nullptr, "Box")) {
        // Placed on the tile while it still has no parent, and attached afterwards.
        box->SetPosition(t->Object().Position());
        box->SetParent(&t->Object(), true);
      }
    }
  }
}

void Board::GenerateCollectibleBoxByNode() {
  if (!HasCollectibleTarget()) return;
  const LevelLoader* level = engine::Find<LevelLoader>();
  if (!level) return;
  for (int order : level->collectibleCollectNodeMarkers) {
    // Markers come from level data, so they are checked before indexing: 81 nodes accept 0 to 80.
    if (order < 0 || order >= static_cast<int>(nodes.size())) continue;
    if (Tile* t = nodes[static_cast<std::size_t>(order)]->GetTile()) {
      if (GameObject* box = CreateFromResource(ConfigGameManager::CollectibleBox(), nullptr, "Box")) {
        box->SetPosition(t->Object().Position());
        box->SetParent(&t->Object(), true);
      }
    }
  }
}

void Board::GenerateNoMatches() {
  // A line made only of fixed pieces cannot change: stop when a pass recolours nothing, and in any
  // case after a bounded number of passes (each pass usually clears every line at once).
  for (int pass = 0; pass < 100; ++pass) {
    const auto matches = GetMatches(FIND_DIRECTION::NONE, 3);
    if (matches.empty()) return;
    bool recoloured = false;
    for (const auto& list : matches) {
      int n = 0;
      for (Item* it : list) {
        // Only pieces the level left random may change; those with a fixed kind keep it.
        if (it->OriginCookieType() != ITEM_TYPE::COOKIE_RAMDOM) continue;
        // The offset grows along the line, so its pieces are asked for different colours: three of
        // colour 2 ask for 2, 3 and 4.
        it->GenerateColor(n + it->color);
        ++n;
        recoloured = true;
      }
    }
    if (!recoloured) return;
  }
}

// Masks and sprites are switched together, here and in EnableMaskItems. Sprites left visible only
// inside a mask would disappear once the masks are off.
void Board::DisableMaskItems() {
  for (Node* n : nodes)
    if (GameObject* m = n->objMask.Get()) m->SetActive(false);
  for (Item* it : GetListItems())
    if (it)
      if (auto* s = it->Sprite()) s->maskInteraction = engine::MaskInteraction::None;
}

void Board::EnableMaskItems() {
  for (Node* n : nodes)
    if (GameObject* m = n->objMask.Get()) m->SetActive(true);
  for (Item* it : GetListItems())
    if (it)
      if (auto* s = it->Sprite()) s->maskInteraction = engine::MaskInteraction::VisibleInsideMask;
}
