#include "board/BoardCombinations.h"

#include "board/Board.h"
#include "board/Item.h"
#include "board/LevelLoader.h"
#include "board/Node.h"
#include "board/level/ItemTypes.h"
#include "config/ConfigGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

// Swaps of two special pieces. The swap calls all seven handlers in order with the touched piece
// first; each acts only on its own pair, and the one that acts changes kinds or starts destroys, so
// no later handler takes the same pair.

namespace {
bool IsColRow(const Item* it) {
  return IsColumnBreaker(it->type) || IsRowBreaker(it->type);
}
bool IsBomb(const Item* it) {
  return IsBombBreaker(it->type);
}
bool IsX(const Item* it) {
  return IsXBreaker(it->type);
}
bool IsRainbow(const Item* it) {
  return it->type == ITEM_TYPE::COOKIE_RAINBOW;
}

// The piece keeps its picture and only its kind becomes the plain cookie of its colour, so it falls
// to the other breaker's area without an explosion of its own.
void ToPlainCookie(Item* it) {
  it->type = GetCookie(it->type);
  it->board->NotifyChange(it);
}
}  // namespace

void BoardCombinations::RainbowDestroy(Item* a, Item* b) {
  if (!a || !b || a->IsCollectible() || b->IsCollectible()) return;
  Item* rainbow = IsRainbow(a) ? a : IsRainbow(b) ? b : nullptr;
  if (!rainbow) return;
  // Two rainbows are always the touched piece's case.
  Item* other = rainbow == a ? b : a;
  if (other->IsCookie()) {
    rainbow->DestroyItemsSameColor(other->color);
    rainbow->Destroy(false);
  } else if (IsBreaker(other->type)) {
    ChangeItemsType(other->color, other->type);
    rainbow->Destroy(false);
  } else if (IsRainbow(other)) {
    DoubleRainbowDestroy();
    a->Destroy(false);
    b->Destroy(false);
  }
}

void BoardCombinations::TwoColRowBreakerDestroy(Item* a, Item* b) {
  if (!a || !b || !IsColRow(a) || !IsColRow(b)) return;
  a->effect = BREAKER_EFFECT::CROSS;
  b->effect = BREAKER_EFFECT::NONE;
  a->Destroy(false);
  b->Destroy(false);
  board_.FindMatches();
}

void BoardCombinations::TwoBombBreakerDestroy(Item* a, Item* b) {
  if (!a || !b || !IsBomb(a) || !IsBomb(b)) return;
  a->Destroy(false);
  b->Destroy(false);
  board_.FindMatches();
}

void BoardCombinations::TwoXBreakerDestory(Item* a, Item* b) {
  if (!a || !b || !IsX(a) || !IsX(b)) return;
  a->Destroy(false);
  b->Destroy(false);
  board_.FindMatches();
}

void BoardCombinations::ColRowBreakerAndBombBreakerDestroy(Item* a, Item* b) {
  if (!a || !b) return;
  Item* line = IsColRow(a) && IsBomb(b) ? a : IsColRow(b) && IsBomb(a) ? b : nullptr;
  if (!line) return;
  Item* bomb = line == a ? b : a;
  line->effect =
      IsColumnBreaker(line->type) ? BREAKER_EFFECT::BIG_COLUMN_BREAKER : BREAKER_EFFECT::BIG_ROW_BREAKER;
  ToPlainCookie(bomb);
  line->ChangeToBig();
}

void BoardCombinations::ColRowBreakerAndXBreakerDestroy(Item* a, Item* b) {
  if (!a || !b || !((IsColRow(a) && IsX(b)) || (IsX(a) && IsColRow(b)))) return;
  a->effect = BREAKER_EFFECT::CROSS_X_BREAKER;
  ToPlainCookie(b);
  a->Destroy(false);
  b->Destroy(false);
  board_.FindMatches();
}

void BoardCombinations::BombBreakerAndXBreakerDestroy(Item* a, Item* b) {
  if (!a || !b || !((IsBomb(a) && IsX(b)) || (IsX(a) && IsBomb(b)))) return;
  a->effect = BREAKER_EFFECT::BOMB_X_BREAKER;
  ToPlainCookie(b);
  a->Destroy(false);
  b->Destroy(false);
  board_.FindMatches();
}

// ---- Board-wide sequences ----

void BoardCombinations::BeginCombinationSequence(bool destroyingState) {
  ++board_.matching;
  if (!destroyingState) return;
  if (destroyingStateHolds_++ == 0) stateBeforeDestroying_ = board_.state;
  if (board_.state != GAME_STATE::DESTROYING_ITEMS) board_.SetState(GAME_STATE::DESTROYING_ITEMS);
}

void BoardCombinations::EndCombinationSequence(bool destroyingState) {
  if (destroyingState && --destroyingStateHolds_ == 0) board_.SetState(stateBeforeDestroying_);
  board_.FindMatches();
  --board_.matching;
}

void BoardCombinations::ChangeItemsType(int color, ITEM_TYPE changeToType) {
  for (Item* it : board_.GetListItems()) {
    if (!it || !it->IsCookie() || it->color != color) continue;
    board_.PlayEffect(ConfigGameManager::RainbowExplosion(), it->Object().Position());
    if (IsXBreaker(changeToType))
      it->ChangeToXBreaker();
    else if (IsBombBreaker(changeToType))
      it->ChangeToBombBreaker();
    else if (IsColumnBreaker(changeToType) || IsRowBreaker(changeToType))
      it->ChangeToColRowBreaker();
    changingList.push_back(it);
  }
  DestroyChangingList();
}

void BoardCombinations::AddToSameColorList(Item* item) {
  sameColorList.emplace_back(item);
}

void BoardCombinations::DestroySameColorList() {
  board_.StartSequence(StartDestroySameColorList(), "StartDestroySameColorList");
}

void BoardCombinations::DestroyChangingList() {
  board_.StartSequence(StartDestroyChangingList(), "StartDestroyChangingList");
}

void BoardCombinations::DoubleRainbowDestroy() {
  board_.StartSequence(DestroyWholeBoard(), "DestroyWholeBoard");
}

engine::Sequence BoardCombinations::StartDestroySameColorList() {
  BeginCombinationSequence(true);
  ++sameColorRuns_;
  co_await engine::Seconds(0.1);
  // A request made while this runs appends to the same list and runs over it as well; whichever
  // reaches an entry first destroys it, and the last run empties the list.
  for (std::size_t k = 0; k < sameColorList.size(); ++k) {
    Item* it = sameColorList[k].Get();
    if (!it || it->destroying) continue;
    board_.PlayEffect(ConfigGameManager::RainbowExplosion(), it->Object().Position());
    it->Destroy(false);
    co_await engine::Seconds(0.1);
  }
  if (--sameColorRuns_ == 0) sameColorList.clear();
  EndCombinationSequence(true);
}

engine::Sequence BoardCombinations::StartDestroyChangingList() {
  BeginCombinationSequence(true);
  ++changingRuns_;
  co_await engine::Seconds(0.5);
  // Pieces that fell keep their place in the list and are destroyed where they now are.
  for (std::size_t k = 0; k < changingList.size(); ++k) {
    if (Item* it = changingList[k].Get()) it->Destroy(false);
    co_await engine::PollWhile(&board_, &Board::IsDestroying);
    co_await engine::EndOfFrame();
    board_.Drop();
    co_await engine::PollWhile(&board_, &Board::IsDropping);
    co_await engine::EndOfFrame();
  }
  if (--changingRuns_ == 0) changingList.clear();
  EndCombinationSequence(true);
}

engine::Sequence BoardCombinations::DestroyWholeBoard() {
  BeginCombinationSequence(false);
  for (int c = 0; c < board_.Columns(); ++c) {
    std::vector<engine::Ref<Item>> column;
    for (Item* it : board_.ColumnItems(c)) column.emplace_back(it);
    for (auto& ref : column) {
      Item* it = ref.Get();
      if (!it || !it->Destroyable()) continue;
      board_.PlayEffect(ConfigGameManager::RainbowExplosion(), it->Object().Position());
      it->Destroy(false);
    }
    co_await engine::Seconds(0.2);
  }
  EndCombinationSequence(false);
}
