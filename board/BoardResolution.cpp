/*
 * Plays out a move: destroys the lines, lets pieces fall, refills the gaps and repeats until the
 * board rests, then goes on to the next turn or the end of the move. DestroyMatches drives this as
 * a sequence and waits between steps until the board has finished destroying, dropping or flying.
 * Drop first settles the grid, giving each piece its cell, and only then starts the motion.
 * Sequences can overlap; they share board_.matching, and one that finds others still counted
 * leaves the end of the move to them.
 */
#include "board/BoardResolution.h"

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

void BoardResolution::FindMatches() {
  board_.StartSequence(DestroyMatches(), "DestroyMatches");
}

engine::Sequence BoardResolution::DestroyMatches() {
  // Each way out has to lower this again, or later sequences would leave before the end of the
  // move and the input would not be released here.
  ++board_.matching;
  std::vector<MatchList> matches = board_.GetMatches(FIND_DIRECTION::NONE, 3);
  while (true) {
    // Destroy pass: breaker rules per list, then every piece of the list.
    const int m = static_cast<int>(matches.size());
    for (const MatchList& list : matches) {
      const int n = static_cast<int>(list.size());
      // Each piece in a line brings its own list, so m counts the pieces in lines. A lone line of
      // four has n = 4 and m = 4 and reaches the column or row rule, while an L of five has n = 3
      // and m = 5 and comes here. Two separate threes give m = 6 and come here too, but without a
      // crossing nothing is set.
      if ((n == 3 || n == 4) && (m == 5 || m == 6)) {
        board_.matches.SetBombBreakerOrXBreakerCombine(board_.GetMatches(FIND_DIRECTION::ROW, 3));
      } else if (n == 3 && m > 3 && !board_.matches.HasColRowBreakMark()) {
        board_.matches.SetBombBreakerOrXBreakerCombine(board_.GetMatches(FIND_DIRECTION::ROW, 3));
      } else if (n == 4) {
        board_.matches.SetColRowBreakerCombine(list);
      } else if (n > 4) {
        board_.matches.SetRainbowCombine(list);
      }
      // Destroying one piece may affect others of the list, so each is held as a ref and looked up
      // again before its call.
      std::vector<engine::Ref<Item>> refs(list.begin(), list.end());
      for (auto& r : refs)
        if (Item* it = r.Get()) it->Destroy(false);
    }
    co_await engine::PollWhile(&board_, &Board::IsDestroying);
    co_await engine::EndOfFrame();
    Drop();
    co_await engine::PollWhile(&board_, &Board::IsDropping);
    co_await engine::EndOfFrame();
    // The lines the board rests with are the next pass's: nothing changes the board in between
    // unless collectibles are taken.
    matches = board_.GetMatches(FIND_DIRECTION::NONE, 3);
    // A collectible is taken only when no line is left. Each further pass raises dropTime, which
    // decides on the encouraging popup below.
    if (!matches.empty() || board_.CollectCollectible()) {
      ++board_.dropTime;
      // Even if this finds no line, the next pass is needed: it waits for the collectible to go
      // and then fills its cell.
      if (matches.empty()) matches = board_.GetMatches(FIND_DIRECTION::NONE, 3);
      continue;
    }
    break;
  }
  co_await engine::PollWhile(&board_, &Board::IsFlying);
  co_await engine::EndOfFrame();
  if (board_.matching > 1) {
    --board_.matching;
    co_return;
  }
  if (board_.state == GAME_STATE::WAITING_USER_SWAP) {
    const bool targetsLeft = board_.target1Left != 0 || board_.target2Left != 0 || board_.target3Left != 0 ||
                             board_.target4Left != 0;
    if (board_.moveLeft > 0 && targetsLeft) {
      if (board_.MoveGingerbread()) {
        const ConfigGameManager* config = engine::Find<ConfigGameManager>();
        co_await engine::Seconds(config ? config->swapTime : 0);
        co_await engine::Seconds(0.2);
        // Starts another sequence without waiting for it, so the steps below run on while the new
        // one counts itself in matching.
        FindMatches();
      }
      if (board_.GenerateGingerbread()) {
        co_await engine::Seconds(0.2);
        FindMatches();
      }
      if (board_.IsShowingTutorial())
        board_.ShowTutorialStep();
      else
        board_.CheckNoMatch();
    } else {
      board_.EndOfMove();
    }
  }
  --board_.matching;
  const unsigned takes = board_.lockTakes;
  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  if (config && board_.dropTime >= config->encouragingPopup &&
      board_.state == GAME_STATE::WAITING_USER_SWAP && !board_.showingInspiringPopup)
    board_.ShowInspiringPopup();
  co_await engine::Seconds(0.2);
  // A sequence started at the end of this move (gingerbread) may still be running: it releases the
  // input when it ends, and a release from here would open the board in the middle of it. A lock
  // taken during the wait (the no-move regeneration, or the player's next swap once another
  // sequence has opened the board) belongs to whoever took it.
  if (board_.matching == 0 && board_.lockTakes == takes) board_.lockSwap = false;
}

// The order matters: pieces already on the board fall first, so new ones are made only for cells
// still empty. Move then fills gaps that a straight fall does not reach, and DropItems comes last,
// when the cells are settled.
void BoardResolution::Drop() {
  SetDropTargets();
  GenerateNewItems(true, {});
  Move();
  DropItems();
}

// The target must be empty, as its piece would be overwritten. Node and piece refer to each other,
// so both sides change together.
void BoardResolution::MoveItem(Node* from, Node* to) {
  Item* p = from->GetItem();
  if (!p) return;
  to->item = p;
  p->node = to;
  from->item = {};
  p->Object().SetParent(&to->Object(), true);
  board_.NotifyMove(from, to);
}

void BoardResolution::SetDropTargets() {
  // Goes from the bottom row up, so a lower piece has left its cell before the one above looks for
  // room.
  for (int j = 0; j < board_.Columns(); ++j)
    for (int i = board_.Rows() - 1; i >= 0; --i) {
      Node* n = board_.GetNode(i, j);
      Item* p = n ? n->GetItem() : nullptr;
      if (!p) continue;
      // Most pieces rest on another: nothing moves, whatever the cells' kinds (the tests below
      // only read the board).
      Node* t = n->BottomNeighbor();
      if (!t || t->HasItem()) continue;
      if (!p->Movable() || !t->CanGoThrough()) continue;
      for (int r = i + 2; r < board_.Rows(); ++r) {
        Node* c = board_.GetNode(r, j);
        if (!c) continue;
        // t is the deepest empty cell so far that can store a piece. It is set before the stop
        // test, so a cell that holds a piece but lets none through can still be the landing place.
        if (!c->HasItem() && c->CanStoreItem()) t = c;
        if (!c->CanGoThrough() || (c->HasItem() && !c->GetItem()->Movable())) break;
      }
      // The cell right below may let pieces through without storing them; if nothing deeper was
      // found, the piece stays.
      if (!t->HasItem() && t->CanStoreItem()) MoveItem(n, t);
    }
}

// A zero pos means that no starting place is given and the start is worked out per column.
void BoardResolution::GenerateNewItems(bool IsDrop, Vec3 pos) {
  const LevelLoader* loader = engine::Find<LevelLoader>();
  if (!loader) return;
  const LevelLoader& level = *loader;
  // Allows one marshmallow per call; Move calls this again after its shifts, so a whole drop may
  // bring more.
  bool marshmallowMade = false;
  for (int j = 0; j < board_.Columns(); ++j) {
    int a = -1;
    for (int i = board_.Rows() - 1; i >= 0; --i) {
      Node* n = board_.GetNode(i, j);
      if (!n || n->HasItem() || !n->CanGenerateNewItem()) continue;
      std::vector<ITEM_TYPE> collectibles;
      if (i == 0) {
        collectibles = board_.CheckGenerateCollectible();
        // An empty marker list allows every column.
        const auto& markers = level.collectibleGenerateMarkers;
        if (!markers.empty() && std::find(markers.begin(), markers.end(), j) == markers.end())
          collectibles.clear();
      }
      const bool marshmallowAllowed = board_.CheckGenerateMarshmallow();
      Vec3 start = board_.NodeLocalPosition(i, j);
      if (IsDrop) {
        if (!(pos == Vec3{})) {
          start = pos + Vec3{0, Board::kNodeSize, 0};
        } else {
          int p = 0;
          for (int r = 0; r < board_.Rows(); ++r) {
            const Node* c = board_.GetNode(r, j);
            if (!c || !c->GetTile() || c->GetTile()->type != TILE_TYPE::PASS_THROUGH) break;
            ++p;
          }
          // a is the lowest cell filled in this column and gives its pieces one shared lift. With
          // rows 0 to 2 empty and p = 0 the lift is 3 cells, so they start at the levels of rows
          // -1, -2 and -3, already in order. With one pass-through cell on top and rows 1 to 3
          // empty, it is 3 + 1 - 1 = 3, and the first piece starts level with row 0.
          if (a == -1) a = i;
          start = board_.NodeLocalPosition(i, j) + Vec3{0, (a + 1 - p) * Board::kNodeSize, 0};
        }
      }
      Item* piece = nullptr;
      // If this draw fails, the marshmallow still gets its own, and a random cookie is the last
      // resort.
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
      board_.NotifySpawn(piece, "refill");
    }
  }
}

void BoardResolution::Move() {
  for (int i = board_.Rows() - 1; i >= 0; --i)
    for (int j = 0; j < board_.Columns(); ++j) {
      Node* n = board_.GetNode(i, j);
      if (!n || n->HasItem() || !n->CanStoreItem()) continue;
      Node* s = n->GetSourceNode();
      if (!s) continue;
      const Vec3 pos = board_.ColumnFirstItemPosition(0, s->j);
      std::vector<Vec3> path = n->GetMovePath();
      path.push_back(board_.NodeLocalPosition(s->i, s->j));
      // Read before MoveItem, which empties s.
      Item* piece = s->GetItem();
      MoveItem(s, n);
      if (piece && path.size() > 1) {
        // The path was built with the source as its last point, so it is turned round to begin
        // there.
        std::reverse(path.begin(), path.end());
        piece->dropPath = std::move(path);
      }
      // The source cell is now empty, so the board settles and refills before the next gap looks
      // for a source.
      SetDropTargets();
      GenerateNewItems(true, pos);
    }
}

// Calls Drop on each piece, moved or not; DestroyMatches then waits while the board is dropping.
void BoardResolution::DropItems() {
  for (int j = 0; j < board_.Columns(); ++j)
    for (int i = board_.Rows() - 1; i >= 0; --i)
      if (Node* n = board_.GetNode(i, j))
        if (Item* it = n->GetItem()) it->Drop();
}
