#include "sim/BoardActions.h"

#include "board/Board.h"
#include "board/Booster.h"
#include "engine/backend/headless/HeadlessRuntime.h"
#include "engine/core/GameObject.h"
#include "engine/render/RectTransform.h"
#include "ui/AnimatedButton.h"

bool BoardLevelEnded(const Board& b) {
  // The result is stored and no sequence of the move is left.
  return b.levelFlow.LevelEnded() && !b.lockSwap && b.matching == 0 && b.state == GAME_STATE::OPENING_POPUP;
}

bool BoardReady(const Board& board) {
  return board.AcceptsInput() || BoardLevelEnded(board);
}

bool BoardReadyFor(const Board& board, const ScenarioAction& a) {
  if (a.kind == ScenarioAction::Kind::Skip)
    return board.state == GAME_STATE::PRE_WIN_AUTO_PLAYING || BoardLevelEnded(board);
  return BoardReady(board);
}

namespace {

void PressBooster(engine::HeadlessRuntime& rt, BOOSTER_TYPE type) {
  Booster* bar = Booster::instance;
  if (!bar) return;
  // Press the bar's button as a finger would: its click acts a tenth of a second later.
  engine::ObjectHandle button;
  switch (type) {
    case BOOSTER_TYPE::SINGLE_BREAKER:
      button = bar->singleBooster;
      break;
    case BOOSTER_TYPE::ROW_BREAKER:
      button = bar->rowBooster;
      break;
    case BOOSTER_TYPE::COLUMN_BREAKER:
      button = bar->columnBooster;
      break;
    case BOOSTER_TYPE::RAINBOW_BREAKER:
      button = bar->rainbowBooster;
      break;
    default:
      button = bar->ovenBooster;
      break;
  }
  engine::GameObject* o = button.Get();
  if (o && o->ActiveInHierarchy())
    if (auto* ab = o->GetComponent<AnimatedButton>()) ab->Press();
  rt.RunFor(0.15);
}

}  // namespace

bool ApplyBoardAction(engine::HeadlessRuntime& rt, Board& board, const ScenarioAction& a) {
  switch (a.kind) {
    case ScenarioAction::Kind::Wait:
      rt.RunFor(a.seconds);
      return true;
    case ScenarioAction::Kind::Hint:
      board.OnClick_ShowHint();
      rt.Frame();
      return true;
    case ScenarioAction::Kind::Skip:
      // A finger on the tap-to-skip panel; the pre-win play sees the skip at its next check.
      if (engine::GameObject* panel = board.levelFlow.TapToSkipPanel(); panel && panel->ActiveInHierarchy()) {
        engine::Vec3 centre = panel->Position();
        if (const auto* r = panel->GetComponent<engine::RectTransform>()) {
          const auto box = r->LocalRect();
          centre = panel->TransformPoint({box.x + box.w / 2, box.y + box.h / 2, 0});
        }
        const engine::Vec2 at = rt.WorldToScreen(centre);
        rt.PointerDown(at);
        rt.Frame();
        rt.PointerUp(at);
      }
      rt.Frame();
      return true;
    case ScenarioAction::Kind::Booster:
      PressBooster(rt, a.booster);
      return true;
    default:
      break;
  }
  if (!board.GetNode(a.i, a.j)) return false;
  // The play screen may scale the board to fit (BoardFit): a finger goes where the cell shows.
  const engine::Vec3 from = board.Object().TransformPoint(board.NodeLocalPosition(a.i, a.j));
  const float cell = Board::kNodeSize * board.Object().LocalScale().x;
  rt.PointerDownAt(from);
  rt.Frame();
  if (a.kind == ScenarioAction::Kind::Swap) {
    engine::Vec3 step;
    switch (a.direction) {
      case SWAP_DIRECTION::LEFT:
        step = {-cell, 0, 0};
        break;
      case SWAP_DIRECTION::RIGHT:
        step = {cell, 0, 0};
        break;
      case SWAP_DIRECTION::TOP:
        step = {0, cell, 0};
        break;
      default:
        step = {0, -cell, 0};
        break;
    }
    rt.PointerMoveTo(from + step);
    rt.Frame();
    rt.PointerUpAt(from + step);
  } else {
    rt.PointerUpAt(from);
  }
  rt.Frame();
  // A swap animates for a while before the board locks: let it get under way.
  rt.RunFor(0.05);
  return true;
}
