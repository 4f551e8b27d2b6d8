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
#include "ui/UITop.h"

// Counting removed pieces and layers towards the level's four target slots, and the score.

namespace {
// Which target a destroyed piece counts for, the flying copy's name and picture. The checks run in
// this order and the first that fits decides; anything else counts for nothing.
struct PieceTarget {
  TARGET_TYPE kind = TARGET_TYPE::NONE;
  const char* name = nullptr;
  std::string resource;
};

PieceTarget TargetOfPiece(const Item& it) {
  using C = ConfigGameManager;
  const ITEM_TYPE t = it.type;
  if (IsCookie(t)) return {TARGET_TYPE::COOKIE, "Flying Cookie", ItemResource(t)};
  if (IsGingerbread(t)) return {TARGET_TYPE::GINGERBREAD, "Flying Gingerbread", C::GingerbreadGeneric()};
  if (IsMarshmallow(t)) return {TARGET_TYPE::MARSHMALLOW, "Flying Marshmallow", C::Marshmallow()};
  if (IsChocolate(t)) return {TARGET_TYPE::CHOCOLATE, "Flying Chocolate", C::Chocolate1()};
  if (IsColumnBreaker(t) || IsRowBreaker(t))
    return {TARGET_TYPE::COLUMN_ROW_BREAKER, "Flying Column Row Breaker", C::ColumnRowBreaker()};
  if (IsBombBreaker(t)) return {TARGET_TYPE::BOMB_BREAKER, "Flying Bomb Breaker", C::GenericBombBreaker()};
  if (IsXBreaker(t)) return {TARGET_TYPE::X_BREAKER, "Flying X Breaker", C::GenericXBreaker()};
  if (t == ITEM_TYPE::COOKIE_RAINBOW) return {TARGET_TYPE::RAINBOW, "Flying Rainbow", C::CookieRainbow()};
  if (IsRockCandy(t)) return {TARGET_TYPE::ROCK_CANDY, "Flying Rock Candy", C::RockCandyGeneric()};
  return {};
}
}  // namespace

int Board::TargetLeft(int slot) const {
  switch (slot) {
    case 1:
      return target1Left;
    case 2:
      return target2Left;
    case 3:
      return target3Left;
    case 4:
      return target4Left;
    default:
      return 0;
  }
}

int Board::FindTargetSlot(TARGET_TYPE kind, int color) const {
  // Only cookies and collectibles name a colour (a number for collectibles) in their slot.
  const bool colored = kind == TARGET_TYPE::COOKIE || kind == TARGET_TYPE::COLLECTIBLE;
  const LevelLoader* loader = engine::Find<LevelLoader>();
  if (!loader) return 0;
  const LevelLoader& level = *loader;
  for (int slot = 1; slot <= 4; ++slot)
    if (level.TargetType(slot) == kind && (!colored || level.TargetColor(slot) == color) &&
        TargetLeft(slot) > 0)
      return slot;
  return 0;
}

void Board::CollectItem(Item* item) {
  if (!item) return;
  const PieceTarget target = TargetOfPiece(*item);
  if (target.kind == TARGET_TYPE::NONE) return;
  const int slot = FindTargetSlot(target.kind, item->color);
  if (slot == 0) return;
  CollectToSlot(slot, target.name, target.resource, item->Object().Position(), false);
}

void Board::CollectWaffle(Waffle* waffle) {
  if (!waffle) return;
  if (const int slot = FindTargetSlot(TARGET_TYPE::WAFFLE, 0))
    CollectToSlot(slot, "Flying Waffle", ConfigGameManager::Waffle1(), waffle->Object().Position(), true);
}

void Board::CollectCage(Cage* cage) {
  if (!cage) return;
  if (const int slot = FindTargetSlot(TARGET_TYPE::CAGE, 0))
    CollectToSlot(slot, "Flying Cage", ConfigGameManager::Cage1(), cage->Object().Position(), true);
}

void Board::AddScore(Item* /*item*/) {
  // Every destroyed piece scores, times the cascade multiplier of the move.
  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  if (!config) return;
  const ConfigGameManager& c = *config;
  const int points = state == GAME_STATE::PRE_WIN_AUTO_PLAYING ? c.finishedScoreItem : c.scoreItem;
  SetScore(score + dropTime * points);
  if (UITop* top = uiTop.Get()) {
    top->UpdateProgressBar(score);
    top->UpdateScoreAmount(score);
  }
}

int Board::StarOfScore(int value) const {
  const LevelLoader* loader = engine::Find<LevelLoader>();
  if (!loader) return 0;
  const LevelLoader& level = *loader;
  if (value < level.score1Star) return 0;
  if (value < level.score2Star) return 1;
  if (value < level.score3Star) return 2;
  return 3;
}

bool Board::IsLevelCompleted() const {
  return target1Left == 0 && target2Left == 0 && target3Left == 0 && target4Left == 0;
}

std::string Board::GetString_TargetLeft() const {
  return "TargetLeft_" + std::to_string(target1Left) + "_" + std::to_string(target2Left) + "_" +
         std::to_string(target3Left) + "_" + std::to_string(target4Left);
}
