#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardAreas.h"
#include "board/BoardBoosters.h"
#include "board/BoardCombinations.h"
#include "board/BoardGingerbread.h"
#include "board/BoardHints.h"
#include "board/BoardLevelFlow.h"
#include "board/BoardMatches.h"
#include "board/BoardObstacles.h"
#include "board/BoardResolution.h"
#include "board/BoardTargets.h"
#include "board/level/BoardTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

class Node;
class Item;
class Waffle;
class Cage;
class BoardObserver;
namespace engine {
class GameObject;
}

// The controller of one level: the grid of nodes, the turn loop and the move resolution.
class Board : public engine::Component {
 public:
  static constexpr float kNodeSize = 0.96f;
  // How far above the board's origin the middle of its cells lies, in its own units.
  static constexpr float kCellsCentreY = 0.21f;
  // The scene layer "ItemsFlyTarget" of the flying copies of collected pieces.
  static constexpr int kItemsFlyTargetLayer = 9;

  std::vector<Node*> nodes;
  GAME_STATE state = GAME_STATE::PREPARING_LEVEL;
  bool lockSwap = false;
  // How many times the swap lock has been taken. The sequence that finishes a move releases the
  // lock only if nobody took it again while it waited (a regeneration, the player's next swap).
  unsigned lockTakes = 0;
  void TakeSwapLock() {
    lockSwap = true;
    ++lockTakes;
  }
  int moveLeft = 0;
  int dropTime = 0;
  int score = 0;
  int star = 0;
  int target1Left = 0, target2Left = 0, target3Left = 0, target4Left = 0;
  bool m_bIsOpenTargetPopup = false;
  int destroyingItems = 0;
  int droppingItems = 0;
  int flyingItems = 0;
  int matching = 0;
  bool showingInspiringPopup = false;
  engine::Ref<Item> touchedItem, swappedItem;
  int LevelName = 0;
  engine::Vec3 firstNodePosition;

  // Effect prefabs attached to new breakers, one per colour (scene settings).
  std::vector<std::string> boomEffects, collumEffects, rowEffects, xEffects;
  std::string rainbowEffect;
  // Played where a match has just made a breaker (or a rainbow), so the player sees what it earned.
  std::string breakerMadeEffect;

  // Set by the simulator and tests; the game itself observes nothing.
  BoardObserver* observer = nullptr;
  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  // Geometry.
  engine::Vec3 CalculateFirstNodePosition() const;
  float NodeSize() const { return kNodeSize; }
  engine::Vec3 NodeLocalPosition(int i, int j);
  engine::Vec3 NodeLocalPosition(int order);
  engine::Vec3 ColumnFirstItemPosition(int i, int j) const;

  // Cells.
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  Node* GetNode(int row, int column) const {
    if (row < 0 || column < 0 || row >= rows_ || column >= columns_) return nullptr;
    const std::size_t order = static_cast<std::size_t>(column + row * columns_);
    return order < nodes.size() ? nodes[order] : nullptr;
  }
  int NodeOrder(int i, int j) const { return i * columns_ + j; }
  std::pair<int, int> NodeRowColumn(int order) const;
  std::vector<Item*> GetListItems() const;

  // Construction.
  void GenerateBoard();
  void GenerateTileLayer();
  void GenerateTileBorder();
  void GenerateWaffleLayer();
  void GenerateItemLayer();
  void GenerateCageLayer();
  void GenerateCollectibleBoxByColumn();
  void GenerateCollectibleBoxByNode();
  void GenerateNoMatches();
  void DisableMaskItems();
  void EnableMaskItems();
  bool IsShowingTutorial() const;

  // Matches and breaker rules, owned by `matches`.
  std::vector<MatchList> GetMatches(FIND_DIRECTION direction, int minimum) const {
    return matches.GetMatches(direction, minimum);
  }

  // Move resolution, owned by `resolution`.
  void FindMatches() { resolution.FindMatches(); }
  engine::Sequence DestroyMatches() { return resolution.DestroyMatches(); }
  void Drop() { resolution.Drop(); }
  bool IsIdle() const {
    return destroyingItems == 0 && droppingItems == 0 && flyingItems == 0 && matching == 0;
  }
  // The board takes a player's swap now.
  bool AcceptsInput() const;

  // Breaker areas, owned by `areas`.
  std::vector<Item*> ItemAround(const Node* node) const { return areas.ItemAround(node); }
  std::vector<Item*> XCrossItems(const Node* node) const { return areas.XCrossItems(node); }
  std::vector<Item*> ColumnItems(int column) const { return areas.ColumnItems(column); }
  std::vector<Item*> RowItems(int row) const { return areas.RowItems(row); }
  void DestroyArea(const std::vector<engine::Ref<Item>>& items) { areas.DestroyArea(items); }

  // Combinations of two special pieces, each acting only on its own pair, owned by `combinations`.
  void RainbowDestroy(Item* a, Item* b) { combinations.RainbowDestroy(a, b); }
  void TwoColRowBreakerDestroy(Item* a, Item* b) { combinations.TwoColRowBreakerDestroy(a, b); }
  void TwoBombBreakerDestroy(Item* a, Item* b) { combinations.TwoBombBreakerDestroy(a, b); }
  void TwoXBreakerDestory(Item* a, Item* b) { combinations.TwoXBreakerDestory(a, b); }
  void ColRowBreakerAndBombBreakerDestroy(Item* a, Item* b) {
    combinations.ColRowBreakerAndBombBreakerDestroy(a, b);
  }
  void ColRowBreakerAndXBreakerDestroy(Item* a, Item* b) {
    combinations.ColRowBreakerAndXBreakerDestroy(a, b);
  }
  void BombBreakerAndXBreakerDestroy(Item* a, Item* b) { combinations.BombBreakerAndXBreakerDestroy(a, b); }
  void DestroySameColorList() { combinations.DestroySameColorList(); }

  // Obstacles and collectibles, called from the flow above, owned by `obstacles` and `gingerbread`.
  void DestroyNeighborItems(Item* item) { obstacles.DestroyNeighborItems(item); }
  bool CollectCollectible() { return obstacles.CollectCollectible(); }
  std::vector<ITEM_TYPE> CheckGenerateCollectible() const { return obstacles.CheckGenerateCollectible(); }
  bool CheckGenerateMarshmallow() const { return obstacles.CheckGenerateMarshmallow(); }
  bool MoveGingerbread() { return gingerbread.MoveGingerbread(); }
  bool GenerateGingerbread() { return gingerbread.GenerateGingerbread(); }
  std::vector<Item*> GingerbreadOnBoard() const { return gingerbread.GingerbreadOnBoard(); }
  Item* GetUpperItem(const Node* node) const { return gingerbread.GetUpperItem(node); }

  // Targets and score, owned by `targets`.
  void CollectItem(Item* item) { targets.CollectItem(item); }
  void CollectWaffle(Waffle* waffle) { targets.CollectWaffle(waffle); }
  void CollectCage(Cage* cage) { targets.CollectCage(cage); }
  int FindTargetSlot(TARGET_TYPE kind, int color) const { return targets.FindTargetSlot(kind, color); }
  int TargetLeft(int slot) const { return targets.TargetLeft(slot); }
  void CollectToSlot(int slot, const char* flyingName, const std::string& resource, engine::Vec3 from,
                     bool small) {
    targets.CollectToSlot(slot, flyingName, resource, from, small);
  }
  void AddScore(Item* item) { targets.AddScore(item); }
  int StarOfScore(int value) const { return targets.StarOfScore(value); }
  std::string GetString_TargetLeft() const { return targets.GetString_TargetLeft(); }
  BoardTargets targets{*this};

  // Level start and the end of a move, owned by `levelFlow`.
  void TargetPopup() { levelFlow.TargetPopup(); }
  void EndOfMove() { levelFlow.EndOfMove(); }
  bool IsLevelCompleted() const { return targets.IsLevelCompleted(); }
  void ShowInspiringPopup() { levelFlow.ShowInspiringPopup(); }
  void SaveLevelInfo(bool bIsLose) { levelFlow.SaveLevelInfo(bIsLose); }
  bool IsShowRateAtLevel(int level) const { return levelFlow.IsShowRateAtLevel(level); }
  engine::Sequence ShowMenuRate() { return levelFlow.ShowMenuRate(); }
  BoardLevelFlow levelFlow{*this};
  // The play scene's popups, which every part opens: by a scene's opener or from the popup folder.
  std::string popupFolder = "Prefabs/PlayScene/Popups/";
  void ShowTutorialStep();
  engine::GameObject* OpenPopup(const std::string& templateName);
  void ClosePopup(const std::string& templateName);

  // Hints and the no-move check, owned by `hints`.
  void CheckNoMatch() { hints.CheckNoMatch(); }
  void ShowHint() { hints.ShowHint(); }
  void HideHint() { hints.HideHint(); }
  void Hint() { hints.CheckNoMatch(); }
  void OnClick_ShowHint() { hints.OnClick_ShowHint(); }
  void SetRewardHintTime() { hints.SetRewardHintTime(); }
  BoardHints hints{*this};
  BoardBoosters boosters{*this};
  BoardObstacles obstacles{*this};
  BoardGingerbread gingerbread{*this};
  BoardCombinations combinations{*this};
  BoardMatches matches{*this};
  BoardResolution resolution{*this};
  BoardAreas areas{*this};
  bool IsNotWaiting() const { return state != GAME_STATE::WAITING_USER_SWAP; }
  bool IsLocked() const { return lockSwap; }

  // Booster armed on the board, applied to a pressed piece, owned by `boosters`.
  void DestroyBoosterItems(Item* item) { boosters.DestroyBoosterItems(item); }
  void BeginBooster() { boosters.BeginBooster(); }
  engine::Sequence wait(float fTime) { return boosters.wait(fTime); }

  // Observer helpers: every change the trace shows goes through these.
  void SetState(GAME_STATE s);
  void SetMoveLeft(int moves);
  void SetScore(int value);
  void NotifyDestroy(const Item* item);
  void NotifySpawn(const Item* item, const char* cause);
  void NotifyChange(const Item* item);
  void NotifyNext(const Item* item);
  void NotifyMove(const Node* from, const Node* to);
  void NotifySwap(const Node* from, const Node* to, bool valid);

  void NotifyCage(const Node* node);
  void NotifyWaffle(const Node* node, int layersLeft);
  void NotifyCollect(int slot, int left);

  // Effects: an instance of the colour's entry (1-based) of a list, or a played effect that removes
  // itself after `lifetime` seconds (default 2).
  engine::GameObject* InstantiateEffect(const std::vector<std::string>& list, int color);
  void PlayEffect(const std::string& resource, engine::Vec3 position, float rotation = 0,
                  float lifetime = -1);
  std::string StripeEffect(int color) const;
  std::string BigStripeEffect(int color) const;
  std::string BreakerExplosionEffect(int color) const;
  engine::Sequence DestroyLater(engine::ObjectHandle object, float seconds);

  // Polling conditions of the sequences.
  bool IsDestroying() const { return destroyingItems > 0; }
  bool IsDropping() const { return droppingItems > 0; }
  bool IsFlying() const { return flyingItems > 0; }

 private:
  engine::GameObject* CreateFromResource(const std::string& path, engine::GameObject* parent,
                                         const char* name);
  int rows_ = 0;
  int columns_ = 0;
  std::vector<engine::Ref<Item>> dragging_;
};
