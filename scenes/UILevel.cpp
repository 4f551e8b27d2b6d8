/*
 * Gives a map button its level, status and pictures once in Start, then reacts to presses by that
 * status. Awake must come first, since it finds the number and star objects that Start fills. The
 * status pictures and star pictures come from the MapScene, which also moves the avatar and opens
 * the level popup after a click. A click passes the level on through the preferences and the
 * LevelLoader.
 */
#include "scenes/UILevel.h"

#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "board/LevelLoader.h"
#include "config/ConfigGameManager.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Graphic.h"
#include "scenes/MapScene.h"
#include "ui/NewHelpController.h"

namespace {

// Where the button's parts are, below the button: the same in every level button.
constexpr const char* kNumber = "Number";
constexpr const char* kStars[3] = {"Star1", "Star2", "Star3"};

void SetSprite(engine::ObjectHandle h, const std::string& sprite) {
  if (auto* image = engine::ComponentOf<engine::Image>(h)) image->sprite = sprite;
}

constexpr float kPressedScale = 0.9f;

}  // namespace

void UILevel::Configure(const nlohmann::json& s) {
  engine::ReadSetting(s, "Particle", Particle);
}

void UILevel::Awake() {
  engine::GameObject& self = Object();
  background = button = self.Handle();
  if (engine::GameObject* o = self.FindChild(kNumber)) number = o->Handle();
  engine::ObjectHandle* stars[3] = {&star1, &star2, &star3};
  for (int k = 0; k < 3; ++k)
    if (engine::GameObject* o = self.FindChild(kStars[k])) *stars[k] = o->Handle();
}

void UILevel::Start() {
  // The map's own instance when there is one: 500 buttons need not each search the scene by name.
  if (MapScene::instance)
    scriptComponent = MapScene::instance;
  else if (engine::GameObject* map = GetWorld().Find("MapScene"))
    scriptComponent = map->GetComponent<MapScene>();
  // The sibling index is used as the button's number as it stands: index 12 in world 2 gives 12 +
  // 500 = 512. Inserting or reordering siblings therefore changes the levels.
  level = MapWorlds::LevelOfButton(Object().SiblingIndex(), MapWorlds::ShownWorld());
  if (auto* text = engine::ComponentOf<engine::Text>(number)) {
    text->text = std::to_string(level);
    // Three digits keep the full size; a size of 36 becomes 30 from level 1000 on.
    if (level >= 1000) text->fontSize = text->fontSize * 5 / 6;  // four digits still fit the cookie
  }

  const MapScene* map = scriptComponent.Get();
  // Without a map, or with too short a picture list, this gives an empty name instead of reading
  // past the end.
  auto levelSprite = [map](int k) -> std::string {
    return map && static_cast<int>(map->arrspriteLevelStatus.size()) > k ? map->arrspriteLevelStatus[k] : "";
  };
  const int active = GameData::GetLevelActive();
  if (level == active) {
    status = MAP_LEVEL_STATUS::CURRENT;
    // The pictures are not in the order of MAP_LEVEL_STATUS: 0 is opened, 1 current and 2 locked,
    // so the status must not be used as the index.
    SetSprite(background, levelSprite(1));
    // The glow goes behind the number and the stars.
    if (const engine::Prefab* effect = Particle.empty() ? nullptr : engine::Prefab::Get(Particle))
      effect->Instantiate(GetWorld(), &Object())->SetAsFirstSibling();
    // The last level has no level after it to become current, so it shows what was earned.
    if (level == ConfigGameManager::MAX_LEVEL) ShowStars(GameData::GetLevelStar(level));
  } else if (level > active) {
    status = MAP_LEVEL_STATUS::LOCKED;
    SetSprite(background, levelSprite(2));
    for (engine::ObjectHandle h : {star1, star2, star3})
      if (engine::GameObject* o = h.Get()) o->SetActive(false);
  } else {
    status = MAP_LEVEL_STATUS::OPENED;
    SetSprite(background, levelSprite(0));
    ShowStars(GameData::GetLevelStar(level));
  }
}

void UILevel::ShowStars(int stars) {
  // With no stars earned the three images keep the pictures they already have.
  if (stars <= 0) return;
  const MapScene* map = scriptComponent.Get();
  if (!map || map->arrspriteStarStatus.size() < 2) return;
  const engine::ObjectHandle images[3] = {star1, star2, star3};
  // Picture 0 is an earned star and picture 1 a missing one: two stars give the images 0, 0, 1.
  // This is why the list needs at least two entries.
  for (int k = 0; k < 3; ++k) SetSprite(images[k], map->arrspriteStarStatus[k < stars ? 0 : 1]);
}

void UILevel::OnPointerDown() {
  if (status == MAP_LEVEL_STATUS::LOCKED) return;
  GetWorld().Tweens().ScaleTo(
      &Object(), {kPressedScale, kPressedScale, 1},
      {.name = "Press", .time = 0.08f, .ease = engine::Ease::EaseOutQuad, .local = true});
}

void UILevel::OnPointerUp() {
  // The same test as on press: this class sets the status only in Start, so a button that shrank
  // also passes here and grows back.
  if (status == MAP_LEVEL_STATUS::LOCKED) return;
  GetWorld().Tweens().ScaleTo(
      &Object(), {1, 1, 1},
      {.name = "Press", .time = 0.15f, .ease = engine::Ease::EaseOutBack, .local = true});
}

void UILevel::LevelClick() {
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
  // The test follows the sound, so a locked button still clicks but chooses nothing.
  if (status == MAP_LEVEL_STATUS::LOCKED) return;
  // Stored before SetMePosition, because the avatar stands at the level kept under this key.
  engine::Preferences::SetInt(MapWorlds::LAST_CLICK_LEVEL, level);
  MapScene* map = scriptComponent.Get();
  if (map) map->SetMePosition();
  if (LevelLoader* loader = engine::Find<LevelLoader>()) {
    // The number has to be in the loader before LoadLevel, and the level is loaded before the
    // popup is asked for. Without a loader the popup is still requested.
    loader->level = level;
    loader->LoadLevel();
  }
  if (map) map->ShowLevelPopupFromLevelUI();
  if (NewHelpController* help = NewHelpController::instance) help->ShowOnMapAfter(0.5f);
}
