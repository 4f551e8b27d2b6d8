#include <algorithm>

#include "board/Board.h"
#include "board/Item.h"
#include "board/LevelLoader.h"
#include "board/Node.h"
#include "board/Tile.h"
#include "config/ConfigGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

using engine::Vec3;

void Board::FindMatches() {
  StartSequence(DestroyMatches(), "DestroyMatches");
}

engine::Sequence Board::DestroyMatches() {
  ++matching;
  while (true) {
    // Destroy pass: breaker rules per list, then every piece of the list.
    const auto matches = GetMatches(FIND_DIRECTION::NONE, 3);
    const int m = static_cast<int>(matches.size());
    for (const MatchList& list : matches) {
      const int n = static_cast<int>(list.size());
      if ((n == 3 || n == 4) && (m == 5 || m == 6)) {
        SetBombBreakerOrXBreakerCombine(GetMatches(FIND_DIRECTION::ROW, 3));
      } else if (n == 3 && m > 3 && m_iMark1PosColRowBreak == -1 && m_iMark2PosColRowBreak == -1) {
        SetBombBreakerOrXBreakerCombine(GetMatches(FIND_DIRECTION::ROW, 3));
      } else if (n == 4) {
        SetColRowBreakerCombine(list);
      } else if (n > 4) {
        SetRainbowCombine(list);
      }
      std::vector<engine::Ref<Item>> refs(list.begin(), list.end());
      for (auto& r : refs)
        if (Item* it = r.Get()) it->Destroy(false);
    }
    co_await engine::PollWhile(this, &Board::IsDestroying);
    co_await engine::EndOfFrame();
    Drop();
    co_await engine::PollWhile(this, &Board::IsDropping);
    co_await engine::EndOfFrame();
    if (!GetMatches(FIND_DIRECTION::NONE, 3).empty() || CollectCollectible()) {
      ++dropTime;
      continue;
    }
    break;
  }
  co_await engine::PollWhile(this, &Board::IsFlying);
  co_await engine::EndOfFrame();
  if (matching > 1) {
    --matching;
    co_return;
  }
  if (state == GAME_STATE::WAITING_USER_SWAP) {
    const bool targetsLeft = target1Left != 0 || target2Left != 0 || target3Left != 0 || target4Left != 0;
    if (moveLeft > 0 && targetsLeft) {
      if (MoveGingerbread()) {
        const ConfigGameManager* config = engine::Find<ConfigGameManager>();
        co_await engine::Seconds(config ? config->swapTime : 0);
        co_await engine::Seconds(0.2);
        FindMatches();
      }
      if (GenerateGingerbread()) {
        co_await engine::Seconds(0.2);
        FindMatches();
      }
      if (IsShowingTutorial())
        ShowTutorialStep();
      else
        CheckNoMatch();
    } else {
      EndOfMove();
    }
  }
  --matching;
  const unsigned takes = lockTakes;
  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  if (config && dropTime >= config->encouragingPopup && state == GAME_STATE::WAITING_USER_SWAP &&
      !showingInspiringPopup)
    ShowInspiringPopup();
  co_await engine::Seconds(0.2);
  // A sequence started at the end of this move (gingerbread) may still be running: it releases the
  // input when it ends, and a release from here would open the board in the middle of it. A lock
  // taken during the wait (the no-move regeneration, or the player's next swap once another
  // sequence has opened the board) belongs to whoever took it.
  if (matching == 0 && lockTakes == takes) lockSwap = false;
}

void Board::Drop() {
  SetDropTargets();
  GenerateNewItems(true, {});
  Move();
  DropItems();
}

void Board::MoveItem(Node* from, Node* to) {
  Item* p = from->GetItem();
  if (!p) return;
  to->item = p;
  p->node = to;
  from->item = {};
  p->Object().SetParent(&to->Object(), true);
  NotifyMove(from, to);
}

void Board::SetDropTargets() {
  for (int j = 0; j < columns_; ++j)
    for (int i = rows_ - 1; i >= 0; --i) {
      Node* n = GetNode(i, j);
      Item* p = n ? n->GetItem() : nullptr;
      if (!p || !p->Movable()) continue;
      Node* t = n->BottomNeighbor();
      if (!t || !t->CanGoThrough()) continue;
      if (!t->HasItem()) {
        for (int r = i + 2; r < rows_; ++r) {
          Node* c = GetNode(r, j);
          if (!c) continue;
          if (!c->HasItem() && c->CanStoreItem()) t = c;
          if (!c->CanGoThrough() || (c->HasItem() && !c->GetItem()->Movable())) break;
        }
      }
      if (!t->HasItem() && t->CanStoreItem()) MoveItem(n, t);
    }
}

void Board::GenerateNewItems(bool IsDrop, Vec3 pos) {
  const LevelLoader* loader = engine::Find<LevelLoader>();
  if (!loader) return;
  const LevelLoader& level = *loader;
  bool marshmallowMade = false;
  for (int j = 0; j < columns_; ++j) {
    int a = -1;
    for (int i = rows_ - 1; i >= 0; --i) {
      Node* n = GetNode(i, j);
      if (!n || n->HasItem() || !n->CanGenerateNewItem()) continue;
      std::vector<ITEM_TYPE> collectibles;
      if (i == 0) {
        collectibles = CheckGenerateCollectible();
        const auto& markers = level.collectibleGenerateMarkers;
        if (!markers.empty() && std::find(markers.begin(), markers.end(), j) == markers.end())
          collectibles.clear();
      }
      const bool marshmallowAllowed = CheckGenerateMarshmallow();
      Vec3 start = NodeLocalPosition(i, j);
      if (IsDrop) {
        if (!(pos == Vec3{})) {
          start = pos + Vec3{0, kNodeSize, 0};
        } else {
          int p = 0;
          for (int r = 0; r < rows_; ++r) {
            const Node* c = GetNode(r, j);
            if (!c || !c->GetTile() || c->GetTile()->type != TILE_TYPE::PASS_THROUGH) break;
            ++p;
          }
          if (a == -1) a = i;
          start = NodeLocalPosition(i, j) + Vec3{0, (a + 1 - p) * kNodeSize, 0};
        }
      }
      Item* piece = nullptr;
      if (!collectibles.empty() && engine::Random::Range(0, 2) == 1) {
        const ITEM_TYPE kind = collectibles[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(collectibles.size())))];
        piece = n->GenerateItem(kind);
      } else if (marshmallowAllowed && engine::Random::Range(0, 2) == 1 && !marshmallowMade) {
        piece = n->GenerateItem(ITEM_TYPE::MARSHMALLOW);
        marshmallowMade = true;
      } else {
        piece = n->GenerateItem(ITEM_TYPE::COOKIE_RAMDOM);
      }
      if (!piece) continue;
      piece->Object().SetLocalPosition(start);
      NotifySpawn(piece, "refill");
    }
  }
}

void Board::Move() {
  for (int i = rows_ - 1; i >= 0; --i)
    for (int j = 0; j < columns_; ++j) {
      Node* n = GetNode(i, j);
      if (!n || n->HasItem() || !n->CanStoreItem()) continue;
      Node* s = n->GetSourceNode();
      if (!s) continue;
      const Vec3 pos = ColumnFirstItemPosition(0, s->j);
      std::vector<Vec3> path = n->GetMovePath();
      path.push_back(NodeLocalPosition(s->i, s->j));
      Item* piece = s->GetItem();
      MoveItem(s, n);
      if (piece && path.size() > 1) {
        std::reverse(path.begin(), path.end());
        piece->dropPath = std::move(path);
      }
      SetDropTargets();
      GenerateNewItems(true, pos);
    }
}

void Board::DropItems() {
  for (int j = 0; j < columns_; ++j)
    for (int i = rows_ - 1; i >= 0; --i)
      if (Node* n = GetNode(i, j))
        if (Item* it = n->GetItem()) it->Drop();
}
