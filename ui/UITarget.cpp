/*
 * Shows the level's targets in four numbered slots and counts them down as pieces arrive. Awake
 * binds the widgets, then Start fills the slots the level uses, hides the parents of the others
 * and closes up the row. After that the slots are driven from outside: a caller asks for the icon
 * to fly to, plays a slot's effect, or reports an arrival. Slots are numbered from 1 in the calls
 * and from 0 in the arrays.
 */
#include "ui/UITarget.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "board/level/PlayingLevel.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Graphic.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/TargetIcon.h"

namespace {

// The icon's scale in the top bar (0: unchanged).
float IconScale(TARGET_TYPE type) {
  switch (type) {
    case TARGET_TYPE::COOKIE:
    case TARGET_TYPE::MARSHMALLOW:
    case TARGET_TYPE::COLLECTIBLE:
    case TARGET_TYPE::CAGE:
      return 0.85f;
    case TARGET_TYPE::WAFFLE:
      return 1.0f;
    default:
      return 0;
  }
}

}  // namespace

void UITarget::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
}

void UITarget::Awake() {
  auto bind = [&](const std::string& key, engine::ObjectHandle& h) { paths_.Bind(Object(), key, h); };
  // Arrays of pointers, so that the loop binds the numbered fields themselves. The other methods
  // copy the handles, since they only read through them.
  engine::ObjectHandle* icons[4] = {&target1, &target2, &target3, &target4};
  engine::ObjectHandle* amounts[4] = {&target1Amount, &target2Amount, &target3Amount, &target4Amount};
  engine::ObjectHandle* ticks[4] = {&target1Tick, &target2Tick, &target3Tick, &target4Tick};
  engine::ObjectHandle* effects[4] = {&GetItem1, &GetItem2, &GetItem3, &GetItem4};
  for (int k = 0; k < 4; ++k) {
    const std::string n = std::to_string(k + 1);
    bind("target" + n, *icons[k]);
    bind("target" + n + "Amount", *amounts[k]);
    bind("target" + n + "Tick", *ticks[k]);
    bind("GetItem" + n, *effects[k]);
  }
}

engine::GameObject* UITarget::TargetIcon(int slot) const {
  const engine::ObjectHandle icons[4] = {target1, target2, target3, target4};
  if (slot < 1 || slot > 4) return nullptr;
  engine::GameObject* o = icons[slot - 1].Get();
  // Start hides a slot through its parent, so the icon's own active flag is not enough here: the
  // whole hierarchy has to be active for the icon to be a destination.
  return o && o->ActiveInHierarchy() ? o : nullptr;
}

void UITarget::Start() {
  const PlayingLevel* playing = PlayingLevel::Find();
  // Outside a played level the slots stay as the layout made them.
  if (!playing) return;
  const LevelData* level = &playing->Data();
  const engine::ObjectHandle icons[4] = {target1, target2, target3, target4};
  const engine::ObjectHandle amounts[4] = {target1Amount, target2Amount, target3Amount, target4Amount};
  const engine::ObjectHandle ticks[4] = {target1Tick, target2Tick, target3Tick, target4Tick};
  for (int slot = 1; slot <= 4; ++slot) {
    engine::GameObject* icon = icons[slot - 1].Get();
    const TARGET_TYPE type = level->TargetType(slot);
    if (!icon) continue;
    // The parent is switched off rather than the icon, because CentreShownSlots decides by the
    // parent's active flag which slots take part.
    if (!TargetSlotShown(type)) {
      if (icon->Parent()) icon->Parent()->SetActive(false);
      continue;
    }
    ShowTargetSlot(*icon, amounts[slot - 1], ticks[slot - 1], *level, slot, IconScale(type));
    // Shown from the first frame: a player reads the targets before the target popup opens,
    // whose icons then fly onto these ones (GreetSlot).
    icon->SetActive(true);
  }
  // Has to follow the loop, which settles which slots are shown.
  CentreShownSlots();
}

// Measures the row from the slots' present positions and then overwrites them, so it counts on
// being run once, on the layout's own positions. With fewer than two slots there is no spacing to
// measure and nothing moves.
void UITarget::CentreShownSlots() {
  const engine::ObjectHandle icons[4] = {target1, target2, target3, target4};
  std::vector<engine::GameObject*> slots;
  for (const auto& h : icons)
    if (engine::GameObject* icon = h.Get(); icon && icon->Parent()) slots.push_back(icon->Parent());
  if (slots.size() < 2) return;
  // The row's middle and spacing are the layout's; only which slots show is the level's.
  float middle = 0;
  // The mean covers hidden slots too, so the row's middle does not depend on which targets the
  // level has.
  for (const engine::GameObject* s : slots) middle += s->LocalPosition().x / static_cast<float>(slots.size());
  // The first two slots give the spacing for the whole row, which assumes the layout spaces it
  // evenly.
  const float pitch = slots[1]->LocalPosition().x - slots[0]->LocalPosition().x;
  std::vector<engine::GameObject*> shown;
  for (engine::GameObject* s : slots)
    if (s->ActiveSelf()) shown.push_back(s);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    engine::Vec3 p = shown[i]->LocalPosition();
    // With slots at -150, -50, 50 and 150 the middle is 0 and the pitch 100: two shown slots go to
    // -50 and 50, three to -100, 0 and 100.
    p.x = middle + pitch * (static_cast<float>(i) - static_cast<float>(shown.size() - 1) / 2);
    shown[i]->SetLocalPosition(p);
  }
}

void UITarget::GreetSlot(int slot) {
  if (slot < 1 || slot > 4) return;
  const engine::ObjectHandle effects[4] = {GetItem1, GetItem2, GetItem3, GetItem4};
  if (auto* fx = engine::ComponentOf<engine::ParticleEffect>(effects[slot - 1])) fx->Play();
}

// One call stands for one arrival at slot 1 to 4, and other numbers are ignored.
// CountDownTargetSlot does the work on the label, tick and effect, as it does for the target
// popup.
void UITarget::UpdateTargetAmount(int target) {
  if (target < 1 || target > 4) return;
  const engine::ObjectHandle amounts[4] = {target1Amount, target2Amount, target3Amount, target4Amount};
  const engine::ObjectHandle ticks[4] = {target1Tick, target2Tick, target3Tick, target4Tick};
  const engine::ObjectHandle effects[4] = {GetItem1, GetItem2, GetItem3, GetItem4};
  CountDownTargetSlot(amounts[target - 1], ticks[target - 1], effects[target - 1]);
}
