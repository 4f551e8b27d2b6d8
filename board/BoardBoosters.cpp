/*
 * Spends boosters on the board. A touched piece enters through DestroyBoosterItems, which tests it
 * against the armed booster and either acts at once or starts a sequence on the board. The oven
 * needs two touches, so its first piece waits in ovenTouchItem between calls and its unit is spent
 * only after the exchange; the others are spent as soon as their effect has started. BeginBooster
 * is a separate path: it reads the flags on ConfigGameManager and applies what the stock allows.
 * Pieces are held by Ref across waits, because they may be gone when a sequence resumes.
 */
#include "board/BoardBoosters.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "board/Board.h"
#include "board/Booster.h"
#include "board/Item.h"
#include "board/LevelLoader.h"
#include "board/Node.h"
#include "config/ConfigGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "ui/NewHelpController.h"

// Using the armed in-play booster on a touched piece, and the boosters taken before the level.

void BoardBoosters::CompleteBooster() {
  // With a bar present, the call ends here and this class changes neither the stock nor its armed
  // booster; both are left to the bar.
  if (Booster* bar = engine::Find<Booster>()) {
    bar->BoosterComplete();
    return;
  }
  // The kind is copied first, since the stock is looked up by it after the booster has been
  // disarmed.
  const BOOSTER_TYPE type = booster;
  booster = BOOSTER_TYPE::NONE;
  // A stock of 1 becomes 0, while a stock of 0 stays as it is and cannot turn negative.
  if (const int stock = Booster::Stock(type); stock >= 1) Booster::SetStock(type, stock - 1);
}

void BoardBoosters::DestroyBoosterItems(Item* boosterItem) {
  if (!boosterItem) return;
  const engine::Ref<Item> ref(boosterItem);
  // The oven moves pieces and the others destroy them, so each asks a different question of the
  // piece. A refused piece takes no lock and leaves the booster armed for another touch.
  if (boosterItem->Destroyable() && booster != BOOSTER_TYPE::OVEN_BREAKER) {
    // The rainbow breaker works by the colour of a cookie. Leaving before the lock keeps the unit
    // unspent.
    if (booster == BOOSTER_TYPE::RAINBOW_BREAKER && !boosterItem->IsCookie()) return;
    board_.TakeSwapLock();
    switch (booster) {
      case BOOSTER_TYPE::SINGLE_BREAKER:
        DestroySingleBooster(boosterItem);
        break;
      case BOOSTER_TYPE::COLUMN_BREAKER:
        board_.StartSequence(DestroyColumnBooster(ref), "ColumnBooster");
        break;
      case BOOSTER_TYPE::ROW_BREAKER:
        board_.StartSequence(DestroyRowBooster(ref), "RowBooster");
        break;
      case BOOSTER_TYPE::RAINBOW_BREAKER:
        board_.StartSequence(DestroyRainbowBooster(ref), "RainbowBooster");
        break;
      default:
        break;
    }
    // The sequences may still be waiting at this point. That does no harm, because none of them
    // reads the armed booster again.
    CompleteBooster();
    if (NewHelpController* help = NewHelpController::instance) help->BoosterUsed();
    return;
  }
  if (boosterItem->Movable() && booster == BOOSTER_TYPE::OVEN_BREAKER)
    board_.StartSequence(DestroyOvenBooster(ref), "OvenBooster");
}

void BoardBoosters::DestroySingleBooster(Item* boosterItem) {
  board_.HideHint();
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->SingleBoosterAudio();
  // A rainbow is given a colour drawn from the level, and the pieces of that colour go with it.
  if (const LevelLoader* level = engine::Find<LevelLoader>();
      level && boosterItem->type == ITEM_TYPE::COOKIE_RAINBOW)
    boosterItem->DestroyItemsSameColor(level->RandomColor());
  boosterItem->Destroy(false);
  board_.FindMatches();
}

// The column's pieces and the effect's position are gathered before the wait. After it only those
// copies are used, so the touched piece may vanish meanwhile without stopping the blast.
engine::Sequence BoardBoosters::DestroyColumnBooster(engine::Ref<Item> boosterItem) {
  board_.HideHint();
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ColumnBoosterAudio();
  Item* it = boosterItem.Get();
  if (!it || !it->node) co_return;
  std::vector<engine::Ref<Item>> area;
  for (Item* p : board_.ColumnItems(it->node->j)) area.emplace_back(p);
  const engine::Vec3 at = it->Object().Position();
  co_await engine::Seconds(0.05);
  board_.PlayEffect(ConfigGameManager::ColumnBreakerAnimation7(), at, 0, 1);
  board_.PlayEffect(ConfigGameManager::ColRowBreaker1(), at);
  board_.DestroyArea(area);
  board_.FindMatches();
}

engine::Sequence BoardBoosters::DestroyRowBooster(engine::Ref<Item> boosterItem) {
  board_.HideHint();
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->RowBoosterAudio();
  Item* it = boosterItem.Get();
  if (!it || !it->node) co_return;
  // Collected as Refs before the wait, as for the column, but by the node's row index i instead of
  // its column index j.
  std::vector<engine::Ref<Item>> area;
  for (Item* p : board_.RowItems(it->node->i)) area.emplace_back(p);
  engine::Vec3 at = it->Object().Position();
  co_await engine::Seconds(0.05);
  board_.PlayEffect(ConfigGameManager::ColumnBreakerAnimation7(), {at.x, at.y, -12}, 90, 1);
  board_.PlayEffect(ConfigGameManager::ColRowBreaker1(), at);
  board_.DestroyArea(area);
  board_.FindMatches();
}

engine::Sequence BoardBoosters::DestroyRainbowBooster(engine::Ref<Item> boosterItem) {
  board_.HideHint();
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->RainbowBoosterAudio();
  // A piece that is already gone gives no colour, and the sequence then destroys nothing.
  if (Item* it = boosterItem.Get()) it->DestroyItemsSameColor(it->color);
  co_await engine::FixedStep();
}

engine::Sequence BoardBoosters::wait(float fTime) {
  co_await engine::Seconds(fTime);
}

// Each touch runs this once, and ovenTouchItem decides the outcome. Touching A marks it, touching
// A again unmarks it, and touching B instead exchanges the two.
engine::Sequence BoardBoosters::DestroyOvenBooster(engine::Ref<Item> boosterItem) {
  board_.HideHint();
  Item* b = boosterItem.Get();
  if (!b || !b->node) co_return;
  Item* a = ovenTouchItem.Get();
  // A first choice that has been destroyed or has lost its node counts as none, so this touch
  // becomes the first.
  if (!a || !a->node) {
    ovenTouchItem = b;
    b->node->AddOvenBoosterActive();
    if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
    co_return;
  }
  if (a->node->OrderOnBoard() == b->node->OrderOnBoard()) {
    a->node->RemoveOvenBoosterActive();
    ovenTouchItem = {};
    if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
    co_return;
  }
  // Only the second touch takes the lock, since choosing or dropping a first piece moves nothing.
  board_.TakeSwapLock();
  if (NewHelpController* help = NewHelpController::instance) help->BoosterUsed();
  b->node->AddOvenBoosterActive();
  if (AudioManager* audio = engine::Find<AudioManager>()) {
    audio->OvenBoosterAudio();
    audio->ButtonClickAudio();
  }
  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  if (!config) co_return;
  const float t = config->swapTime;
  auto& tweens = board_.GetWorld().Tweens();
  tweens.MoveTo(&a->Object(), b->Object().Position(), {.time = t, .ease = engine::Ease::Linear});
  tweens.MoveTo(&b->Object(), a->Object().Position(), {.time = t, .ease = engine::Ease::Linear});
  // The raw pointer must not be used after the wait, and ovenTouchItem is shared between touches,
  // so this sequence keeps its own Ref to the first piece.
  const engine::Ref<Item> first(a);
  co_await engine::Seconds(t);
  a = first.Get();
  b = boosterItem.Get();
  if (a && b && a->node && b->node) {
    // Both nodes are saved before any link changes. Each piece's node and each node's item must
    // end up naming one another, or the board would find a piece in the wrong cell.
    Node* na = a->node;
    Node* nb = b->node;
    na->RemoveOvenBoosterActive();
    nb->RemoveOvenBoosterActive();
    na->item = b;
    nb->item = a;
    a->node = nb;
    b->node = na;
    a->Object().SetParent(&nb->Object(), true);
    b->Object().SetParent(&na->Object(), true);
    board_.NotifyMove(na, nb);
    board_.NotifyMove(nb, na);
  }
  co_await engine::EndOfFrame();
  // Forgotten before the booster is spent, so that a later touch starts a new pair.
  ovenTouchItem = {};
  CompleteBooster();
  co_await engine::Seconds(0.1);
  board_.FindMatches();
}

void BoardBoosters::BeginBooster() {
  ConfigGameManager* found = engine::Find<ConfigGameManager>();
  if (!found) return;
  ConfigGameManager& config = *found;
  // A flag can be set with nothing in stock (the configuration sets it directly): then the booster
  // is neither applied nor taken.
  auto inStock = [](BOOSTER_TYPE type) { return Booster::Stock(type) >= 1; };
  // Takes without checking: at a stock of 0 it would store -1, so call it only after inStock has
  // agreed.
  auto take = [](BOOSTER_TYPE type) { Booster::SetStock(type, Booster::Stock(type) - 1); };
  if (config.beginFiveMoves) {
    if (inStock(BOOSTER_TYPE::BEGIN_FIVE_MOVES)) {
      take(BOOSTER_TYPE::BEGIN_FIVE_MOVES);
      board_.SetMoveLeft(board_.moveLeft + config.plusMoves);
    } else {
      config.beginFiveMoves = false;  // nor shown by the opening sequence
    }
  }
  // The piece turned into a rainbow or a bomb: the candidate at a uniform index below the last
  // (the last in board order is never chosen when there are two or more). A board without a
  // movable plain cookie gets nothing, and the unit is not taken.
  auto pick = [this]() -> Item* {
    std::vector<Item*> candidates;
    for (Item* it : board_.GetListItems())
      if (it && it->IsCookie() && it->Movable()) candidates.push_back(it);
    if (candidates.empty()) return nullptr;
    // Four candidates give an index from 0 to 2. A single one is taken directly, as the range
    // would be empty.
    const int r =
        candidates.size() == 1 ? 0 : engine::Random::Range(0, static_cast<int>(candidates.size()) - 1);
    return candidates[static_cast<std::size_t>(r)];
  };
  if (config.beginRainbow) {
    // Cleared whatever the stock says, so a second call does not apply it again.
    config.beginRainbow = false;
    if (inStock(BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER))
      if (Item* it = pick()) {
        take(BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER);
        it->ChangeToRainbow();
      }
  }
  if (config.beginBombBreaker) {
    config.beginBombBreaker = false;
    if (inStock(BOOSTER_TYPE::BEGIN_BOMB_BREAKER))
      if (Item* it = pick()) {
        take(BOOSTER_TYPE::BEGIN_BOMB_BREAKER);
        it->ChangeToBombBreaker();
      }
  }
}
