/*
 * Runs one level on the grid: Start copies the loaded moves and targets into the board, builds the
 * cells and passes control to the level flow, and Update then turns pointer presses into drags or
 * booster hits while the state is WAITING_USER_SWAP. Matching, dropping, targets and hints are
 * left to member parts that work on this object's counters and swap lock. State, moves and score
 * have setters that also inform the observer. The remaining code places cells, opens popups and
 * plays effects.
 */
#include "board/Board.h"

#include <nlohmann/json.hpp>

#include "board/BoardObserver.h"
#include "board/EffectWarmUp.h"
#include "board/Item.h"
#include "board/LevelLoader.h"
#include "board/Node.h"
#include "config/ConfigGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/input/Collider2D.h"
#include "engine/input/Physics2D.h"
#include "engine/input/PointerInput.h"
#include "ui/Popup.h"
#include "ui/PopupOpener.h"

using engine::Vec3;

// The hint effect's name goes straight into `hints`; the level flow and the targets pick their own
// keys out of the same settings object.
void Board::Configure(const nlohmann::json& s) {
  engine::ReadSetting(s, "boomEffects", boomEffects);
  engine::ReadSetting(s, "collumEffects", collumEffects);
  engine::ReadSetting(s, "rowEffects", rowEffects);
  engine::ReadSetting(s, "xEffects", xEffects);
  engine::ReadSetting(s, "rainbowEffect", rainbowEffect);
  engine::ReadSetting(s, "breakerMadeEffect", breakerMadeEffect);
  engine::ReadSetting(s, "objEffHint", hints.objEffHint);
  engine::ReadSetting(s, "popupFolder", popupFolder);
  levelFlow.Configure(s);
  targets.Configure(s);
}

void Board::Awake() {
  LevelLoader* loader = engine::Find<LevelLoader>();
  // A play scene opened directly, with no level chosen: it plays level 0. A level loaded before
  // (by the map, or any file a tool plays as level 0) stays.
  if (loader && loader->level == 0 && !loader->HasLevel()) loader->LoadLevel();
}

void Board::Start() {
  engine::Log::Info("-------------- Start Board");
  LevelLoader* loader = engine::Find<LevelLoader>();
  // Leaving here keeps the state at PREPARING_LEVEL, so Update never gets as far as reading the
  // pointer for an empty board.
  if (!loader || !engine::Find<ConfigGameManager>() || loader->column <= 0 || loader->row <= 0) {
    engine::Log::Error("board: no level loaded or no configuration; the board stays empty");
    return;
  }
  levelFlow.FindSceneObjects();
  SetState(GAME_STATE::PREPARING_LEVEL);
  LevelName = loader->level;
  SetMoveLeft(loader->moves);
  target1Left = loader->target1Amount;
  target2Left = loader->target2Amount;
  target3Left = loader->target3Amount;
  target4Left = loader->target4Amount;
  levelFlow.ReadBestScore();
  GenerateBoard();
  WarmEffectPictures(*this);
  // The start boosters come after the clearing of lines: the clearing recolours random pieces into
  // plain cookies and would take a bought bomb away. A bomb keeps its cookie's colour and a rainbow
  // has none, so neither makes a line.
  GenerateNoMatches();
  BeginBooster();
  levelFlow.BeginLevel();
  targets.FindTargetPanels();
}

// Stricter than the test in Update, which leaves out IsIdle: here no piece may be in the middle of
// being destroyed, dropping, flying or matching.
bool Board::AcceptsInput() const {
  return state == GAME_STATE::WAITING_USER_SWAP && !lockSwap && moveLeft > 0 && IsIdle();
}

void Board::Update() {
  engine::World& w = GetWorld();
  if (state == GAME_STATE::WAITING_USER_SWAP && !lockSwap && moveLeft > 0) {
    bool swallowed = false;
    if (const ConfigGameManager* config = engine::Find<ConfigGameManager>();
        config && config->touchIsSwallowed) {
      // With the setting on, an open help object takes the touch and the board ignores it. Without
      // a configuration nothing is swallowed.
      for (const char* name : {"HelpPanel", "Help"})
        if (w.Find(name)) swallowed = true;
    }
    auto& pointer = w.Service<engine::PointerInput>();
    if (!swallowed && (pointer.Pressed() || pointer.Released())) {
      engine::Camera* cam = engine::Camera::Main(w);
      // Without a main camera the pointer's position is used directly as world coordinates.
      const Vec3 p = cam ? cam->ScreenToWorldPoint(pointer.Position())
                         : Vec3{pointer.Position().x, pointer.Position().y, 0};
      Item* under = nullptr;
      // Colliders that carry no piece of this board are turned down, so the search goes on past
      // them.
      w.Service<engine::Physics2D>().FirstOverlap({p.x, p.y}, [&](engine::Collider2D* c) {
        Item* it = c->Object().GetComponent<Item>();
        if (it && it->board == this) under = it;
        return under != nullptr;
      });
      // With no booster armed a press starts a drag. With one armed the press is spent on the
      // booster and no drag begins.
      if (boosters.Armed() == BOOSTER_TYPE::NONE) {
        if (pointer.Pressed() && under && under->Movable()) {
          under->drag = true;
          // Held as a Ref, so a piece destroyed during its drag reads as null below instead of
          // dangling.
          dragging_.emplace_back(under);
          under->mousePostion = p;
          under->deltaPosition = {};
          gingerbread.NewMove();
        }
        if (pointer.Released() && under) {
          // The piece is still in `dragging_`, so it gets one more UpdateDrag this frame before
          // the clean-up at the end removes it.
          under->drag = false;
          under->swapDirection = {};
        }
      } else if (pointer.Pressed() && under) {
        DestroyBoosterItems(under);
      }
    }
  }
  // Placed after the input block, so a board that settles in this frame takes its first press in
  // the next one at the earliest.
  if (state == GAME_STATE::DESTROYING_ITEMS && !lockSwap && IsIdle()) SetState(GAME_STATE::WAITING_USER_SWAP);
  // Every piece being dragged follows the pointer (after the board's input, as each frame needs).
  if (!dragging_.empty()) {
    for (std::size_t k = 0; k < dragging_.size(); ++k)
      if (Item* it = dragging_[k].Get()) it->UpdateDrag();
    std::erase_if(dragging_, [](const engine::Ref<Item>& r) { return !r.Get() || !r.Get()->drag; });
  }
}

// ---- Geometry ----

Vec3 Board::CalculateFirstNodePosition() const {
  // Centre of the top left cell, with the grid centred on x = 0 and y = kCellsCentreY. For 9
  // columns and 9 rows: x = 8 * 0.96 * -0.5 = -3.84 and y = 3.84 + 0.21 = 4.05.
  return {(columns_ - 1) * kNodeSize * -0.5f, (rows_ - 1) * kNodeSize * 0.5f + kCellsCentreY, 0};
}

// The origin is worked out on first use and kept, a zero vector meaning not yet known, so the row
// and column counts must be set before the first call. Rows run downwards: on a 9 x 9 board cell
// (2, 3) lies at x = -3.84 + 2.88 = -0.96, y = 4.05 - 1.92 = 2.13.
Vec3 Board::NodeLocalPosition(int i, int j) {
  if (firstNodePosition == Vec3{}) firstNodePosition = CalculateFirstNodePosition();
  return {firstNodePosition.x + j * kNodeSize, firstNodePosition.y - i * kNodeSize, 0};
}

Vec3 Board::NodeLocalPosition(int order) {
  auto [i, j] = NodeRowColumn(order);
  return NodeLocalPosition(i, j);
}

// Looks down column j from row i for the nearest piece. A missing node ends the search; with no
// piece found the result is the zero vector.
Vec3 Board::ColumnFirstItemPosition(int i, int j) const {
  for (int r = i; r < rows_; ++r) {
    const Node* n = GetNode(r, j);
    if (!n) break;
    if (const Item* it = n->GetItem()) return it->Object().Position();
  }
  return {};
}

// Inverse of NodeOrder: with 9 columns, order 21 gives row 2, column 3. The test for zero columns
// avoids a division by zero before the grid exists.
std::pair<int, int> Board::NodeRowColumn(int order) const {
  if (columns_ == 0) return {0, order};
  return {order / columns_, order % columns_};
}

// Keeps one entry per node, null where there is no node or no piece, so an index in the result is
// also the node's order.
std::vector<Item*> Board::GetListItems() const {
  std::vector<Item*> out;
  out.reserve(nodes.size());
  for (const Node* n : nodes) out.push_back(n ? n->GetItem() : nullptr);
  return out;
}

// ---- Popups ----

engine::GameObject* Board::OpenPopup(const std::string& templateName) {
  if (observer) observer->OnPopup(templateName);
  // A scene may give the board an opener for a popup (an object of that name with a PopupOpener);
  // otherwise the template is taken from the popup folder.
  PopupOpener* opener = nullptr;
  if (engine::GameObject* o = Object().FindChild(templateName)) opener = o->GetComponent<PopupOpener>();
  if (!opener) {
    // The board's own opener is added once and reused, its prefab path overwritten on each call. A
    // child of the right name but without a PopupOpener ends up here too.
    opener = Object().GetComponent<PopupOpener>();
    if (!opener) opener = Object().AddComponent<PopupOpener>();
    opener->popupPrefab = popupFolder + templateName;
  }
  return opener->OpenPopup();
}

// Relies on the opened popup being named after its template plus "(Clone)"; if no such object is
// found, nothing happens.
void Board::ClosePopup(const std::string& templateName) {
  if (engine::GameObject* o = GetWorld().Find(templateName + "(Clone)"))
    if (auto* popup = o->GetComponent<Popup>()) popup->Close();
}

// ---- Trace ----

void Board::SetState(GAME_STATE s) {
  // The value is stored before the observer is called, so an observer that reads the board sees
  // the new state. The two setters below keep the same order.
  state = s;
  if (observer) observer->OnState(s);
}

void Board::SetMoveLeft(int moves) {
  moveLeft = moves;
  if (observer) observer->OnMoves(moves);
}

void Board::SetScore(int value) {
  score = value;
  if (observer) observer->OnScore(value);
}

// The trace identifies a piece by its cell, so one that is not on a node goes unreported. The next
// three notices follow the same rule.
void Board::NotifyDestroy(const Item* it) {
  if (observer && it->node) observer->OnDestroy(it->node->i, it->node->j, it->type);
}
void Board::NotifySpawn(const Item* it, const char* cause) {
  if (observer && it->node) observer->OnSpawn(it->node->i, it->node->j, it->type, cause);
}
void Board::NotifyChange(const Item* it) {
  if (observer && it->node) observer->OnChange(it->node->i, it->node->j, it->type);
}
void Board::NotifyNext(const Item* it) {
  if (observer && it->node) observer->OnNext(it->node->i, it->node->j, it->next);
}
// Both nodes must exist: unlike the piece notices, this one reads them without a test.
void Board::NotifyMove(const Node* from, const Node* to) {
  if (observer) observer->OnMove(from->i, from->j, to->i, to->j);
}
void Board::NotifySwap(const Node* from, const Node* to, bool valid) {
  if (observer) observer->OnSwap(from->i, from->j, to->i, to->j, valid);
}
void Board::NotifyCage(const Node* n) {
  if (observer) observer->OnCage(n->i, n->j);
}
void Board::NotifyWaffle(const Node* n, int layersLeft) {
  if (observer) observer->OnWaffle(n->i, n->j, layersLeft);
}
void Board::NotifyCollect(int slot, int left) {
  if (observer) observer->OnCollect(slot, left);
}

// ---- Effects ----

engine::GameObject* Board::InstantiateEffect(const std::vector<std::string>& list, int color) {
  // Colours count from 1, so colour 3 takes list[2]. Colour 0, or one past the end of the list,
  // gives null, as does a prefab that can't be found.
  if (color < 1 || color > static_cast<int>(list.size())) return nullptr;
  const engine::Prefab* prefab = engine::Prefab::Get(list[static_cast<std::size_t>(color - 1)]);
  return prefab ? prefab->Instantiate(GetWorld(), nullptr) : nullptr;
}

void Board::PlayEffect(const std::string& resource, Vec3 position, float rotation, float lifetime) {
  if (resource.empty()) return;
  const engine::Prefab* prefab = engine::Prefab::Get(resource);
  if (!prefab) return;
  // Any negative lifetime means the default of two seconds; zero is kept as given.
  const float seconds = lifetime < 0 ? 2.0f : lifetime;
  if (GetWorld().Unseen()) {
    // No picture, but the wait that would have removed it: the headless clock jumps from one
    // wake-up to the next, and a run must step the same frames with effects as without.
    StartWait(seconds);
    return;
  }
  engine::GameObject* fx = prefab->Instantiate(GetWorld(), &Object());
  fx->SetPosition(position);
  fx->SetLocalRotation(rotation);
  StartSequence(DestroyLater(fx->Handle(), seconds));
}

// The handle is looked up only after the wait, since the object may have been destroyed by
// something else meanwhile.
engine::Sequence Board::DestroyLater(engine::ObjectHandle object, float seconds) {
  co_await engine::Seconds(seconds);
  if (engine::GameObject* o = object.Get()) GetWorld().Destroy(o);
}

std::string Board::StripeEffect(int color) const {
  using C = ConfigGameManager;
  // Holds functions rather than strings, so only the chosen colour's path is built. Colours
  // outside 1 to 6 give an empty string, which PlayEffect ignores.
  static std::string (*const f[6])() = {C::ColumnBreakerAnimation1, C::ColumnBreakerAnimation2,
                                        C::ColumnBreakerAnimation3, C::ColumnBreakerAnimation4,
                                        C::ColumnBreakerAnimation5, C::ColumnBreakerAnimation6};
  return color >= 1 && color <= 6 ? f[color - 1]() : std::string{};
}

std::string Board::BigStripeEffect(int color) const {
  using C = ConfigGameManager;
  static std::string (*const f[6])() = {C::BigColumnBreakerAnimation1, C::BigColumnBreakerAnimation2,
                                        C::BigColumnBreakerAnimation3, C::BigColumnBreakerAnimation4,
                                        C::BigColumnBreakerAnimation5, C::BigColumnBreakerAnimation6};
  return color >= 1 && color <= 6 ? f[color - 1]() : std::string{};
}

std::string Board::BreakerExplosionEffect(int color) const {
  using C = ConfigGameManager;
  static std::string (*const f[6])() = {C::BreakerExplosion1, C::BreakerExplosion2, C::BreakerExplosion3,
                                        C::BreakerExplosion4, C::BreakerExplosion5, C::BreakerExplosion6};
  return color >= 1 && color <= 6 ? f[color - 1]() : std::string{};
}
