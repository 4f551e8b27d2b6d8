#pragma once
#include <string>
#include <vector>

#include "board/level/BoardTypes.h"
#include "board/level/ItemTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

class Board;
class Node;
namespace engine {
class SpriteRenderer;
}

// One piece on the board: its kind, colour and the state of its swap, fall and destruction.
class Item : public engine::Component {
 public:
  Board* board = nullptr;
  Node* node = nullptr;
  int color = 0;
  ITEM_TYPE type = ITEM_TYPE::NONE;
  ITEM_TYPE next = ITEM_TYPE::NONE;
  BREAKER_EFFECT effect = BREAKER_EFFECT::NORMAL;
  bool drag = false;
  bool nextSound = true;
  bool destroying = false;
  bool dropping = false;
  bool changing = false;
  engine::Vec3 mousePostion;
  engine::Vec3 deltaPosition;
  engine::Vec3 swapDirection;
  Node* neighborNode = nullptr;
  engine::Ref<Item> swapItem;
  std::vector<engine::Vec3> dropPath;

  // Classification of this piece's own type.
  bool IsCookie() const { return ::IsCookie(type); }
  bool IsCollectible() const { return ::IsCollectible(type); }
  bool IsGingerbread() const { return ::IsGingerbread(type); }
  bool IsMarshmallow() const { return ::IsMarshmallow(type); }
  bool IsChocolate() const { return ::IsChocolate(type); }
  bool IsRockCandy() const { return ::IsRockCandy(type); }
  bool Destroyable() const { return ::Destroyable(type); }
  bool Matchable() const { return ::Matchable(type); }
  bool Movable() const;
  ITEM_TYPE OriginCookieType() const;

  // Sets `next` (the kind this piece turns into instead of disappearing).
  void SetNext(ITEM_TYPE kind);

  // Per-frame drag tracking and the swap (turn loop).
  // Drag tracking, once per frame while `drag` is set (the board calls it after its own input).
  void UpdateDrag();
  engine::Vec3 GetMousePosition() const;
  void SwapDirection(engine::Vec3 delta);
  bool CheckHelpSwapable(SWAP_DIRECTION direction) const;
  void Swap(bool forced);
  void OnStartSwap();
  void OnCompleteSwap(bool forced);
  void SwapItem();
  void OnStartSwapBack();
  void OnCompleteSwapBack();
  void SwapItemBack();
  void Reset();

  // Colour and kind changes in place.
  void GenerateColor(int except);
  void ChangeSpriteAndType(int itemColor);
  void ChangeToRainbow();
  void ChangeToBombBreaker();
  void ChangeToXBreaker();
  void ChangeToColRowBreaker();
  void ChangeToGingerbread(ITEM_TYPE check);
  void SetRandomNextType();
  // A line breaker swapped with a bomb grows over the board before it fires.
  void ChangeToBig();
  void CompleteChangeToBig();

  // The fall animation.
  void Drop();
  void OnCompleteDrop();

  // Destruction and breaker areas.
  void Destroy(bool forced = false);
  void OnStartDestroy();
  void OnCompleteDestroy();
  // The sound of the breaker this piece turns into when `next` is set.
  void PlayNextSound() const;
  engine::Sequence ResetDestroying();
  void BombBreakerDestroy();
  void XBreakerDestroy();
  void ColumnDestroy(int col = -1);
  void RowDestroy(int row = -1);
  void DestroyItemsSameColor(int itemColor);
  // Destroys a list of pieces with the area rule (a rainbow in an area takes a colour with it).
  void DestroyArea(const std::vector<Item*>& items);

  engine::SpriteRenderer* Sprite() const;
  void SetSortingOrder(int order);

 private:
  void SetType(ITEM_TYPE kind, bool emitChange);
  void AttachEffect(engine::GameObject* effect);
  void Explode();
  void PlayEffect(const std::string& resource, float rotation = 0, float lifetime = -1);
};
