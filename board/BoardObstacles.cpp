#include <algorithm>

#include "audio/AudioManager.h"
#include "board/Board.h"
#include "board/Cage.h"
#include "board/Item.h"
#include "board/ItemResources.h"
#include "board/LevelLoader.h"
#include "board/Node.h"
#include "board/Waffle.h"
#include "board/level/ItemTypes.h"
#include "config/ConfigGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

// How waffles, cages, marshmallow, chocolate and rock candy take damage, and how collectibles and
// marshmallows are fed in and collectibles leave at their exits. Gingerbread is BoardGingerbread.cpp.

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

void Node::WaffleExplode() {
  Waffle* w = GetWaffle();
  const Item* it = GetItem();
  // Only pieces that a player makes lines with wear the floor down; obstacles standing on it do not.
  if (!w || !it || !(it->IsCookie() || IsBreaker(it->type) || it->type == ITEM_TYPE::COOKIE_RAINBOW)) return;
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->WaffleExplodeAudio();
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
      const std::string sprite = SpriteOfResource(picture);
      if (!sprite.empty()) s->sprite = sprite;
    }
  board->NotifyWaffle(this, static_cast<int>(w->type));
}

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

void Board::DestroyNeighborItems(Item* item) {
  if (!item || !item->node) return;
  if (item->IsMarshmallow() || item->IsCollectible() || item->IsGingerbread() || item->IsChocolate() ||
      item->IsRockCandy())
    return;
  if (state == GAME_STATE::PRE_WIN_AUTO_PLAYING) return;
  const Node* n = item->node;
  const Node* around[4] = {n->TopNeighbor(), n->RightNeighbor(), n->BottomNeighbor(), n->LeftNeighbor()};
  auto neighbour = [&](int k) -> Item* { return around[k] ? around[k]->GetItem() : nullptr; };
  for (int k = 0; k < 4; ++k)
    if (Item* it = neighbour(k); it && it->IsMarshmallow()) it->Destroy(false);
  for (int k = 0; k < 4; ++k)
    if (Item* it = neighbour(k); it && it->IsChocolate()) it->Destroy(false);
  for (int k = 0; k < 4; ++k)
    if (Item* it = neighbour(k); it && it->IsRockCandy() && it->color == item->color) it->Destroy(false);
}

std::vector<Item*> Board::CollectibleOnBoard(int color) const {
  std::vector<Item*> out;
  for (Item* it : GetListItems())
    if (it && it->IsCollectible() && (color == 0 || it->color == color)) out.push_back(it);
  return out;
}

ITEM_TYPE Board::ColorToCollectible(int color) {
  return CollectibleOf(color);
}

int Board::MarshmallowOnBoard() const {
  int n = 0;
  for (const Item* it : GetListItems())
    if (it && it->IsMarshmallow()) ++n;
  return n;
}

bool Board::CollectCollectible() {
  if (!HasTarget(TARGET_TYPE::COLLECTIBLE)) return false;
  const LevelLoader* loader = engine::Find<LevelLoader>();
  if (!loader) return false;
  const LevelLoader& level = *loader;
  for (Item* it : GetListItems()) {
    // A collectible already on its way out is not collected twice.
    if (!it || !it->IsCollectible() || !it->node || it->destroying) continue;
    const Node* n = it->node;
    const bool atExit = (n->i == rows_ - 1 && Contains(level.collectibleCollectColumnMarkers, n->j)) ||
                        Contains(level.collectibleCollectNodeMarkers, n->OrderOnBoard());
    if (!atExit) continue;
    const int slot = FindTargetSlot(TARGET_TYPE::COLLECTIBLE, it->color);
    if (slot == 0) continue;  // its slot is full: it stays where it is
    CollectToSlot(slot, "Flying Collectible", ItemResource(it->type), it->Object().Position(), false);
    it->Destroy(true);
    return true;
  }
  return false;
}

std::vector<ITEM_TYPE> Board::CheckGenerateCollectible() {
  if (!HasTarget(TARGET_TYPE::COLLECTIBLE)) return {};
  const LevelLoader* loader = engine::Find<LevelLoader>();
  if (!loader) return {};
  const LevelLoader& level = *loader;
  if (static_cast<int>(CollectibleOnBoard(0).size()) >= level.collectibleMaxOnBoard) return {};
  std::vector<ITEM_TYPE> wanted;
  for (int slot = 1; slot <= 4; ++slot) {
    if (level.TargetType(slot) != TARGET_TYPE::COLLECTIBLE) continue;
    const int number = level.TargetColor(slot);
    const ITEM_TYPE kind = ColorToCollectible(number);
    const int onBoard = static_cast<int>(CollectibleOnBoard(number).size());
    if (kind == ITEM_TYPE::NONE) continue;
    for (int k = onBoard; k < TargetLeft(slot); ++k) wanted.push_back(kind);
  }
  return wanted;
}

bool Board::CheckGenerateMarshmallow() {
  if (!HasTarget(TARGET_TYPE::MARSHMALLOW)) return false;
  const LevelLoader* level = engine::Find<LevelLoader>();
  if (!level) return false;
  int wanted = level->marshmallowMoreThanTarget;
  for (int slot = 1; slot <= 4; ++slot)
    if (level->TargetType(slot) == TARGET_TYPE::MARSHMALLOW) wanted += TargetLeft(slot);
  return MarshmallowOnBoard() < wanted;
}
