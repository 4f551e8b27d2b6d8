/*
 * Counts a collected piece towards its target at once and shows it later. CollectToSlot lowers the
 * slot's counter, sends the notice and creates the copy, then hands it to CollectItemAnim, which
 * moves it along two curves and tells the panel only on arrival. So the counter can run ahead of
 * the panel while copies are in the air. Flights share flyingItems, which sets how long a new one
 * takes.
 */
#include "board/Board.h"
#include "audio/AudioManager.h"
#include "board/LevelLoader.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/UITarget.h"
#include "ui/UITop.h"

// The copy of a collected piece that flies from the board to its target icon.

namespace {
// The sprite renderer settings of a piece or layer prefab, so the copy looks like the original.
const nlohmann::json* SpriteSettings(const std::string& prefabPath) {
  const engine::Prefab* prefab = prefabPath.empty() ? nullptr : engine::Prefab::Get(prefabPath);
  if (!prefab) return nullptr;
  for (const auto& c : prefab->Root().components)
    if (c.type == "SpriteRenderer") return &c.settings;
  return nullptr;
}

int* SlotCounter(Board& b, int slot) {
  switch (slot) {
    case 1:
      return &b.target1Left;
    case 2:
      return &b.target2Left;
    case 3:
      return &b.target3Left;
    case 4:
      return &b.target4Left;
    default:
      return nullptr;
  }
}
}  // namespace

void Board::CollectToSlot(int slot, const char* flyingName, const std::string& resource, engine::Vec3 from,
                          bool small) {
  int* left = SlotCounter(*this, slot);
  // An unknown slot or a target already met stops here, so the counter never drops below zero and
  // no copy is made.
  if (!left || *left <= 0) return;
  --*left;
  NotifyCollect(slot, *left);
  engine::GameObject* copy = GetWorld().CreateObject(flyingName);
  copy->SetPosition(from);
  copy->SetLayer(kItemsFlyTargetLayer);
  if (small) copy->SetLocalScale({0.75f, 0.75f, 0});
  auto* sprite = copy->AddComponent<engine::SpriteRenderer>();
  // The prefab's settings go in first, so the sorting layer, order and mask set below win over
  // them.
  if (const nlohmann::json* settings = SpriteSettings(resource)) sprite->Configure(*settings);
  sprite->sortingLayerName = "ItemFly";
  sprite->sortingOrder = 0;
  sprite->maskInteraction = engine::MaskInteraction::None;
  StartSequence(CollectItemAnim(copy->Handle(), slot), "CollectItemAnim");
}

void Board::FindTargetPanels() {
  uiTarget = GetWorld().FindComponent<UITarget>();
  uiTop = GetWorld().FindComponent<UITop>();
  // Called for its side effect: it stores each anchor it finds. It needs uiTarget, set above, for
  // slots whose path finds nothing.
  for (int slot = 1; slot <= 4; ++slot) TargetAnchorPosition(slot);
}

engine::Vec3 Board::TargetAnchorPosition(int slot) {
  engine::ObjectHandle* anchors[4] = {&target1, &target2, &target3, &target4};
  if (slot < 1 || slot > 4) return Object().Position();
  engine::ObjectHandle& anchor = *anchors[slot - 1];
  // A stored anchor is reused while it resolves; otherwise the configured path is tried first,
  // then the panel's icon.
  if (!anchor.Get()) {
    engine::GameObject* found = nullptr;
    if (!targetAnchorPath[slot - 1].empty()) found = GetWorld().Find(targetAnchorPath[slot - 1]);
    if (!found)
      if (const UITarget* panel = uiTarget.Get()) found = panel->TargetIcon(slot);
    if (found) anchor = found->Handle();
  }
  if (const engine::GameObject* o = anchor.Get()) return o->Position();
  // Without a target panel the pieces still fly, to where the panel sits: in a row above the board.
  const engine::Vec3 top = CalculateFirstNodePosition();
  // Slots stand 1.2 apart around the board's centre line: slot 1 at -1.8, slot 4 at 1.8.
  return Object().Position() + engine::Vec3{(static_cast<float>(slot) - 2.5f) * 1.2f, top.y + 1.5f, 0};
}

engine::Sequence Board::CollectItemAnim(engine::ObjectHandle flying, int slot) {
  co_await engine::FixedStep();
  engine::GameObject* copy = flying.Get();
  if (!copy) co_return;
  // Counted only once the copy is known to exist, so the early exit above leaves the count
  // balanced.
  ++flyingItems;
  const engine::Vec3 s = copy->Position();
  const engine::Vec3 t = TargetAnchorPosition(slot);
  const float r1 = engine::Random::Range(-2.0f, 2.0f);
  const float r2 = engine::Random::Range(-1.0f, 0.0f);
  engine::AnimationCurve x, y;
  x.AddKey(0, s.x);
  x.AddKey(0.2f, s.x + r1);
  x.AddKey(0.4f, t.x);
  y.AddKey(0, s.y);
  y.AddKey(0.2f, s.y + r2);
  y.AddKey(0.4f, t.y);
  const double start = GetWorld().GetTime().fixedTime;
  // Flights that start while others are under way are slower, so the copies arrive one by one.
  const double speed = 1.25 + 0.2 * flyingItems;
  // Elapsed time is divided by speed, so a larger value means a longer flight. A lone copy counts
  // itself: 1.45, or 0.58 seconds to reach 0.4; a second one gets 1.65, or 0.66.
  float d = 0;
  while (true) {
    if (d >= 0.4f) {
      if (AudioManager* audio = engine::Find<AudioManager>()) audio->CollectTargetAudio();
      if (UITarget* panel = uiTarget.Get()) panel->UpdateTargetAmount(slot);
      // The copy may have vanished in flight; the sound, the panel update and the count still have
      // to happen.
      if (engine::GameObject* o = flying.Get()) GetWorld().Destroy(o);
      --flyingItems;
      co_return;
    }
    d = static_cast<float>((GetWorld().GetTime().fixedTime - start) / speed);
    if (engine::GameObject* o = flying.Get()) o->SetPosition({x.Evaluate(d), y.Evaluate(d), 0});
    co_await engine::FixedStep();
  }
}
