/*
 * Presents the level's targets in a popup and sends an icon for each to the matching icon of the
 * top bar. Awake binds the popup's own widgets below this object and looks up the top bar's icons
 * in the whole scene. Start hides unused slots, fills the others, starts one flight sequence per
 * slot with both ends present, and then centres the row. Each sequence waits, moves its icon step
 * by step, shrinks it on arrival and tells UITarget to greet the slot.
 */
#include "ui/UITargetPopup.h"

#include <nlohmann/json.hpp>

#include "board/level/PlayingLevel.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Graphic.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/FlightPath.h"
#include "ui/TargetIcon.h"
#include "ui/UITarget.h"

namespace {

// The icon's scale in the popup (0: unchanged); the popup shows the pieces larger than the bar.
float IconScale(TARGET_TYPE type) {
  switch (type) {
    case TARGET_TYPE::COOKIE:
    case TARGET_TYPE::MARSHMALLOW:
    case TARGET_TYPE::COLLECTIBLE:
    case TARGET_TYPE::CAGE:
      return 1.0f;
    case TARGET_TYPE::WAFFLE:
      return 0.85f;
    default:
      return 0;
  }
}

}  // namespace

void UITargetPopup::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
}

void UITargetPopup::Awake() {
  const nlohmann::json& s = paths_.Settings();
  auto bind = [&](const std::string& key, engine::ObjectHandle& h) { paths_.Bind(Object(), key, h); };
  engine::ObjectHandle* icons[4] = {&target1, &target2, &target3, &target4};
  engine::ObjectHandle* amounts[4] = {&target1Amount, &target2Amount, &target3Amount, &target4Amount};
  engine::ObjectHandle* ticks[4] = {&target1Tick, &target2Tick, &target3Tick, &target4Tick};
  engine::ObjectHandle* effects[4] = {&GetItem1, &GetItem2, &GetItem3, &GetItem4};
  engine::ObjectHandle* flyers[4] = {&objTarget1, &objTarget2, &objTarget3, &objTarget4};
  engine::ObjectHandle* tops[4] = {&transTarGet1Top, &transTarGet2Top, &transTarGet3Top, &transTarGet4Top};
  for (int k = 0; k < 4; ++k) {
    const std::string n = std::to_string(k + 1);
    bind("target" + n, *icons[k]);
    bind("target" + n + "Amount", *amounts[k]);
    bind("target" + n + "Tick", *ticks[k]);
    bind("GetItem" + n, *effects[k]);
    bind("objTarget" + n, *flyers[k]);
    // The top bar is outside the popup: found from the scene's root.
    std::string top;
    // A path that is missing or finds no object leaves the handle as it was, and Start launches no
    // flight for a slot whose top handle is empty.
    if (engine::ReadSetting(s, "transTarGet" + n + "Top", top))
      if (engine::GameObject* o = GetWorld().Find(top)) *tops[k] = o->Handle();
  }
}

void UITargetPopup::Start() {
  const PlayingLevel* playing = PlayingLevel::Find();
  if (!playing) return;
  const LevelData* level = &playing->Data();
  const engine::ObjectHandle icons[4] = {target1, target2, target3, target4};
  const engine::ObjectHandle amounts[4] = {target1Amount, target2Amount, target3Amount, target4Amount};
  const engine::ObjectHandle ticks[4] = {target1Tick, target2Tick, target3Tick, target4Tick};
  const engine::ObjectHandle flyers[4] = {objTarget1, objTarget2, objTarget3, objTarget4};
  const engine::ObjectHandle tops[4] = {transTarGet1Top, transTarGet2Top, transTarGet3Top, transTarGet4Top};
  for (int slot = 1; slot <= 4; ++slot) {
    const int k = slot - 1;
    const TARGET_TYPE type = level->TargetType(slot);
    engine::GameObject* icon = icons[k].Get();
    // As in the top bar, the parent carries the slot's visibility, which CentreShownSlots reads
    // afterwards.
    if (!TargetSlotShown(type)) {
      if (icon && icon->Parent()) icon->Parent()->SetActive(false);
      continue;
    }
    // A slot the top bar does not show (a board without its interface) has nowhere to fly.
    if (flyers[k].Get() && tops[k].Get())
      StartSequence(FlyTargetToTopBar(flyers[k], tops[k], slot), "FlyTargetToTopBar");
    // Tested only after the flight is started, since the flying object is bound separately and
    // does not need this icon.
    if (!icon) continue;
    icon->SetActive(true);
    if (icon->Parent()) icon->Parent()->SetActive(true);
    ShowTargetSlot(*icon, amounts[k], ticks[k], *level, slot, IconScale(type));
  }
  // Runs once every slot has been shown or hidden. The flights read their start positions after a
  // wait, so they set off from the centred row.
  CentreShownSlots();
}

// Unlike the top bar's version this one centres on x = 0 of the slots' parent and not on the
// layout's mean. Fewer than two slots give no pitch, and the row is left alone.
void UITargetPopup::CentreShownSlots() {
  const engine::ObjectHandle icons[4] = {target1, target2, target3, target4};
  std::vector<engine::GameObject*> slots;
  for (const auto& h : icons)
    if (engine::GameObject* icon = h.Get(); icon && icon->Parent()) slots.push_back(icon->Parent());
  if (slots.size() < 2) return;
  // The slots' spacing is the layout's; only which of them show is the level's.
  const float pitch = slots[1]->LocalPosition().x - slots[0]->LocalPosition().x;
  std::vector<engine::GameObject*> shown;
  for (engine::GameObject* s : slots)
    if (s->ActiveSelf()) shown.push_back(s);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    engine::Vec3 p = shown[i]->LocalPosition();
    // With a pitch of 200, one shown slot goes to 0, two go to -100 and 100, and three to -200, 0
    // and 200.
    p.x = pitch * (static_cast<float>(i) - static_cast<float>(shown.size() - 1) / 2);
    shown[i]->SetLocalPosition(p);
  }
}

// Runs across many steps, so it takes handles and not pointers: the popup or the top bar may be
// destroyed while it waits, and a handle then yields null and ends the flight.
engine::Sequence UITargetPopup::FlyTargetToTopBar(engine::ObjectHandle objTarget,
                                                  engine::ObjectHandle transTargetOnTop, int slot) {
  engine::World& w = GetWorld();
  co_await engine::FixedStep();
  co_await engine::Seconds(0.5);
  engine::GameObject* icon = objTarget.Get();
  engine::GameObject* top = transTargetOnTop.Get();
  if (!icon || !top) co_return;
  // World positions, because the two icons hang under different parents. Both ends are read once,
  // so the path does not follow a top bar that moves during the flight.
  const engine::Vec3 from = icon->Position();
  const engine::Vec3 to = top->Position();
  const FlightPath path(from, to);
  double elapsed = 0;
  while (true) {
    co_await engine::FixedStep();
    // Looked up again after each wait, as the pointer from the step before may no longer be valid.
    icon = objTarget.Get();
    if (!icon) co_return;
    elapsed += w.GetTime().fixedDeltaTime;
    // The flight lasts 0.6 seconds: with a fixed step of 0.02, d grows by about 0.033 a step and
    // reaches 1 after some 30 steps.
    const float d = static_cast<float>(elapsed / 0.6);
    icon->SetPosition(path.At(d));
    // Tested after the move, so the icon is placed at the path's end before the loop is left; d
    // can then be slightly above 1.
    if (d >= 1) break;
  }
  // The icon's landing: it sinks into the top bar's own icon, whose slot sparkles.
  w.Tweens().ScaleTo(icon, {0, 0, 0}, {.name = "Land", .time = 0.25f, .ease = engine::Ease::EaseInBack});
  // The bar is looked up only on landing, and a scene without one simply gets no sparkle.
  if (UITarget* bar = w.FindComponent<UITarget>()) bar->GreetSlot(slot);
}

void UITargetPopup::UpdateTargetAmount(int target) {
  if (target < 1 || target > 4) return;
  const engine::ObjectHandle amounts[4] = {target1Amount, target2Amount, target3Amount, target4Amount};
  const engine::ObjectHandle ticks[4] = {target1Tick, target2Tick, target3Tick, target4Tick};
  const engine::ObjectHandle effects[4] = {GetItem1, GetItem2, GetItem3, GetItem4};
  CountDownTargetSlot(amounts[target - 1], ticks[target - 1], effects[target - 1]);
}
