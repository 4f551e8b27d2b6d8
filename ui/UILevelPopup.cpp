#include "ui/UILevelPopup.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "board/level/PlayingLevel.h"
#include "config/ConfigGameManager.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Button.h"
#include "engine/render/Graphic.h"
#include "scenes/flow/SceneTransition.h"
#include "ui/AnimatedButton.h"
#include "ui/Popup.h"
#include "ui/TargetIcon.h"

namespace {

void SetText(engine::ObjectHandle h, const std::string& value) {
  if (auto* t = engine::ComponentOf<engine::Text>(h)) t->text = value;
}
void Show(engine::ObjectHandle h, bool shown) {
  if (engine::GameObject* o = h.Get()) o->SetActive(shown);
}
template <class F>
void Listen(engine::ObjectHandle h, F action) {
  if (auto* animated = engine::ComponentOf<AnimatedButton>(h))
    animated->AddListener(action);
  else if (auto* button = engine::ComponentOf<engine::Button>(h))
    button->AddListener(action);
}

}  // namespace

std::string UILevelPopup::LevelConvertString(int level, int numOfVar) {
  std::string s = std::to_string(level);
  if (static_cast<int>(s.size()) < numOfVar) s.insert(0, static_cast<std::size_t>(numOfVar) - s.size(), '0');
  return s;
}

void UILevelPopup::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
}

void UILevelPopup::Awake() {
  auto bind = [&](const std::string& key, engine::ObjectHandle& h) { paths_.Bind(Object(), key, h); };
  bind("levelText", levelText);
  bind("star1", star1);
  bind("star2", star2);
  bind("star3", star3);
  bind("cake", cake);
  bind("targetText", targetText);
  bind("playButton", playButton);
  bind("closeButton", closeButton);
  for (int k = 0; k < 4; ++k) {
    const std::string n = std::to_string(k + 1);
    bind("targetSlot" + n, targetSlot[k]);
    bind("target" + n, targetIcon[k]);
    bind("target" + n + "Amount", targetAmount[k]);
  }
  Listen(playButton, [this] { PlayButtonClick(); });
  Listen(closeButton, [this] { CloseButtonClick(); });
}

void UILevelPopup::Start() {
  const PlayingLevel* playing = PlayingLevel::Find();
  if (!playing) return;
  const int level = playing->Number();
  const LevelData& data = playing->Data();
  SetText(levelText, LevelConvertString(level, 4));
  // A new popup never carries the pre-level boosters chosen for an earlier level.
  if (ConfigGameManager* config = engine::Find<ConfigGameManager>()) {
    config->beginFiveMoves = false;
    config->beginRainbow = false;
    config->beginBombBreaker = false;
  }
  const int stars = level >= 1 && level <= ConfigGameManager::MAX_LEVEL ? GameData::GetLevelStar(level) : 0;
  Show(star1, stars >= 1);
  Show(star2, stars >= 2);
  Show(star3, stars >= 3);
  if (auto* image = engine::ComponentOf<engine::Image>(cake))
    image->sprite = ConfigGameManager::Cake("cake_" + std::to_string(std::max(data.cake, 1)) + "_4");
  SetText(targetText, data.targetText);

  // The slots the level uses, side by side in the middle of their row.
  int shown = 0;
  for (int k = 0; k < 4; ++k) shown += TargetSlotShown(data.TargetType(k + 1)) ? 1 : 0;
  int placed = 0;
  for (int k = 0; k < 4; ++k) {
    engine::GameObject* slot = targetSlot[k].Get();
    engine::GameObject* icon = targetIcon[k].Get();
    if (!slot || !icon) continue;
    if (!TargetSlotShown(data.TargetType(k + 1))) {
      slot->SetActive(false);
      continue;
    }
    slot->SetActive(true);
    ShowTargetSlot(*icon, targetAmount[k], {}, data, k + 1, 0);
    constexpr float kSpacing = 120;
    const engine::Vec3 p = slot->LocalPosition();
    slot->SetLocalPosition({(placed - (shown - 1) * 0.5f) * kSpacing, p.y, p.z});
    ++placed;
  }
}

void UILevelPopup::ButtonClickAudio() {
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
}

void UILevelPopup::PlayButtonClick() {
  if (playing_) return;
  playing_ = true;
  ButtonClickAudio();
  engine::GameObject* button = playButton.Get();
  SceneTransition* transition = button ? button->GetComponent<SceneTransition>() : nullptr;
  if (!transition) transition = Object().GetComponentInChildren<SceneTransition>(true);
  if (transition) transition->PerformTransition();
}

void UILevelPopup::CloseButtonClick() {
  ButtonClickAudio();
  if (auto* popup = Object().GetComponent<Popup>()) popup->Close();
}
