#include "ui/UITarget.h"

#include <nlohmann/json.hpp>

#include "board/LevelLoader.h"
#include "config/ConfigGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Graphic.h"
#include "engine/render/SpriteRenderer.h"

namespace {

template <class T>
T* Get(engine::ObjectHandle h) {
  engine::GameObject* o = h.Get();
  return o ? o->GetComponent<T>() : nullptr;
}

// The registry prefab of a target's icon and the icon's scale (0: unchanged).
std::pair<std::string, float> IconOf(TARGET_TYPE type, int color) {
  using C = ConfigGameManager;
  static std::string (*const cookies[6])() = {C::Cookie1, C::Cookie2, C::Cookie3, C::Cookie4, C::Cookie5, C::Cookie6};
  static std::string (*const collectibles[20])() = {
      C::Collectible1,  C::Collectible2,  C::Collectible3,  C::Collectible4,  C::Collectible5,
      C::Collectible6,  C::Collectible7,  C::Collectible8,  C::Collectible9,  C::Collectible10,
      C::Collectible11, C::Collectible12, C::Collectible13, C::Collectible14, C::Collectible15,
      C::Collectible16, C::Collectible17, C::Collectible18, C::Collectible19, C::Collectible20};
  switch (type) {
    case TARGET_TYPE::COOKIE: return {color >= 1 && color <= 6 ? cookies[color - 1]() : std::string{}, 0.85f};
    case TARGET_TYPE::MARSHMALLOW: return {C::Marshmallow(), 0.85f};
    case TARGET_TYPE::WAFFLE: return {C::Waffle1(), 1.0f};
    case TARGET_TYPE::COLLECTIBLE: return {color >= 1 && color <= 20 ? collectibles[color - 1]() : std::string{}, 0.85f};
    case TARGET_TYPE::COLUMN_ROW_BREAKER: return {C::ColumnRowBreaker(), 0};
    case TARGET_TYPE::BOMB_BREAKER: return {C::GenericBombBreaker(), 0};
    case TARGET_TYPE::X_BREAKER: return {C::GenericXBreaker(), 0};
    case TARGET_TYPE::CAGE: return {C::Cage1(), 0.85f};
    case TARGET_TYPE::RAINBOW: return {C::CookieRainbow(), 0};
    case TARGET_TYPE::GINGERBREAD: return {C::GingerbreadGeneric(), 0};
    case TARGET_TYPE::CHOCOLATE: return {C::Chocolate1(), 0};
    case TARGET_TYPE::ROCK_CANDY: return {C::RockCandyGeneric(), 0};
    default: return {};
  }
}

}  // namespace

void UITarget::Configure(const nlohmann::json& s) { pathsJson_ = s.dump(); }

void UITarget::Awake() {
  const nlohmann::json s = nlohmann::json::parse(pathsJson_.empty() ? "{}" : pathsJson_);
  auto bind = [&](const std::string& key, engine::ObjectHandle& h) {
    std::string path;
    if (engine::ReadSetting(s, key, path))
      if (engine::GameObject* o = Object().FindChild(path)) h = o->Handle();
  };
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
  return o && o->ActiveInHierarchy() ? o : nullptr;
}

void UITarget::Start() {
  const LevelLoader* level = LevelLoader::instance;
  if (!level) return;
  const engine::ObjectHandle icons[4] = {target1, target2, target3, target4};
  const engine::ObjectHandle amounts[4] = {target1Amount, target2Amount, target3Amount, target4Amount};
  const engine::ObjectHandle ticks[4] = {target1Tick, target2Tick, target3Tick, target4Tick};
  for (int slot = 1; slot <= 4; ++slot) {
    engine::GameObject* icon = icons[slot - 1].Get();
    StartSequence(ShowIconLater(slot), "ShowIcon");
    const TARGET_TYPE type = level->TargetType(slot);
    if (!icon) continue;
    if (type == TARGET_TYPE::NONE || type == TARGET_TYPE::SCORE || static_cast<int>(type) > static_cast<int>(TARGET_TYPE::ROCK_CANDY)) {
      if (icon->Parent()) icon->Parent()->SetActive(false);
      continue;
    }
    if (engine::GameObject* a = amounts[slot - 1].Get()) a->SetActive(true);
    if (engine::GameObject* t = ticks[slot - 1].Get()) t->SetActive(false);
    auto [prefab, scale] = IconOf(type, level->TargetColor(slot));
    if (auto* image = icon->GetComponent<engine::Image>()) image->sprite = engine::SpriteOfPrefab(prefab);
    if (scale > 0) icon->SetLocalScale({scale, scale, 0});
    if (type == TARGET_TYPE::X_BREAKER) icon->SetActive(true);
    if (auto* text = Get<engine::Text>(amounts[slot - 1])) text->text = std::to_string(level->TargetAmount(slot));
  }
}

engine::Sequence UITarget::ShowIconLater(int slot) {
  co_await engine::Seconds(4.0);
  const engine::ObjectHandle icons[4] = {target1, target2, target3, target4};
  const engine::ObjectHandle effects[4] = {GetItem1, GetItem2, GetItem3, GetItem4};
  if (auto* fx = Get<engine::ParticleEffect>(effects[slot - 1])) fx->Play();
  if (engine::GameObject* icon = icons[slot - 1].Get()) icon->SetActive(true);
}

void UITarget::UpdateTargetAmount(int target) {
  if (target < 1 || target > 4) return;
  const engine::ObjectHandle amounts[4] = {target1Amount, target2Amount, target3Amount, target4Amount};
  const engine::ObjectHandle ticks[4] = {target1Tick, target2Tick, target3Tick, target4Tick};
  const engine::ObjectHandle effects[4] = {GetItem1, GetItem2, GetItem3, GetItem4};
  auto* text = Get<engine::Text>(amounts[target - 1]);
  if (!text) return;
  int shown = 0;
  try {
    shown = std::stoi(text->text);
  } catch (...) {
    shown = 0;
  }
  --shown;
  text->text = std::to_string(shown);
  if (auto* fx = Get<engine::ParticleEffect>(effects[target - 1])) fx->Play();
  if (shown <= 0) {
    text->Object().SetActive(false);
    if (engine::GameObject* tick = ticks[target - 1].Get()) tick->SetActive(true);
  }
}
