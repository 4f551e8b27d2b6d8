/*
 * Moves and changes one piece of the board: a drag becomes a swap, a swap is kept or taken back,
 * and the piece can fall, take a colour or turn into another kind. A swap runs through tween
 * callbacks, from UpdateDrag and SwapDirection to Swap and OnCompleteSwap, which starts the
 * board's cascade or sends both pieces back. A piece and its Node point at each other and must
 * change together. The swap lock and the count of falling pieces live on the board, so a step that
 * takes one relies on a later step to give it back.
 */
#include "board/Item.h"

#include <cmath>

#include "audio/AudioManager.h"
#include "board/Board.h"
#include "board/Cage.h"
#include "board/HelpSwap.h"
#include "board/ItemResources.h"
#include "board/LevelLoader.h"
#include "board/Node.h"
#include "config/ConfigGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/input/PointerInput.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/NewHelpController.h"
#include "ui/UITop.h"

using engine::Vec3;

namespace {
bool IsZero(Vec3 v) {
  return v.x == 0 && v.y == 0 && v.z == 0;
}
}  // namespace

bool Item::Movable() const {
  if (::IsChocolate(type) || ::IsRockCandy(type)) return false;
  const Cage* c = node ? node->GetCage() : nullptr;
  return !(c && c->type == CAGE_TYPE::CAGE_1);
}

ITEM_TYPE Item::OriginCookieType() const {
  const LevelLoader* level = engine::Find<LevelLoader>();
  if (!node || !level) return ITEM_TYPE::NONE;
  const auto& data = level->itemLayerData;
  const int order = node->OrderOnBoard();
  return order >= 0 && order < static_cast<int>(data.size()) ? data[static_cast<std::size_t>(order)]
                                                             : ITEM_TYPE::NONE;
}

void Item::SetNext(ITEM_TYPE kind) {
  next = kind;
  if (board) board->NotifyNext(this);
}

engine::SpriteRenderer* Item::Sprite() const {
  return Object().GetComponent<engine::SpriteRenderer>();
}

void Item::SetSortingOrder(int order) {
  if (auto* s = Sprite()) s->sortingOrder = order;
}

// ---- Drag and swap ----

void Item::UpdateDrag() {
  if (!drag) return;
  // The difference is start minus current, so its signs are reversed: a drag from x 2.0 to 1.5
  // gives +0.5, which SwapDirection reads as LEFT. Once swapDirection is set, further movement is
  // ignored until Reset.
  deltaPosition = mousePostion - GetMousePosition();
  if (IsZero(swapDirection)) SwapDirection(deltaPosition);
}

Vec3 Item::GetMousePosition() const {
  engine::World& w = GetWorld();
  const engine::Vec2 screen = w.Service<engine::PointerInput>().Position();
  engine::Camera* cam = engine::Camera::Main(w);
  return cam ? cam->ScreenToWorldPoint(screen) : Vec3{screen.x, screen.y, 0};
}

// The longer axis decides once the drag exceeds 0.1. An exact diagonal fits no branch, so it finds
// no candidate and Reset ends the drag, as it does beside an immovable piece or for a swap the
// tutorial forbids.
void Item::SwapDirection(Vec3 delta) {
  deltaPosition = delta;
  if (delta.Length() <= 0.1f) return;
  const float dx = delta.x, dy = delta.y;
  SWAP_DIRECTION dir = SWAP_DIRECTION::NONE;
  if (std::abs(dy) < std::abs(dx) && dx > 0) {
    swapDirection = {1, 0, 0};
    dir = SWAP_DIRECTION::LEFT;
  } else if (std::abs(dy) < std::abs(dx) && dx < 0) {
    swapDirection = {-1, 0, 0};
    dir = SWAP_DIRECTION::RIGHT;
  } else if (dy > 0 && std::abs(dy) > std::abs(dx)) {
    swapDirection = {0, 1, 0};
    dir = SWAP_DIRECTION::BOTTOM;
  } else if (dy < 0 && std::abs(dy) > std::abs(dx)) {
    swapDirection = {0, -1, 0};
    dir = SWAP_DIRECTION::TOP;
  }
  Node* candidate = nullptr;
  switch (dir) {
    case SWAP_DIRECTION::LEFT:
      candidate = node->LeftNeighbor();
      break;
    case SWAP_DIRECTION::RIGHT:
      candidate = node->RightNeighbor();
      break;
    case SWAP_DIRECTION::BOTTOM:
      candidate = node->BottomNeighbor();
      break;
    case SWAP_DIRECTION::TOP:
      candidate = node->TopNeighbor();
      break;
    default:
      break;
  }
  // Only the neighbour on the dragged side may be the partner, whatever an earlier exchange left.
  neighborNode = candidate && candidate->GetItem() && candidate->GetItem()->Movable() ? candidate : nullptr;
  if (neighborNode && neighborNode->GetItem() && CheckHelpSwapable(dir)) {
    swapItem = neighborNode->GetItem();
    board->touchedItem = this;
    board->swappedItem = swapItem;
    Swap(false);
  } else {
    Reset();
  }
}

bool Item::CheckHelpSwapable(SWAP_DIRECTION direction) const {
  return HelpSwapAllowed(board->LevelName, HelpSwapStep(), node->OrderOnBoard(), direction);
}

void Item::Swap(bool forced) {
  Item* other = swapItem.Get();
  if (IsZero(swapDirection) || !neighborNode || !other) return;
  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  if (!config) return;
  auto& tweens = GetWorld().Tweens();
  const float t = config->swapTime;
  // Only this piece's tween carries the callbacks: both run for swapTime, so its completion stands
  // for the pair.
  tweens.MoveTo(&Object(), other->Object().Position(),
                {.time = t,
                 .ease = engine::Ease::Linear,
                 .onStart = [this] { OnStartSwap(); },
                 .onComplete = [this, forced] { OnCompleteSwap(forced); }});
  tweens.MoveTo(&other->Object(), Object().Position(), {.time = t, .ease = engine::Ease::Linear});
}

void Item::OnStartSwap() {
  SetSortingOrder(1);
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->SwapAudio();
  // Held through a refused swap's way back as well; OnCompleteSwapBack releases it.
  board->TakeSwapLock();
  board->HideHint();
  board->dropTime = 1;
  if (NewHelpController* help = NewHelpController::instance) help->Hide();
}

// Four links change together: the item of both nodes and the node of both pieces. If one were left
// out, a cell and its piece would disagree.
void Item::SwapItem() {
  Item* other = swapItem.Get();
  Node* a = node;
  Node* b = neighborNode;
  if (!other || !a || !b) return;
  a->item = other;
  b->item = this;
  node = b;
  other->node = a;
  Object().SetParent(&b->Object(), true);
  other->Object().SetParent(&a->Object(), true);
  board->NotifyMove(a, b);
  board->NotifyMove(b, a);
}

void Item::OnCompleteSwap(bool forced) {
  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  if (!config) return;
  SetSortingOrder(0);
  Node* from = node;
  // The cells are exchanged before the swap is known to be valid, because FindMatches has to see
  // the pieces in their new places. A refused swap must therefore be undone in the nodes as well
  // as on screen.
  SwapItem();
  Item* other = swapItem.Get();
  if (!other) {
    Reset();
    return;
  }
  const auto m1 = node->FindMatches(FIND_DIRECTION::NONE, 3);
  const auto m2 = other->node->FindMatches(FIND_DIRECTION::NONE, 3);
  const int count1 = m1 ? static_cast<int>(m1->size()) : 0;
  const int count2 = m2 ? static_cast<int>(m2->size()) : 0;
  const bool special = IsSpecialSwap(type, other->type);
  // A line on one side is enough: counts of 0 and 3 are valid. Without a line the swap still
  // stands for a special pair, when forced, or with checkSwap off.
  const bool valid = count1 > 0 || count2 > 0 || special || forced || !config->checkSwap;
  board->NotifySwap(from, node, valid);
  if (!valid) {
    auto& tweens = GetWorld().Tweens();
    const float t = config->swapTime;
    tweens.MoveTo(&Object(), other->Object().Position(),
                  {.time = t,
                   .ease = engine::Ease::Linear,
                   .onStart = [this] { OnStartSwapBack(); },
                   .onComplete = [this] { OnCompleteSwapBack(); }});
    tweens.MoveTo(&other->Object(), Object().Position(), {.time = t, .ease = engine::Ease::Linear});
    return;
  }
  // Refused swaps have returned above, so they cost no move; forced ones are free too.
  if (!forced) {
    board->SetMoveLeft(board->moveLeft - 1);
    if (UITop* top = GetWorld().FindComponent<UITop>()) top->DecreaseMoves(false);
  }
  if (special) {
    const int matchingBefore = board->matching, destroyingBefore = board->destroyingItems;
    const GAME_STATE stateBefore = board->state;
    board->RainbowDestroy(this, other);
    board->TwoColRowBreakerDestroy(this, other);
    board->TwoBombBreakerDestroy(this, other);
    board->TwoXBreakerDestory(this, other);
    board->ColRowBreakerAndBombBreakerDestroy(this, other);
    board->ColRowBreakerAndXBreakerDestroy(this, other);
    board->BombBreakerAndXBreakerDestroy(this, other);
    // A pair no handler took (none acted) still ends as a move, so the board never stays locked. A
    // growing breaker has acted: it starts the cascade itself when it has grown.
    if (board->matching == matchingBefore && board->destroyingItems == destroyingBefore &&
        board->state == stateBefore && !changing && !other->changing)
      board->FindMatches();
    Reset();
    return;
  }
  // The first case that fits decides: counts 4 and 5 only mark the first breaker, while 5 and 3
  // make this piece's next kind a rainbow. Two counts of 3 mark nothing. This has to be settled
  // before FindMatches starts the cascade.
  if (count1 == 4 && count2 == 4) {
    board->matches.MarkFirstColRowBreak(node->OrderOnBoard());
    board->matches.MarkSecondColRowBreak(other->node->OrderOnBoard());
  } else if (count1 == 4) {
    board->matches.MarkFirstColRowBreak(node->OrderOnBoard());
  } else if (count2 == 4) {
    board->matches.MarkSecondColRowBreak(other->node->OrderOnBoard());
  } else if (count1 >= 5) {
    SetNext(ITEM_TYPE::COOKIE_RAINBOW);
  } else if (count2 >= 5) {
    other->SetNext(ITEM_TYPE::COOKIE_RAINBOW);
  }
  board->FindMatches();
  Reset();
}

void Item::OnStartSwapBack() {
  SetSortingOrder(1);
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->SwapBackAudio();
  if (NewHelpController* help = NewHelpController::instance; help && help->Object().ActiveSelf())
    help->HideOnSwapBack();
}

// A second SwapItem would not undo the first: neighborNode is by now this piece's own cell, so
// both ends would be the same node. The cells are taken from the two pieces instead.
void Item::SwapItemBack() {
  Item* other = swapItem.Get();
  if (!other) return;
  // Undo SwapItem: this piece goes back to the cell the other one holds now, and the other back here.
  Node* mine = node;
  Node* theirs = other->node;
  mine->item = other;
  theirs->item = this;
  node = theirs;
  other->node = mine;
  Object().SetParent(&theirs->Object(), true);
  other->Object().SetParent(&mine->Object(), true);
  board->NotifyMove(mine, theirs);
  board->NotifyMove(theirs, mine);
}

void Item::OnCompleteSwapBack() {
  SetSortingOrder(0);
  SwapItemBack();
  Object().SetLocalPosition(board->NodeLocalPosition(node->i, node->j));
  Reset();
  // Released only after the cells, the position and the drag state are restored, so no new swap
  // starts from a half-undone one.
  board->lockSwap = false;
  board->ShowHint();
}

void Item::Reset() {
  drag = false;
  swapDirection = {};
  neighborNode = nullptr;
  swapItem = {};
}

// ---- Colour and kind ----

void Item::SetType(ITEM_TYPE kind, bool emitChange) {
  type = kind;
  if (auto* s = Sprite()) {
    const std::string sprite = SpriteOfResource(ItemResource(kind));
    if (!sprite.empty()) s->sprite = sprite;
  }
  if (emitChange && board) board->NotifyChange(this);
}

// Leaves out except and the colours above, left and right; the cell below is not looked at. With
// colours 1 to 4 in play, except 2, a 1 above and a 4 to the left, only 3 remains. The piece must
// already have a node.
void Item::GenerateColor(int except) {
  const LevelLoader* level = engine::Find<LevelLoader>();
  if (!level || level->usingColors.empty()) return;
  const auto& colors = level->usingColors;
  auto colourAt = [](const Node* n) { return n && n->GetItem() ? n->GetItem()->color : -1; };
  const int top = colourAt(node->TopNeighbor()), left = colourAt(node->LeftNeighbor()),
            right = colourAt(node->RightNeighbor());
  std::vector<int> candidates;
  for (int c : colors)
    if (c != except && c != top && c != left && c != right) candidates.push_back(c);
  // The fallback for when no candidate is left; otherwise a second draw replaces it.
  int chosen = colors[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(colors.size())))];
  if (!candidates.empty())
    chosen =
        candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
  if (chosen == except) {
    const int n = static_cast<int>(colors.size());
    chosen = except % n;
    // The remainder need not be a colour in play (it can be 0): then take the colour in play at
    // that position, so the piece always ends as a cookie of this level.
    if (std::find(colors.begin(), colors.end(), chosen) == colors.end())
      chosen = colors[static_cast<std::size_t>(chosen)];
  }
  color = chosen;
  ChangeSpriteAndType(chosen);
}

void Item::ChangeSpriteAndType(int itemColor) {
  if (itemColor < 1 || itemColor > 6) return;
  // The cookies of the six colours lie four apart in ITEM_TYPE: colour 1 gives 3, colour 2 gives 7
  // and colour 6 gives 23. Reordering that enum would break the cast.
  SetType(static_cast<ITEM_TYPE>(3 + 4 * (itemColor - 1)), true);
}

void Item::AttachEffect(engine::GameObject* effect) {
  if (effect) effect->SetParent(&Object(), false);
}

// The breaker is derived from the current cookie type, so a piece that is no cookie is left alone.
// The colour stays and picks the effect.
void Item::ChangeToBombBreaker() {
  if (!IsCookie()) return;
  SetType(GetBombBreaker(type), true);
  AttachEffect(board->InstantiateEffect(board->boomEffects, color));
}

void Item::ChangeToXBreaker() {
  if (!IsCookie()) return;
  SetType(GetXBreaker(type), true);
  AttachEffect(board->InstantiateEffect(board->xEffects, color));
}

void Item::ChangeToColRowBreaker() {
  if (!IsCookie()) return;
  if (engine::Random::Range(0, 2) == 0) {
    SetType(GetColumnBreaker(type), true);
    AttachEffect(board->InstantiateEffect(board->collumEffects, color));
  } else {
    SetType(GetRowBreaker(type), true);
    AttachEffect(board->InstantiateEffect(board->rowEffects, color));
  }
}

// Colour 0 lies outside the cookies' 1 to 6, so it cannot pick an effect; the list holds a single
// one, asked for with 1.
void Item::ChangeToRainbow() {
  color = 0;
  SetType(ITEM_TYPE::COOKIE_RAINBOW, true);
  AttachEffect(board->InstantiateEffect({board->rainbowEffect}, 1));
}

void Item::SetRandomNextType() {
  if (!IsCookie()) return;
  switch (engine::Random::Range(0, 3)) {
    case 0:
      SetNext(GetColumnBreaker(type));
      break;
    case 1:
      SetNext(GetRowBreaker(type));
      break;
    default:
      SetNext(GetBombBreaker(type));
      break;
  }
}

// ---- Falling ----

void Item::Drop() {
  // A piece already falling is not started again, so droppingItems counts it once.
  if (dropping) return;
  // Every piece of the board is asked after each pass; most have not moved and stay as they are.
  const Vec3 current = Object().LocalPosition();
  const bool straight = dropPath.size() < 2;
  const Vec3 target = straight ? board->NodeLocalPosition(node->i, node->j) : Vec3{};
  if (straight && std::abs(current.x - target.x) < 0.1f && std::abs(current.y - target.y) < 0.1f) return;
  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  if (!config) return;
  dropping = true;
  auto& tweens = GetWorld().Tweens();
  const float cell = config->dropTime;
  if (straight) {
    ++board->droppingItems;
    // The time grows with the height, which keeps the speed equal: a fall of three cells takes
    // three times dropTime.
    tweens.MoveTo(&Object(), target,
                  {.time = (current.y - target.y) / Board::kNodeSize * cell,
                   .ease = engine::Ease::Linear,
                   .local = true,
                   .onComplete = [this] { OnCompleteDrop(); }});
    return;
  }
  ++board->droppingItems;
  // Extends the path upwards to where the piece is, one cell at a time. For a piece two cells
  // above the first point, d goes from two cells to zero and points are added one and two cells
  // up, the highest ending up first.
  float d = current.y - dropPath.front().y;
  while (d > 0.1f) {
    dropPath.insert(dropPath.begin(), dropPath.front() + Vec3{0, Board::kNodeSize, 0});
    d -= Board::kNodeSize;
  }
  // Only height counts: a path ending three cells lower takes three times dropTime, however far it
  // goes sideways.
  const float duration = (current.y - dropPath.back().y) / Board::kNodeSize * cell;
  tweens.MovePath(&Object(), dropPath,
                  {.time = duration,
                   .ease = engine::Ease::Linear,
                   .local = true,
                   .pathSpline = false,
                   .onComplete = [this] { OnCompleteDrop(); }});
}

// Takes back the one count Drop added; the check on dropping keeps a repeated call from taking it
// twice. With dropPath cleared, the next fall is straight unless a new path is set.
void Item::OnCompleteDrop() {
  if (!dropping) return;
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->DropAudio();
  dropPath.clear();
  --board->droppingItems;
  dropping = false;
}

void Item::ChangeToGingerbread(ITEM_TYPE check) {
  if (!::IsGingerbread(check) || IsGingerbread()) return;
  // Never right under another gingerbread: the two would climb into each other.
  if (node)
    if (const Item* above = board->GetUpperItem(node); above && above->IsGingerbread()) return;
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->GingerbreadAudio();
  // Has to run before the colour and type change below, since both are read here for the old
  // cookie's explosion.
  if (IsCookie()) board->PlayEffect(CookieExplosionResource(color), Object().Position());
  color = ColorOf(check);
  SetType(check, true);
}

// ---- The growing breaker of a line-and-bomb swap ----

void Item::ChangeToBig() {
  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  if (changing || !config) return;
  // Tells OnCompleteSwap that this pair has acted, so it does not start the cascade itself, and
  // keeps a second call from starting another tween.
  changing = true;
  if (engine::SpriteRenderer* s = Sprite()) s->sortingLayerName = "Effect";
  GetWorld().Tweens().ScaleTo(&Object(), {2.5f, 2.5f, 0},
                              {.time = config->changingTime,
                               .ease = engine::Ease::Linear,
                               .onComplete = [this] { CompleteChangeToBig(); }});
}

// Starts the cascade that OnCompleteSwap left to the growing breaker, once Destroy has been called
// on the piece.
void Item::CompleteChangeToBig() {
  Destroy(false);
  board->FindMatches();
}
