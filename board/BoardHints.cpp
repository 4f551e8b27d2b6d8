#include "board/BoardHints.h"

#include <algorithm>
#include <array>
#include <limits>
#include <nlohmann/json.hpp>
#include <span>

#include "audio/AudioManager.h"
#include "board/Board.h"
#include "board/BoardGrid.h"
#include "board/BoardObserver.h"
#include "board/Item.h"
#include "board/LevelLoader.h"
#include "board/Node.h"
#include "config/ConfigGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/render/Graphic.h"
#include "ui/NewHelpController.h"
#include "ui/UITop.h"

// The search for a possible move, the no-move check with its regeneration, and the hint display.

namespace {

// A swap that lines up three of a colour: the mover steps into cell A, beside the two pieces of
// the line, all relative to A. The first eight bring the mover in across the line, the last four
// along it.
struct ColorMoveShape {
  int mi, mj, ai, aj, bi, bj;
};
constexpr ColorMoveShape kColorMoveShapes[12] = {
    {1, 0, 0, -1, 0, -2}, {-1, 0, 0, -1, 0, -2}, {1, 0, 0, 1, 0, 2},    {-1, 0, 0, 1, 0, 2},
    {0, 1, -1, 0, -2, 0}, {0, 1, 1, 0, 2, 0},    {0, -1, -1, 0, -2, 0}, {0, -1, 1, 0, 2, 0},
    {0, -1, 0, 1, 0, 2},  {0, 1, 0, -1, 0, -2},  {-1, 0, 1, 0, 2, 0},   {1, 0, -1, 0, -2, 0},
};

}  // namespace

bool BoardHints::GetHintByRainbowItem() {
  for (Node* n : board_.nodes) {
    Item* it = n->GetItem();
    if (!it || it->type != ITEM_TYPE::COOKIE_RAINBOW || !it->Movable()) continue;
    // Only a partner the swap accepts: a rainbow swapped with a marshmallow, a gingerbread or a
    // collectible is turned back, and a board whose only such pair is that must still regenerate.
    for (Node* side : {n->LeftNeighbor(), n->RightNeighbor(), n->TopNeighbor(), n->BottomNeighbor()}) {
      const Item* other = side ? side->GetItem() : nullptr;
      if (other && other->Movable() && IsSpecialSwap(it->type, other->type)) {
        hintItems = {engine::Ref<Item>(it)};
        return true;
      }
    }
  }
  return false;
}

bool BoardHints::GetHintByBreaker() {
  for (Node* n : board_.nodes) {
    Item* it = n->GetItem();
    if (!it || !IsBreaker(it->type) || !it->Movable()) continue;
    for (Node* side : {n->LeftNeighbor(), n->RightNeighbor(), n->TopNeighbor(), n->BottomNeighbor()}) {
      Item* other = side ? side->GetItem() : nullptr;
      if (other && IsBreaker(other->type) && other->Movable()) {
        hintItems = {engine::Ref<Item>(other), engine::Ref<Item>(it)};
        return true;
      }
    }
  }
  return false;
}

std::vector<int>& BoardHints::Shuffle(std::vector<int>& list) {
  for (int k = static_cast<int>(list.size()); k >= 2; --k)
    std::swap(list[static_cast<std::size_t>(engine::Random::Range(0, k))],
              list[static_cast<std::size_t>(k - 1)]);
  return list;
}

bool BoardHints::GetHintByColor() {
  LevelLoader* level = engine::Find<LevelLoader>();
  if (!level) return false;
  std::vector<int>& colors = level->usingColors;
  Shuffle(colors);
  // The search reads every cell many times over (twelve shapes and the four sides of each cell, per
  // colour): the board is read once into cells with a border of two empty ones, so no look needs a
  // bounds check.
  const BoardGrid grid(board_);
  constexpr int kBorder = 2;
  constexpr int kNoColour = std::numeric_limits<int>::min();
  const int width = grid.Columns() + 2 * kBorder;
  struct Cell {
    int colour = kNoColour;  // the colour of a matchable piece
    bool movable = false;
    Item* item = nullptr;
  };
  std::vector<Cell> cells(static_cast<std::size_t>((grid.Rows() + 2 * kBorder) * width));
  auto index = [width](int r, int j) {
    return static_cast<std::size_t>((r + kBorder) * width + j + kBorder);
  };
  auto at = [&](int r, int j) -> const Cell& { return cells[index(r, j)]; };
  for (int r = 0; r < grid.Rows(); ++r)
    for (int j = 0; j < grid.Columns(); ++j) {
      const GridCell& g = grid.At(r, j);
      Cell& cell = cells[index(r, j)];
      cell.item = g.item;
      cell.movable = g.item && g.movable;
      if (g.item && g.matchable) cell.colour = g.color;
    }
  auto found = [this](std::initializer_list<const Cell*> hinted) {
    hintItems.clear();
    for (const Cell* cell : hinted) hintItems.emplace_back(cell->item);
    return true;
  };
  for (int c : colors)
    for (int j = 0; j < grid.Columns(); ++j)
      for (int r = 0; r < grid.Rows(); ++r) {
        if (!at(r, j).movable) continue;
        for (const ColorMoveShape& p : kColorMoveShapes) {
          const Cell& mover = at(r + p.mi, j + p.mj);
          if (mover.colour != c || !mover.movable) continue;
          const Cell& first = at(r + p.ai, j + p.aj);
          const Cell& second = at(r + p.bi, j + p.bj);
          if (first.colour == c && second.colour == c) return found({&mover, &first, &second});
        }
        // A piece moving into the middle of a line: the sides of the colour, left, right, top, bottom.
        const Cell* sides[4] = {&at(r, j - 1), &at(r, j + 1), &at(r - 1, j), &at(r + 1, j)};
        const Cell* same[4];
        int n = 0, h = 0, v = 0;
        for (int k = 0; k < 4; ++k)
          if (sides[k]->colour == c) {
            same[n++] = sides[k];
            (k < 2 ? h : v) += 1;
          }
        if (n == 3) {
          if ((h < v && same[0]->movable) || (v < h && same[2]->movable))
            return found({same[0], same[1], same[2]});
        } else if (n == 4) {
          // Of four, the first movable side is the mover; the side opposite it is left out.
          const Cell *left = same[0], *right = same[1], *top = same[2], *bottom = same[3];
          if (left->movable) return found({left, top, bottom});
          if (right->movable) return found({right, top, bottom});
          if (top->movable) return found({left, right, top});
          if (bottom->movable) return found({left, right, bottom});
        }
      }
  hintItems.clear();
  return false;
}

void BoardHints::NoMoveRegenerate() {
  const LevelLoader* level = engine::Find<LevelLoader>();
  if (!level) return;
  for (Node* n : board_.nodes) {
    Item* it = n->GetItem();
    if (!it || !it->Movable() || !it->IsCookie()) continue;
    it->color = level->RandomColor();
    it->ChangeSpriteAndType(it->color);
  }
  if (board_.observer) board_.observer->OnRegenerate();
}

void BoardHints::RearmNoMoveCheck() {
  board_.StopSequence("CheckNoMatch");
  checkHintCall = 0;
}

void BoardHints::CheckNoMatch() {
  if (checkHintCall > 0) return;
  board_.StartSequence(CheckNoMatchSequence(), "CheckNoMatch");
}

engine::Sequence BoardHints::CheckNoMatchSequence() {
  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  if (!config || !config->showHint || board_.moveLeft <= 0) {
    ++checkHintCall;  // taken and kept: no later check runs until someone resets it
    co_return;
  }
  ++checkHintCall;
  co_await engine::PollWhile(&board_, &Board::IsNotWaiting);
  co_await engine::PollWhile(&board_, &Board::IsLocked);
  engine::World& w = board_.GetWorld();
  if (GetHintByRainbowItem() || GetHintByBreaker() || GetHintByColor() || w.Find("NoMatchesdPopup(Clone)")) {
    --checkHintCall;
    co_return;
  }
  board_.SetState(GAME_STATE::NO_MATCHES_REGENERATING);
  board_.TakeSwapLock();
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->PopupNoMatchesAudio();
  board_.OpenPopup("NoMatchesdPopup");
  co_await engine::Seconds(1.0);
  board_.ClosePopup("NoMatchesdPopup");
  co_await engine::Seconds(0.5);
  float width = 2 * 5.0f * 0.5625f;
  if (engine::Camera* cam = engine::Camera::Main(w)) width = 2 * cam->orthographicSize * cam->Aspect();
  const engine::Vec3 home = board_.Object().Position();
  w.Tweens().MoveTo(&board_.Object(), {-width, home.y, home.z},
                    {.time = 0.5f, .ease = engine::Ease::EaseOutBack});
  co_await engine::Seconds(0.5);
  // Recolouring at random finds a move at once on an open board, but on a board mostly held by
  // obstacles it may never: after a bounded number of tries a move is made on purpose, and a board
  // where no swap of its cookies can ever form a line ends the level as if the moves had run out.
  bool canMove = true;
  NoMoveRegenerate();
  for (int tries = 1; !GetHintByColor(); ++tries) {
    if (tries >= kRegenerateTries) {
      canMove = NoMoveMakeMove();
      if (!canMove)
        engine::Log::Warning(
            "no-move check: no swap of the cookies left on the board can form a line; the level ends");
      break;
    }
    NoMoveRegenerate();
    co_await engine::NextFrame();
  }
  w.Tweens().MoveTo(&board_.Object(), {0, home.y, home.z}, {.time = 0.5f, .ease = engine::Ease::EaseOutBack});
  co_await engine::Seconds(0.5);
  if (!canMove) {
    const int before = board_.moveLeft;
    board_.SetMoveLeft(0);
    if (UITop* top = w.FindComponent<UITop>()) top->UpdateMoveAmount(0, before);
  }
  board_.SetState(GAME_STATE::WAITING_USER_SWAP);
  board_.FindMatches();
  --checkHintCall;
}

bool BoardHints::NoMoveMakeMove() {
  // Shapes the colour search finds, with the mover coming in across the line, a movable piece at A
  // and only cookies a regeneration may recolour for the three.
  auto recolourable = [this](int i, int j) -> Item* {
    const Node* n = board_.GetNode(i, j);
    Item* it = n ? n->GetItem() : nullptr;
    return it && it->Movable() && it->IsCookie() ? it : nullptr;
  };
  std::vector<std::array<Item*, 3>> candidates;
  for (int r = 0; r < board_.Rows(); ++r)
    for (int j = 0; j < board_.Columns(); ++j) {
      const Node* a = board_.GetNode(r, j);
      if (!a || !a->GetItem() || !a->GetItem()->Movable()) continue;
      for (const ColorMoveShape& p : std::span(kColorMoveShapes).first<8>()) {
        Item* mover = recolourable(r + p.mi, j + p.mj);
        Item* first = recolourable(r + p.ai, j + p.aj);
        Item* second = recolourable(r + p.bi, j + p.bj);
        if (mover && first && second) candidates.push_back({mover, first, second});
      }
    }
  const LevelLoader* level = engine::Find<LevelLoader>();
  const int color = level ? level->RandomColor() : 0;
  if (candidates.empty() || color < 1) return false;
  for (Item* it :
       candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))]) {
    it->color = color;
    it->ChangeSpriteAndType(color);
  }
  if (board_.observer) board_.observer->OnRegenerate();
  return GetHintByColor();
}

void BoardHints::ShowEffHint(Item* item) {
  if (objEffHint.empty() || !item) return;
  const engine::Prefab* prefab = engine::Prefab::Get(objEffHint);
  if (!prefab) return;
  engine::GameObject* fx = prefab->Instantiate(board_.GetWorld(), &item->Object());
  fx->SetLocalPosition({});
  EffHintList.push_back(fx->Handle());
}

void BoardHints::DestroyEffHint() {
  for (auto& h : EffHintList)
    if (engine::GameObject* o = h.Get()) board_.GetWorld().Destroy(o);
  EffHintList.clear();
}

void BoardHints::OnCompleteShowHint(Item* item) {
  if (item) board_.GetWorld().Tweens().RotateTo(&item->Object(), 0, {.time = 0.2f});
}

void BoardHints::ShowHint() {
  DestroyEffHint();
  if (showHintCall > 0) return;
  board_.StartSequence(ShowHintSequence(), "ShowHint");
}

engine::Sequence BoardHints::ShowHintSequence() {
  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  if (!config || !config->showHint) {
    ++showHintCall;
    co_return;
  }
  ++showHintCall;
  co_await engine::PollWhile(&board_, &Board::IsNotWaiting);
  co_await engine::PollWhile(&board_, &Board::IsLocked);
  // The swap that started before this display (an invalid one, say) has emptied the hint: find
  // the move again, or the display would show nothing.
  if (hintItems.empty() && !GetHintByRainbowItem() && !GetHintByBreaker()) GetHintByColor();
  auto& tweens = board_.GetWorld().Tweens();
  for (Item* it : board_.GetListItems()) {
    if (!it || std::find(hintItems.begin(), hintItems.end(), engine::Ref<Item>(it)) != hintItems.end())
      continue;
    tweens.Stop(&it->Object(), "HintAnimation");
    it->Object().SetLocalRotation(0);
  }
  std::vector<int> cells;
  for (auto& ref : hintItems) {
    Item* it = ref.Get();
    if (!it) continue;
    if (it->node) cells.push_back(it->node->OrderOnBoard());
    ShowEffHint(it);
    const engine::Ref<Item> handle(it);
    tweens.ShakeRotation(
        &it->Object(), 0,
        {.name = "HintAnimation", .time = 1, .ease = engine::Ease::EaseOutBack, .onComplete = [this, handle] {
           OnCompleteShowHint(handle.Get());
         }});
  }
  if (board_.observer && !hintItems.empty()) board_.observer->OnHint(cells);
  if (!hintItems.empty()) co_await engine::Seconds(1.5);
  --showHintCall;
  CheckNoMatch();
}

void BoardHints::HideHint() {
  auto& tweens = board_.GetWorld().Tweens();
  for (auto& ref : hintItems)
    if (Item* it = ref.Get()) {
      tweens.Stop(&it->Object(), "HintAnimation");
      tweens.RotateTo(&it->Object(), 0, {.time = 0.2f});
    }
  DestroyEffHint();
  hintItems.clear();
}

void BoardHints::UpdateHintTime() {
  if (engine::GameObject* o = txHintTime.Get())
    if (auto* t = o->GetComponent<engine::Text>()) t->text = std::to_string(m_iHintCount);
}

void BoardHints::SetRewardHintTime() {
  m_iHintCount += m_iHintReward;
  UpdateHintTime();
}

void BoardHints::OnClick_ShowHint() {
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
  if (NewHelpController* help = NewHelpController::instance) help->HintPressed();
  if (checkHintPress > 0) return;
  board_.StartSequence(HintRequest(), "HintRequest");
}

engine::Sequence BoardHints::HintRequest() {
  ++checkHintPress;
  if (m_iHintCount <= 0) {
    m_iHintCount = 0;
    UpdateHintTime();
    if (engine::GameObject* g = objHintGroup.Get()) g->SetActive(true);
  } else if (board_.state == GAME_STATE::WAITING_USER_SWAP) {
    --m_iHintCount;
    UpdateHintTime();
    ShowHint();
  }
  co_await engine::Seconds(2.0);
  --checkHintPress;
}
