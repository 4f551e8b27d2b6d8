/*
 * Runs the in-play booster buttons: shows each with its stock, and turns a click into an offer, an
 * armed booster or a cancelled one. The scene settings name the child widgets, which Awake binds
 * and Start then shows, fills in and wires to Click. The armed booster is kept in board->boosters,
 * so the bar and the board share one record of it, and the board's state and swap lock decide
 * whether a click counts. BoosterComplete comes last: it disarms the booster and takes one from
 * the stock.
 */
#include "board/Booster.h"

#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "board/Board.h"
#include "board/LevelLoader.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/World.h"
#include "engine/render/Button.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectTransform.h"
#include "ui/AnimatedButton.h"
#include "ui/BoosterStock.h"
#include "ui/NewHelpController.h"
#include "ui/PopupOpener.h"
#include "ui/UIBoosterPopup.h"

namespace {
// The setup and update loops below run over this list, so a new booster needs an entry here as
// well as its own case in Key, FirstLevel and the widget lookups. Without those cases it would
// share the oven's key and widgets.
constexpr BOOSTER_TYPE kInPlay[] = {BOOSTER_TYPE::SINGLE_BREAKER, BOOSTER_TYPE::ROW_BREAKER,
                                    BOOSTER_TYPE::COLUMN_BREAKER, BOOSTER_TYPE::RAINBOW_BREAKER,
                                    BOOSTER_TYPE::OVEN_BREAKER};
// The prefix of a booster's setting names: "row" leads to rowBooster, rowActive, rowAmount,
// row_PlusBtn and rowBoosterPopup. A word changed here no longer matches the scene settings.
const char* Key(BOOSTER_TYPE t) {
  switch (t) {
    case BOOSTER_TYPE::SINGLE_BREAKER:
      return "single";
    case BOOSTER_TYPE::ROW_BREAKER:
      return "row";
    case BOOSTER_TYPE::COLUMN_BREAKER:
      return "column";
    case BOOSTER_TYPE::RAINBOW_BREAKER:
      return "rainbow";
    default:
      return "oven";
  }
}
}  // namespace

int Booster::Stock(BOOSTER_TYPE type) {
  return BoosterStock(type);
}

void Booster::SetStock(BOOSTER_TYPE type, int count) {
  SetBoosterStock(type, count);
}

// At level 12 the single and row buttons show, while the column button, due at 15, stays hidden.
// Start and Click also take an exact match as the booster's tutorial level, so a change here moves
// both.
int Booster::FirstLevel(BOOSTER_TYPE type) {
  switch (type) {
    case BOOSTER_TYPE::SINGLE_BREAKER:
      return 7;
    case BOOSTER_TYPE::ROW_BREAKER:
      return 12;
    case BOOSTER_TYPE::COLUMN_BREAKER:
      return 15;
    case BOOSTER_TYPE::RAINBOW_BREAKER:
      return 18;
    case BOOSTER_TYPE::OVEN_BREAKER:
      return 25;
    default:
      return 0;
  }
}

// Returns a reference so that Awake can bind the handle in place through the same lookup the other
// methods read with. A type without a case gets the oven's handle, so pass one of the five in
// kInPlay.
engine::ObjectHandle& Booster::Button(BOOSTER_TYPE t) {
  switch (t) {
    case BOOSTER_TYPE::SINGLE_BREAKER:
      return singleBooster;
    case BOOSTER_TYPE::ROW_BREAKER:
      return rowBooster;
    case BOOSTER_TYPE::COLUMN_BREAKER:
      return columnBooster;
    case BOOSTER_TYPE::RAINBOW_BREAKER:
      return rainbowBooster;
    default:
      return ovenBooster;
  }
}
engine::ObjectHandle& Booster::Active(BOOSTER_TYPE t) {
  switch (t) {
    case BOOSTER_TYPE::SINGLE_BREAKER:
      return singleActive;
    case BOOSTER_TYPE::ROW_BREAKER:
      return rowActive;
    case BOOSTER_TYPE::COLUMN_BREAKER:
      return columnActive;
    case BOOSTER_TYPE::RAINBOW_BREAKER:
      return rainbowActive;
    default:
      return ovenActive;
  }
}
engine::ObjectHandle& Booster::Amount(BOOSTER_TYPE t) {
  switch (t) {
    case BOOSTER_TYPE::SINGLE_BREAKER:
      return singleAmount;
    case BOOSTER_TYPE::ROW_BREAKER:
      return rowAmount;
    case BOOSTER_TYPE::COLUMN_BREAKER:
      return columnAmount;
    case BOOSTER_TYPE::RAINBOW_BREAKER:
      return rainbowAmount;
    default:
      return ovenAmount;
  }
}
engine::ObjectHandle& Booster::Plus(BOOSTER_TYPE t) {
  switch (t) {
    case BOOSTER_TYPE::SINGLE_BREAKER:
      return single_PlusBtn;
    case BOOSTER_TYPE::ROW_BREAKER:
      return row_PlusBtn;
    case BOOSTER_TYPE::COLUMN_BREAKER:
      return column_PlusBtn;
    case BOOSTER_TYPE::RAINBOW_BREAKER:
      return rainbow_PlusBtn;
    default:
      return oven_PlusBtn;
  }
}
std::string& Booster::Popup(BOOSTER_TYPE t) {
  switch (t) {
    case BOOSTER_TYPE::SINGLE_BREAKER:
      return singleBoosterPopup;
    case BOOSTER_TYPE::ROW_BREAKER:
      return rowBoosterPopup;
    case BOOSTER_TYPE::COLUMN_BREAKER:
      return columnBoosterPopup;
    case BOOSTER_TYPE::RAINBOW_BREAKER:
      return rainbowBoosterPopup;
    default:
      return ovenBoosterPopup;
  }
}

void Booster::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
  for (BOOSTER_TYPE t : kInPlay) engine::ReadSetting(s, std::string(Key(t)) + "BoosterPopup", Popup(t));
}

void Booster::Awake() {
  if (!ClaimInstance(false)) return;  // the bar belongs to its play scene
  auto bind = [&](const std::string& key, engine::ObjectHandle& h) { paths_.Bind(Object(), key, h); };
  for (BOOSTER_TYPE t : kInPlay) {
    const std::string k = Key(t);
    bind(k + "Booster", Button(t));
    bind(k + "Active", Active(t));
    bind(k + "Amount", Amount(t));
    bind(k + "_PlusBtn", Plus(t));
  }
}

void Booster::ShowStock(BOOSTER_TYPE t) {
  const int stock = Stock(t);
  if (engine::GameObject* a = Amount(t).Get())
    if (auto* text = a->GetComponent<engine::Text>()) text->text = std::to_string(stock);
  if (engine::GameObject* p = Plus(t).Get()) p->SetActive(stock < 1);
}

void Booster::Start() {
  if (!board) board = GetWorld().FindComponent<Board>();
  const LevelLoader* loader = engine::Find<LevelLoader>();
  // Without a loader the level is 0, below the lowest first level of 7, so no button shows.
  const int level = loader ? loader->level : 0;
  for (BOOSTER_TYPE t : kInPlay) {
    engine::GameObject* b = Button(t).Get();
    if (!b) continue;
    b->SetActive(level >= FirstLevel(t));
    if (engine::GameObject* a = Active(t).Get()) a->SetActive(false);
    // A booster's tutorial has the player use it: a first booster of its kind comes with it.
    if (level == FirstLevel(t) && NewHelpController::instance && NewHelpController::GuidesLevel(level) &&
        Stock(t) < 1)
      SetStock(t, 1);
    // Comes after the gift above, so the amount and the plus mark already reflect it.
    ShowStock(t);
    // Each button calls the bar, whichever button component the scene gave it.
    if (auto* ab = b->GetComponent<AnimatedButton>())
      ab->AddListener([this, t] { Click(t); });
    else if (auto* pb = b->GetComponent<engine::Button>())
      pb->AddListener([this, t] { Click(t); });
  }
  CheckAndSetPos();
}

void Booster::CheckAndSetPos() {
  bool any = false;
  for (BOOSTER_TYPE t : kInPlay)
    if (engine::GameObject* b = Button(t).Get(); b && b->ActiveSelf()) any = true;
  if (auto* r = Object().GetComponent<engine::RectTransform>()) {
    // Offsets of the bar's top and bottom edges: tucked away when it shows nothing.
    const float top = any ? -27.0f : -85.0f, bottom = any ? -43.0f : -101.0f;
    r->sizeDelta.y = top - bottom;
  }
}

// Outside WAITING_USER_SWAP, or with the swap lock held, a click is dropped without a sound. An
// empty stock opens the offer; otherwise the first click arms the booster and the next one cancels
// it, the other buttons being disabled by then.
void Booster::Click(BOOSTER_TYPE type) {
  if (!board || board->state != GAME_STATE::WAITING_USER_SWAP || board->lockSwap) return;
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
  // AddScore multiplies by dropTime, so pieces scored while it is 0 add nothing. The oven starts
  // at 0, the other boosters at 1 as a swap does.
  board->dropTime = type == BOOSTER_TYPE::OVEN_BREAKER ? 0 : 1;
  if (const LevelLoader* loader = engine::Find<LevelLoader>(); loader && loader->level == FirstLevel(type))
    if (NewHelpController* help = NewHelpController::instance) help->BoosterPressed();
  if (Stock(type) < 1)
    ShowPopup(type);
  else if (board->boosters.Armed() == BOOSTER_TYPE::NONE)
    ActiveBooster(type);
  else
    CancelBooster(type);
}

// OPENING_POPUP makes Click ignore the bar until the close or purchase listener sets
// WAITING_USER_SWAP again.
void Booster::ShowPopup(BOOSTER_TYPE type) {
  if (!board) return;
  board->SetState(GAME_STATE::OPENING_POPUP);
  engine::GameObject* popup = board->OpenPopup(Popup(type));
  auto* offer = popup ? popup->GetComponent<UIBoosterPopup>() : nullptr;
  if (!offer) return;
  offer->booster = type;
  // Closing the offer gives the board back to the player; without it the board would wait for a
  // popup that is gone.
  const engine::Ref<Board> owner(board);
  offer->AddCloseListener([owner] {
    if (Board* b = owner.Get()) b->SetState(GAME_STATE::WAITING_USER_SWAP);
  });
  // Bought: the bar shows the new stock and the booster is armed at once, for the next tap.
  const engine::Ref<Booster> bar(this);
  // The bar and the board are looked up again when the purchase arrives, as either may be gone by
  // then. The last check keeps an armed booster from being replaced and an empty stock from being
  // armed.
  offer->AddPurchaseListener([bar, owner, type](int) {
    Booster* self = bar.Get();
    Board* b = owner.Get();
    if (!self || !b) return;
    self->ShowStock(type);
    b->SetState(GAME_STATE::WAITING_USER_SWAP);
    if (b->boosters.Armed() == BOOSTER_TYPE::NONE && Stock(type) >= 1) self->ActiveBooster(type);
  });
}

void Booster::SetOthersInteractable(BOOSTER_TYPE type, bool interactable) {
  for (BOOSTER_TYPE t : kInPlay) {
    if (t == type) continue;
    engine::GameObject* b = Button(t).Get();
    if (!b) continue;
    if (auto* ab = b->GetComponent<AnimatedButton>()) ab->interactable = interactable;
    if (auto* pb = b->GetComponent<engine::Button>()) pb->interactable = interactable;
  }
}

void Booster::ActiveBooster(BOOSTER_TYPE type) {
  if (!board) return;
  board->boosters.Arm(type);
  if (engine::GameObject* a = Active(type).Get()) a->SetActive(true);
  SetOthersInteractable(type, false);
}

void Booster::CancelBooster(BOOSTER_TYPE type) {
  if (!board) return;
  board->boosters.Arm(BOOSTER_TYPE::NONE);
  if (engine::GameObject* a = Active(type).Get()) a->SetActive(false);
  SetOthersInteractable(type, true);
}

// Call this while the used booster is still armed: its type is read first because CancelBooster
// resets it to NONE. A stock of 3 becomes 2; a stock of 1 becomes 0 and ShowStock brings up the
// plus mark. At 0 nothing is written, so the stock is not taken below zero here.
void Booster::BoosterComplete() {
  if (!board) return;
  const BOOSTER_TYPE type = board->boosters.Armed();
  CancelBooster(type);
  const int stock = Stock(type);
  if (stock >= 1) {
    SetStock(type, stock - 1);
    ShowStock(type);
  }
}
