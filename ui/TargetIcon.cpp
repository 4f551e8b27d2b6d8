/*
 * Chooses the picture for a level target and drives the look of one target slot. ShowTargetSlot
 * sets the slot up from the level data, and CountDownTargetSlot then lowers the number by one per
 * call. No count is stored here: the text on screen is the only state, so the set-up has to come
 * before the first countdown.
 */
#include "ui/TargetIcon.h"

#include "board/level/LevelData.h"
#include "config/ConfigGameManager.h"
#include "engine/core/ChildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Graphic.h"
#include "engine/render/SpriteRenderer.h"

std::string TargetIconPrefab(TARGET_TYPE type, int color) {
  using C = ConfigGameManager;
  // Tables of functions, not of strings: a path is fetched from the config only when its entry is
  // called.
  static std::string (*const cookies[6])() = {C::Cookie1, C::Cookie2, C::Cookie3,
                                              C::Cookie4, C::Cookie5, C::Cookie6};
  static std::string (*const collectibles[20])() = {
      C::Collectible1,  C::Collectible2,  C::Collectible3,  C::Collectible4,  C::Collectible5,
      C::Collectible6,  C::Collectible7,  C::Collectible8,  C::Collectible9,  C::Collectible10,
      C::Collectible11, C::Collectible12, C::Collectible13, C::Collectible14, C::Collectible15,
      C::Collectible16, C::Collectible17, C::Collectible18, C::Collectible19, C::Collectible20};
  switch (type) {
    case TARGET_TYPE::COOKIE:
      // Colours count from 1 and the table from 0, so colour 3 reads cookies[2]; 0 or 7 gives an
      // empty path instead of a read outside the table.
      return color >= 1 && color <= 6 ? cookies[color - 1]() : std::string{};
    case TARGET_TYPE::MARSHMALLOW:
      return C::Marshmallow();
    case TARGET_TYPE::WAFFLE:
      return C::Waffle1();
    case TARGET_TYPE::COLLECTIBLE:
      return color >= 1 && color <= 20 ? collectibles[color - 1]() : std::string{};
    case TARGET_TYPE::COLUMN_ROW_BREAKER:
      return C::ColumnRowBreaker();
    case TARGET_TYPE::BOMB_BREAKER:
      return C::GenericBombBreaker();
    case TARGET_TYPE::X_BREAKER:
      return C::GenericXBreaker();
    case TARGET_TYPE::CAGE:
      return C::Cage1();
    case TARGET_TYPE::RAINBOW:
      return C::CookieRainbow();
    case TARGET_TYPE::GINGERBREAD:
      return C::GingerbreadGeneric();
    case TARGET_TYPE::CHOCOLATE:
      return C::Chocolate1();
    case TARGET_TYPE::ROCK_CANDY:
      return C::RockCandyGeneric();
    default:
      return {};
  }
}

bool TargetSlotShown(TARGET_TYPE type) {
  // The upper bound relies on ROCK_CANDY having the highest value of the kinds that can be shown.
  return type != TARGET_TYPE::NONE && type != TARGET_TYPE::SCORE &&
         static_cast<int>(type) <= static_cast<int>(TARGET_TYPE::ROCK_CANDY);
}

void CountDownTargetSlot(engine::ObjectHandle amount, engine::ObjectHandle tick,
                         engine::ObjectHandle effect) {
  auto* text = engine::ComponentOf<engine::Text>(amount);
  if (!text) return;
  int shown = 0;
  try {
    shown = std::stoi(text->text);
  } catch (...) {
    // std::stoi throws on text that is empty, not a number or too large; such a text counts as 0.
    shown = 0;
  }
  --shown;
  text->text = std::to_string(shown);
  if (auto* fx = engine::ComponentOf<engine::ParticleEffect>(effect)) fx->Play();
  // From "1" the count reaches 0 and the number is hidden. A further call gives -1 and still ends
  // here, but the tick is already active, so it does not bounce again.
  if (shown <= 0) {
    text->Object().SetActive(false);
    if (engine::GameObject* t = tick.Get()) {
      // A target reached deserves more than a number gone: the tick lands with a bounce.
      const bool landed = !t->ActiveSelf();
      t->SetActive(true);
      if (landed) t->GetWorld().Tweens().PunchScale(t, {0.7f, 0.7f, 0}, {.time = 0.5f, .cosmetic = true});
    }
  }
}

void ShowTargetSlot(engine::GameObject& icon, engine::ObjectHandle amount, engine::ObjectHandle tick,
                    const LevelData& level, int slot, float scale) {
  if (engine::GameObject* a = amount.Get()) a->SetActive(true);
  if (engine::GameObject* t = tick.Get()) t->SetActive(false);
  if (auto* image = icon.GetComponent<engine::Image>())
    image->sprite = engine::SpriteOfPrefab(TargetIconPrefab(level.TargetType(slot), level.TargetColor(slot)));
  if (scale > 0) icon.SetLocalScale({scale, scale, 0});
  if (auto* text = engine::ComponentOf<engine::Text>(amount))
    text->text = std::to_string(level.TargetAmount(slot));
}
