#include "board/BoardGingerbread.h"

#include "audio/AudioManager.h"
#include "board/Board.h"
#include "board/Item.h"
#include "board/LevelLoader.h"
#include "board/Node.h"
#include "board/Tile.h"
#include "config/ConfigGameManager.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

// Gingerbread appears in the bottom row at the end of a move and climbs one cell per move; one that
// has no cell left above it escapes as a plain cookie.

bool BoardGingerbread::IsGingerbreadTarget() const {
  const LevelLoader* loader = engine::Find<LevelLoader>();
  if (!loader) return false;
  const LevelLoader& l = *loader;
  for (TARGET_TYPE t : {l.target1Type, l.target2Type, l.target3Type, l.target4Type})
    if (t == TARGET_TYPE::GINGERBREAD) return true;
  return false;
}

std::vector<Item*> BoardGingerbread::GingerbreadOnBoard() const {
  std::vector<Item*> out;
  for (Item* it : board_.GetListItems())
    if (it && it->IsGingerbread()) out.push_back(it);
  return out;
}

Item* BoardGingerbread::GetUpperItem(const Node* node) const {
  // Cells without a storing tile are passed over; the first real cell above decides. When its
  // piece cannot come down, the answer is the piece of the last cell walked: the starting piece
  // itself for a cell directly below, nothing after a gap.
  const Node* last = node;
  for (const Node* n = node->TopNeighbor(); n; n = n->TopNeighbor()) {
    const Tile* t = n->GetTile();
    if (!t || t->type == TILE_TYPE::NONE || t->type == TILE_TYPE::PASS_THROUGH) {
      last = n;
      continue;
    }
    Item* above = n->GetItem();
    if (above && above->Movable()) return above;
    return last->GetItem();
  }
  return nullptr;
}

bool BoardGingerbread::MoveGingerbread() {
  const LevelLoader* level = engine::Find<LevelLoader>();
  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  if (!IsGingerbreadTarget() || movingGingerbread || !level || !config) return false;
  movingGingerbread = true;
  const std::vector<Item*> gingerbread = GingerbreadOnBoard();
  auto& tweens = board_.GetWorld().Tweens();
  const float t = config->swapTime;
  for (Item* g : gingerbread) {
    if (!g->node) continue;
    Item* u = GetUpperItem(g->node);
    if (u && u->node && !u->IsGingerbread() && !g->node->GetCage()) {
      g->neighborNode = u->node;
      g->swapItem = u;
      board_.touchedItem = g;
      board_.swappedItem = u;
      g->SwapItem();
      // The climb is not a player's swap: it must leave no partner behind for the next drag.
      g->Reset();
      g->SetSortingOrder(1);
      tweens.MoveTo(&g->Object(), board_.NodeLocalPosition(g->node->i, g->node->j),
                    {.time = t, .ease = engine::Ease::Linear, .local = true});
      tweens.MoveTo(&u->Object(), board_.NodeLocalPosition(u->node->i, u->node->j),
                    {.time = t, .ease = engine::Ease::Linear, .local = true});
    } else if (!u) {
      // It reached the top: it leaves as a cookie of a level colour, and counts for nothing.
      if (AudioManager* audio = engine::Find<AudioManager>()) audio->GingerbreadExplodeAudio();
      const int c = level->RandomColor();
      if (c >= 1 && c <= 6) {
        g->color = c;
        g->ChangeSpriteAndType(c);
      }
      skipGenerateGingerbread = true;
    }
  }
  return !gingerbread.empty();
}

bool BoardGingerbread::GenerateGingerbread() {
  if (!IsGingerbreadTarget() || skipGenerateGingerbread) return false;
  const LevelLoader* loader = engine::Find<LevelLoader>();
  if (!loader) return false;
  const LevelLoader& level = *loader;
  int wanted = 0;
  for (int slot = 1; slot <= 4; ++slot)
    if (level.TargetType(slot) == TARGET_TYPE::GINGERBREAD) wanted += board_.TargetLeft(slot);
  if (wanted <= 0 || static_cast<int>(GingerbreadOnBoard().size()) >= level.maxGingerbread ||
      generatingGingerbread)
    return false;
  // A coin toss may skip the chance, but never more than twice in a row.
  if (engine::Random::Range(0, 2) == 0 && skipGingerbreadCount < 2) {
    ++skipGingerbreadCount;
    return false;
  }
  skipGingerbreadCount = 0;
  generatingGingerbread = true;
  const auto& markers = level.gingerbreadMarkers;
  if (markers.empty()) return false;
  const int column =
      markers[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(markers.size())))];
  Node* n = board_.GetNode(board_.Rows() - 1, column);
  Item* it = n ? n->GetItem() : nullptr;
  if (!it) return false;
  it->ChangeToGingerbread(level.RandomGingerbread());
  return true;
}
