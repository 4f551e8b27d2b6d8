#include "board/BoardTargets.h"

#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "board/Board.h"
#include "board/Cage.h"
#include "board/Item.h"
#include "board/ItemResources.h"
#include "board/LevelLoader.h"
#include "board/Node.h"
#include "board/Waffle.h"
#include "board/level/ItemTypes.h"
#include "config/ConfigGameManager.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/FlightPath.h"
#include "ui/UITarget.h"
#include "ui/UITop.h"

// Counting removed pieces and layers towards the level's four target slots, the copies that fly to
// the target icons, and the score.

namespace {
// Which target a destroyed piece counts for, the flying copy's name and picture. The checks run in
// this order and the first that fits decides; anything else counts for nothing.
struct PieceTarget {
  TARGET_TYPE kind = TARGET_TYPE::NONE;
  const char* name = nullptr;
  std::string resource;
};

PieceTarget TargetOfPiece(const Item& it) {
  using C = ConfigGameManager;
  const ITEM_TYPE t = it.type;
  if (IsCookie(t)) return {TARGET_TYPE::COOKIE, "Flying Cookie", ItemResource(t)};
  if (IsGingerbread(t)) return {TARGET_TYPE::GINGERBREAD, "Flying Gingerbread", C::GingerbreadGeneric()};
  if (IsMarshmallow(t)) return {TARGET_TYPE::MARSHMALLOW, "Flying Marshmallow", C::Marshmallow()};
  if (IsChocolate(t)) return {TARGET_TYPE::CHOCOLATE, "Flying Chocolate", C::Chocolate1()};
  if (IsColumnBreaker(t) || IsRowBreaker(t))
    return {TARGET_TYPE::COLUMN_ROW_BREAKER, "Flying Column Row Breaker", C::ColumnRowBreaker()};
  if (IsBombBreaker(t)) return {TARGET_TYPE::BOMB_BREAKER, "Flying Bomb Breaker", C::GenericBombBreaker()};
  if (IsXBreaker(t)) return {TARGET_TYPE::X_BREAKER, "Flying X Breaker", C::GenericXBreaker()};
  if (t == ITEM_TYPE::COOKIE_RAINBOW) return {TARGET_TYPE::RAINBOW, "Flying Rainbow", C::CookieRainbow()};
  if (IsRockCandy(t)) return {TARGET_TYPE::ROCK_CANDY, "Flying Rock Candy", C::RockCandyGeneric()};
  return {};
}

// The sprite renderer of a piece or layer prefab, so the copy looks like the original.
const engine::ObjectDescription::ComponentDescription* PrefabSprite(const std::string& prefabPath) {
  const engine::Prefab* prefab = prefabPath.empty() ? nullptr : engine::Prefab::Get(prefabPath);
  if (!prefab) return nullptr;
  for (const auto& c : prefab->Root().components)
    if (c.type == "SpriteRenderer") return &c;
  return nullptr;
}
}  // namespace

int* BoardTargets::SlotCounter(int slot) {
  switch (slot) {
    case 1:
      return &board_.target1Left;
    case 2:
      return &board_.target2Left;
    case 3:
      return &board_.target3Left;
    case 4:
      return &board_.target4Left;
    default:
      return nullptr;
  }
}

int BoardTargets::TargetLeft(int slot) const {
  switch (slot) {
    case 1:
      return board_.target1Left;
    case 2:
      return board_.target2Left;
    case 3:
      return board_.target3Left;
    case 4:
      return board_.target4Left;
    default:
      return 0;
  }
}

int BoardTargets::FindTargetSlot(TARGET_TYPE kind, int color) const {
  // Only cookies and collectibles name a colour (a number for collectibles) in their slot.
  const bool colored = kind == TARGET_TYPE::COOKIE || kind == TARGET_TYPE::COLLECTIBLE;
  const LevelLoader* loader = engine::Find<LevelLoader>();
  if (!loader) return 0;
  const LevelLoader& level = *loader;
  for (int slot = 1; slot <= 4; ++slot)
    if (level.TargetType(slot) == kind && (!colored || level.TargetColor(slot) == color) &&
        TargetLeft(slot) > 0)
      return slot;
  return 0;
}

void BoardTargets::CollectItem(Item* item) {
  if (!item) return;
  const PieceTarget target = TargetOfPiece(*item);
  if (target.kind == TARGET_TYPE::NONE) return;
  const int slot = FindTargetSlot(target.kind, item->color);
  if (slot == 0) return;
  CollectToSlot(slot, target.name, target.resource, item->Object().Position(), false);
}

void BoardTargets::CollectWaffle(Waffle* waffle) {
  if (!waffle) return;
  if (const int slot = FindTargetSlot(TARGET_TYPE::WAFFLE, 0))
    CollectToSlot(slot, "Flying Waffle", ConfigGameManager::Waffle1(), waffle->Object().Position(), true);
}

void BoardTargets::CollectCage(Cage* cage) {
  if (!cage) return;
  if (const int slot = FindTargetSlot(TARGET_TYPE::CAGE, 0))
    CollectToSlot(slot, "Flying Cage", ConfigGameManager::Cage1(), cage->Object().Position(), true);
}

void BoardTargets::AddScore(Item* /*item*/) {
  // Every destroyed piece scores, times the cascade multiplier of the move.
  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  if (!config) return;
  const ConfigGameManager& c = *config;
  const int points = board_.state == GAME_STATE::PRE_WIN_AUTO_PLAYING ? c.finishedScoreItem : c.scoreItem;
  board_.SetScore(board_.score + board_.dropTime * points);
  if (UITop* top = uiTop.Get()) {
    top->UpdateProgressBar(board_.score);
    top->UpdateScoreAmount(board_.score);
  }
}

int BoardTargets::StarOfScore(int value) const {
  const LevelLoader* loader = engine::Find<LevelLoader>();
  if (!loader) return 0;
  const LevelLoader& level = *loader;
  if (value < level.score1Star) return 0;
  if (value < level.score2Star) return 1;
  if (value < level.score3Star) return 2;
  return 3;
}

bool BoardTargets::IsLevelCompleted() const {
  return board_.target1Left == 0 && board_.target2Left == 0 && board_.target3Left == 0 &&
         board_.target4Left == 0;
}

std::string BoardTargets::GetString_TargetLeft() const {
  return "TargetLeft_" + std::to_string(board_.target1Left) + "_" + std::to_string(board_.target2Left) + "_" +
         std::to_string(board_.target3Left) + "_" + std::to_string(board_.target4Left);
}

void BoardTargets::CollectToSlot(int slot, const char* flyingName, const std::string& resource,
                                 engine::Vec3 from, bool small) {
  int* left = SlotCounter(slot);
  if (!left || *left <= 0) return;
  --*left;
  board_.NotifyCollect(slot, *left);
  engine::GameObject* copy = board_.GetWorld().CreateObject(flyingName);
  copy->SetPosition(from);
  copy->SetLayer(Board::kItemsFlyTargetLayer);
  if (small) copy->SetLocalScale({0.75f, 0.75f, 0});
  // The piece's picture as its prefab sets it (copied from the prefab's first instance: every
  // flight starts from a piece made from it).
  const auto* described = PrefabSprite(resource);
  auto* sprite = described
                     ? static_cast<engine::SpriteRenderer*>(engine::AddDescribedComponent(*copy, *described))
                     : copy->AddComponent<engine::SpriteRenderer>();
  sprite->sortingLayerName = "ItemFly";
  sprite->sortingOrder = 0;
  sprite->maskInteraction = engine::MaskInteraction::None;
  board_.StartSequence(CollectItemAnim(copy->Handle(), slot), "CollectItemAnim");
}

void BoardTargets::Configure(const nlohmann::json& s) {
  for (int k = 0; k < 4; ++k) engine::ReadSetting(s, "target" + std::to_string(k + 1), targetAnchorPath[k]);
}

void BoardTargets::FindTargetPanels() {
  uiTarget = board_.GetWorld().FindComponent<UITarget>();
  uiTop = board_.GetWorld().FindComponent<UITop>();
  for (int slot = 1; slot <= 4; ++slot) TargetAnchorPosition(slot);
}

void BoardTargets::SetAnchor(int slot, engine::ObjectHandle anchor) {
  engine::ObjectHandle* anchors[4] = {&target1, &target2, &target3, &target4};
  if (slot >= 1 && slot <= 4) *anchors[slot - 1] = anchor;
}

engine::Vec3 BoardTargets::TargetAnchorPosition(int slot) {
  engine::ObjectHandle* anchors[4] = {&target1, &target2, &target3, &target4};
  if (slot < 1 || slot > 4) return board_.Object().Position();
  engine::ObjectHandle& anchor = *anchors[slot - 1];
  if (!anchor.Get()) {
    engine::GameObject* found = nullptr;
    if (!targetAnchorPath[slot - 1].empty()) found = board_.GetWorld().Find(targetAnchorPath[slot - 1]);
    if (!found)
      if (const UITarget* panel = uiTarget.Get()) found = panel->TargetIcon(slot);
    if (found) anchor = found->Handle();
  }
  if (const engine::GameObject* o = anchor.Get()) return o->Position();
  // Without a target panel the pieces still fly, to where the panel sits: in a row above the board.
  const engine::Vec3 top = board_.CalculateFirstNodePosition();
  return board_.Object().Position() + engine::Vec3{(static_cast<float>(slot) - 2.5f) * 1.2f, top.y + 1.5f, 0};
}

engine::Sequence BoardTargets::CollectItemAnim(engine::ObjectHandle flying, int slot) {
  co_await engine::FixedStep();
  engine::GameObject* copy = flying.Get();
  if (!copy) co_return;
  ++board_.flyingItems;
  const engine::Vec3 s = copy->Position();
  const engine::Vec3 t = TargetAnchorPosition(slot);
  const FlightPath path(s, t, 0.4f);
  engine::World& w = board_.GetWorld();
  const double start = w.GetTime().fixedTime;
  // Flights that start while others are under way are slower, so the copies arrive one by one.
  const double speed = 1.25 + 0.2 * board_.flyingItems;
  float d = 0;
  while (true) {
    if (d >= 0.4f) {
      if (AudioManager* audio = engine::Find<AudioManager>()) audio->CollectTargetAudio();
      if (UITarget* panel = uiTarget.Get()) panel->UpdateTargetAmount(slot);
      if (engine::GameObject* o = flying.Get()) w.Destroy(o);
      --board_.flyingItems;
      co_return;
    }
    d = static_cast<float>((w.GetTime().fixedTime - start) / speed);
    // Where the copy is on its way only shows: a run nobody watches leaves it where it started.
    if (!w.Unseen())
      if (engine::GameObject* o = flying.Get()) o->SetPosition(path.At(d));
    co_await engine::FixedStep();
  }
}
