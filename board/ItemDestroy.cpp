/*
 * Removes a piece in two phases tied to one shrink tween: Destroy marks the piece and starts the
 * tween, OnStartDestroy sets off its effects, and OnCompleteDestroy scores it, refills the cell
 * and destroys the object. Explode chooses sound, picture and blast area from `effect` first and
 * from the type otherwise, and the area methods hand the pieces they cover to the board. The
 * `destroying` flag and the board's destroyingItems counter span both phases, so a change at one
 * end has to be matched at the other.
 */
#include <cmath>

#include "audio/AudioManager.h"
#include "board/Board.h"
#include "board/Cage.h"
#include "board/Item.h"
#include "board/ItemResources.h"
#include "board/Node.h"
#include "config/ConfigGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

// Every removal of a piece goes through Destroy: protection (collectibles, cages), the shrink
// animation whose start sets off the piece's effects, and whose end scores and replaces it.

void Item::Destroy(bool forced) {
  if (IsCollectible() && !forced) return;
  // A second hit during the shrink is ignored, so overlapping blasts score the piece once and
  // raise the counter once.
  if (destroying) return;
  destroying = true;
  if (node && node->GetCage()) {
    // The cage takes the hit; the piece stays and can be hit again after destroyTime.
    node->CageExplode();
    StartSequence(ResetDestroying(), "ResetDestroying");
    return;
  }
  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  if (!config) return;
  // Raised only past the cage branch: a hit on a cage does not lead to OnCompleteDestroy, where
  // the counter is lowered again.
  ++board->destroyingItems;
  board->NotifyDestroy(this);
  GetWorld().Tweens().ScaleTo(&Object(), {0, 0, 0},
                              {.time = config->destroyTime,
                               .ease = engine::Ease::Linear,
                               .onStart = [this] { OnStartDestroy(); },
                               .onComplete = [this] { OnCompleteDestroy(); }});
}

// Runs as a coroutine after a hit on a cage. Until destroyTime has passed, the flag makes Destroy
// ignore further hits, so the blast that broke the cage does not take the piece as well. Without a
// config the wait is zero seconds.
engine::Sequence Item::ResetDestroying() {
  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  co_await engine::Seconds(config ? config->destroyTime : 0);
  destroying = false;
}

void Item::OnStartDestroy() {
  // WaffleExplode looks at the piece standing in the cell to decide whether the waffle wears down.
  // That works here because the cell is emptied only in OnCompleteDestroy.
  if (node) node->WaffleExplode();
  board->CollectItem(this);
  board->DestroyNeighborItems(this);
  Explode();
}

void Item::PlayEffect(const std::string& resource, float rotation, float lifetime) {
  board->PlayEffect(resource, Object().Position(), rotation, lifetime);
}

namespace {
// The two diagonal stripes of an X explosion, whichever breaker or combination sets it off.
void PlayXStripes(Board* board, engine::Vec3 at) {
  board->PlayEffect(ConfigGameManager::XBreakerAnimation1(), at, 45, 1);
  board->PlayEffect(ConfigGameManager::XBreakerAnimation2(), at, -45, 1);
}
}  // namespace

// Any `effect` other than NORMAL decides the explosion alone and returns from the switch; NONE
// gives no sound, picture or blast. NORMAL leaves the switch and lets the type decide below.
void Item::Explode() {
  using C = ConfigGameManager;
  AudioManager* audio = engine::Find<AudioManager>();
  switch (effect) {
    case BREAKER_EFFECT::NONE:
      return;
    case BREAKER_EFFECT::BIG_ROW_BREAKER:
      if (audio) audio->ColRowBreakerExplodeAudio();
      PlayEffect(C::ColRowBreaker1());
      PlayEffect(board->BigStripeEffect(color), 90, 1);
      // Three rows centred on the piece, clipped to the board: from row 0 only rows 0 and 1 are
      // hit. The lower clip also matters because RowDestroy reads a negative row as the piece's
      // own.
      for (int r = node->i - 1; r <= node->i + 1; ++r)
        if (r >= 0 && r < board->Rows()) RowDestroy(r);
      return;
    case BREAKER_EFFECT::BIG_COLUMN_BREAKER:
      if (audio) audio->ColRowBreakerExplodeAudio();
      PlayEffect(C::ColRowBreaker1());
      PlayEffect(board->BigStripeEffect(color), 0, 1);
      for (int c = node->j - 1; c <= node->j + 1; ++c)
        if (c >= 0 && c < board->Columns()) ColumnDestroy(c);
      return;
    case BREAKER_EFFECT::CROSS:
    case BREAKER_EFFECT::CROSS_X_BREAKER:
      if (audio) audio->ColRowBreakerExplodeAudio();
      PlayEffect(C::ColRowBreaker1());
      PlayEffect(board->StripeEffect(color), 0, 1);
      PlayEffect(board->StripeEffect(color), 90, 1);
      if (effect == BREAKER_EFFECT::CROSS_X_BREAKER) PlayXStripes(board, Object().Position());
      RowDestroy();
      ColumnDestroy();
      if (effect == BREAKER_EFFECT::CROSS_X_BREAKER) XBreakerDestroy();
      return;
    case BREAKER_EFFECT::BOMB_X_BREAKER:
      // The bomb's blast and the diagonal sweep that follows it.
      if (audio) {
        audio->BombExplodeAudio();
        audio->ColRowBreakerExplodeAudio();
      }
      PlayEffect(board->BreakerExplosionEffect(color));
      PlayEffect(C::ColRowBreaker1());
      PlayXStripes(board, Object().Position());
      BombBreakerDestroy();
      XBreakerDestroy();
      return;
    case BREAKER_EFFECT::NORMAL:
      break;
  }
  if (IsCookie() || IsGingerbread() || IsRockCandy()) {
    if (audio) {
      if (IsGingerbread())
        audio->GingerbreadExplodeAudio();
      else if (IsRockCandy())
        audio->RockCandyExplodeAudio();
      else
        audio->CookieCrushAudio();
    }
    PlayEffect(CookieExplosionResource(color));
  } else if (IsMarshmallow()) {
    if (audio) audio->MarshmallowExplodeAudio();
    PlayEffect(C::MarshmallowExplosion());
  } else if (IsChocolate()) {
    if (audio) audio->ChocolateExplodeAudio();
    PlayEffect(C::ChocolateExplosion());
  } else if (IsBombBreaker(type)) {
    if (audio) audio->BombExplodeAudio();
    PlayEffect(board->BreakerExplosionEffect(color));
    BombBreakerDestroy();
  } else if (IsXBreaker(type)) {
    if (audio) audio->ColRowBreakerExplodeAudio();
    PlayEffect(C::ColRowBreaker1());
    PlayXStripes(board, Object().Position());
    XBreakerDestroy();
  } else if (IsColumnBreaker(type)) {
    if (audio) audio->ColRowBreakerExplodeAudio();
    PlayEffect(C::ColRowBreaker1());
    PlayEffect(board->StripeEffect(color), 0, 1);
    ColumnDestroy();
  } else if (IsRowBreaker(type)) {
    if (audio) audio->ColRowBreakerExplodeAudio();
    PlayEffect(C::ColRowBreaker1());
    PlayEffect(board->StripeEffect(color), 90, 1);
    RowDestroy();
  } else if (type == ITEM_TYPE::COOKIE_RAINBOW) {
    // The rainbow's own explosion is only sound and picture. Clearing a colour is separate work,
    // done by DestroyItemsSameColor.
    if (audio) audio->RainbowExplodeAudio();
    PlayEffect(C::RainbowExplosion());
  } else if (IsCollectible()) {
    if (audio) audio->CollectibleExplodeAudio();
  }
}

void Item::DestroyArea(const std::vector<Item*>& items) {
  std::vector<engine::Ref<Item>> refs(items.begin(), items.end());
  board->DestroyArea(refs);
}

void Item::BombBreakerDestroy() {
  DestroyArea(board->ItemAround(node));
}
void Item::XBreakerDestroy() {
  DestroyArea(board->XCrossItems(node));
}
// A negative index, the default, means the piece's own column; 0 is a real column. RowDestroy
// follows the same convention.
void Item::ColumnDestroy(int col) {
  DestroyArea(board->ColumnItems(col < 0 ? node->j : col));
}
void Item::RowDestroy(int row) {
  DestroyArea(board->RowItems(row < 0 ? node->i : row));
}

// Selects by colour alone, whatever the kind of piece, and skips empty entries. The list is filled
// completely before the board destroys it, so the walk over the board's pieces is over before the
// removals are requested.
void Item::DestroyItemsSameColor(int itemColor) {
  for (Item* it : board->GetListItems())
    if (it && it->color == itemColor) board->combinations.AddToSameColorList(it);
  board->DestroySameColorList();
}

void Item::OnCompleteDestroy() {
  board->AddScore(this);
  Node* cell = node;
  // The cell is emptied before GenerateItem, which stores the new piece in the same slot; clearing
  // it afterwards would drop the replacement. The comparison leaves the slot alone if another
  // piece already holds it.
  if (cell && cell->item.Get() == this) cell->item = {};
  if (cell) {
    if (next == ITEM_TYPE::NONE) {
      // Thicker chocolate loses one layer per destruction by stepping down one enumerator: the
      // type with value 40 is replaced by the one with value 39. The one-layer type leaves the
      // cell empty.
      if (IsChocolate() && type != ITEM_TYPE::CHOCOLATE_1_LAYER) {
        if (Item* thinner = cell->GenerateItem(static_cast<ITEM_TYPE>(static_cast<int>(type) - 1))) {
          thinner->Object().SetLocalPosition(board->NodeLocalPosition(cell->i, cell->j));
          board->NotifySpawn(thinner, "layer");
        }
      }
    } else {
      if (nextSound) PlayNextSound();
      if (Item* replacement = cell->GenerateItem(next)) {
        board->NotifySpawn(replacement, "next");
        // The new breaker bounces once inside a swelling ring: a match that earned something
        // should look different from one that only cleared pieces. Looks only: the rules never
        // read a piece's scale.
        board->PlayEffect(board->breakerMadeEffect, replacement->Object().Position(), 0, 0.6f);
        GetWorld().Tweens().PunchScale(&replacement->Object(), {0.3f, 0.3f, 0},
                                       {.time = 0.4f, .cosmetic = true});
      }
    }
  }
  if (destroying) --board->destroyingItems;
  // A piece destroyed while it is still falling also gives back its share of droppingItems, so the
  // board does not keep counting it.
  if (dropping) --board->droppingItems;
  destroying = dropping = false;
  GetWorld().Destroy(&Object());
}

// Announces a newly made breaker. X breakers share the bomb's sound, column and row breakers share
// another, and a `next` of any other kind stays silent.
void Item::PlayNextSound() const {
  AudioManager* audio = engine::Find<AudioManager>();
  if (!audio) return;
  if (IsBombBreaker(next) || IsXBreaker(next))
    audio->BombBreakerAudio();
  else if (IsColumnBreaker(next) || IsRowBreaker(next))
    audio->ColRowBreakerAudio();
  else if (next == ITEM_TYPE::COOKIE_RAINBOW)
    audio->RainbowAudio();
}
