/*
 * Fills the popup for the current level and handles the choice of its three pre-level boosters.
 * Awake binds widgets and buttons, and Start reads the level, lays out its target slots and sets
 * each booster to locked, in stock or empty. The choices themselves live in ConfigGameManager, not
 * in the popup. A tap either switches a choice or, with no stock, opens a purchase popup, which
 * reports back through BeginBoosterBought.
 */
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
#include "ui/BoosterStock.h"
#include "ui/NewHelpController.h"
#include "ui/Popup.h"
#include "ui/PopupOpener.h"
#include "ui/TargetIcon.h"

namespace {

void SetText(engine::ObjectHandle h, const std::string& value) {
  if (auto* t = engine::ComponentOf<engine::Text>(h)) t->text = value;
}
void Show(engine::ObjectHandle h, bool shown) {
  if (engine::GameObject* o = h.Get()) o->SetActive(shown);
}
// An AnimatedButton is preferred and the plain Button is used only without one, so an object that
// has both runs the action once per press.
template <class F>
void Listen(engine::ObjectHandle h, F action) {
  if (auto* animated = engine::ComponentOf<AnimatedButton>(h))
    animated->AddListener(action);
  else if (auto* button = engine::ComponentOf<engine::Button>(h))
    button->AddListener(action);
}

// The order is shared by the widget arrays, the unlock levels in Start and the numbers 1 to 3 in
// Chosen and SetChosen; a change here has to be made in all of them.
constexpr BOOSTER_TYPE kBoosters[3] = {BOOSTER_TYPE::BEGIN_FIVE_MOVES, BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER,
                                       BOOSTER_TYPE::BEGIN_BOMB_BREAKER};

}  // namespace

std::string UILevelPopup::LevelConvertString(int level, int numOfVar) {
  std::string s = std::to_string(level);
  // Level 7 with four digits gets three zeros and becomes "0007"; 12345 is already longer and is
  // left whole.
  if (static_cast<int>(s.size()) < numOfVar) s.insert(0, static_cast<std::size_t>(numOfVar) - s.size(), '0');
  return s;
}

void UILevelPopup::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
}

void UILevelPopup::Awake() {
  // The path lookup starts from the popup's own object, and the key is the setting's name.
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
    // Keys count from 1 while the arrays count from 0: k = 0 binds "targetSlot1", "target1" and
    // "target1Amount".
    const std::string n = std::to_string(k + 1);
    bind("targetSlot" + n, targetSlot[k]);
    bind("target" + n, targetIcon[k]);
    bind("target" + n + "Amount", targetAmount[k]);
  }
  for (int k = 0; k < 3; ++k) {
    const std::string n = std::to_string(k + 1);
    bind("boosterButton" + n, boosterButton[k]);
    bind("tick" + n, tick[k]);
    bind("add" + n, add[k]);
    bind("number" + n, number[k]);
    bind("numberHolder" + n, numberHolder[k]);
    bind("booster" + n, booster[k]);
    bind("locked" + n, locked[k]);
    bind("lockedText" + n, lockedText[k]);
    bind("beginBooster" + n + "Popup", beginBoosterPopup[k]);
    // The handler takes the number from 1, and k is captured by value so that each button keeps
    // its own.
    Listen(boosterButton[k], [this, k] { BeginBoosterClick(k + 1); });
  }
  Listen(playButton, [this] { PlayButtonClick(); });
  Listen(closeButton, [this] { CloseButtonClick(); });
}

void UILevelPopup::Start() {
  const PlayingLevel* playing = PlayingLevel::Find();
  // Without a current level nothing is filled in, and as avaialbe stays false, taps on the
  // boosters have no effect.
  if (!playing) return;
  const int level = playing->Number();
  level_ = level;
  const LevelData& data = playing->Data();
  SetText(levelText, LevelConvertString(level, 4));
  // A new popup never carries the pre-level boosters chosen for an earlier level.
  if (ConfigGameManager* config = engine::Find<ConfigGameManager>()) {
    // The flags are kept in the config object and so outlive a popup; without this reset an old
    // choice would still count.
    config->beginFiveMoves = false;
    config->beginRainbow = false;
    config->beginBombBreaker = false;
  }
  // Stars are looked up only for a level from 1 to MAX_LEVEL; another number shows none.
  const int stars = level >= 1 && level <= ConfigGameManager::MAX_LEVEL ? GameData::GetLevelStar(level) : 0;
  Show(star1, stars >= 1);
  Show(star2, stars >= 2);
  Show(star3, stars >= 3);
  // A cake number below 1 falls back to the first, so 0 gives "cake_1_4".
  if (auto* image = engine::ComponentOf<engine::Image>(cake))
    image->sprite = ConfigGameManager::Cake("cake_" + std::to_string(std::max(data.cake, 1)) + "_4");
  SetText(targetText, data.targetText);

  // The slots the level uses, side by side in the middle of their row.
  int shown = 0;
  // The total is needed before the first slot is placed, since each position depends on it.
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
    // The empty tick handle means this popup has no tick per target, and scale 0 keeps the icon's
    // size.
    ShowTargetSlot(*icon, targetAmount[k], {}, data, k + 1, 0);
    constexpr float kSpacing = 120;
    const engine::Vec3 p = slot->LocalPosition();
    // Centres the row on x = 0: three slots land at -120, 0 and 120, two at -60 and 60. Since
    // placed counts only the slots shown, an unused one in between leaves no gap.
    slot->SetLocalPosition({(placed - (shown - 1) * 0.5f) * kSpacing, p.y, p.z});
    ++placed;
  }

  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  // Without a config the unlock levels are 0, which leaves the boosters open at ordinary level
  // numbers.
  const int unlock[3] = {config ? config->beginFiveMovesLevel : 0, config ? config->beginRainbowLevel : 0,
                         config ? config->beginBombBreakerLevel : 0};
  for (int k = 0; k < 3; ++k) {
    // The unlock level itself counts: a booster of level 10 is open on level 10.
    avaialbe[k] = unlock[k] <= level;
    const int stock = BoosterStock(kBoosters[k]);
    Show(tick[k], false);
    // An open booster shows either its number or the plus mark, never both; a locked one shows
    // neither, only its cover and the level it needs.
    if (avaialbe[k]) {
      SetText(number[k], stock < 1 ? "0" : std::to_string(stock));
      Show(add[k], stock < 1);
      Show(number[k], stock >= 1);
      Show(numberHolder[k], true);
      Show(booster[k], true);
      Show(locked[k], false);
    } else {
      SetText(number[k], "0");
      Show(numberHolder[k], false);
      Show(add[k], false);
      Show(booster[k], false);
      Show(locked[k], true);
      SetText(lockedText[k], "Require\nLevel " + std::to_string(unlock[k]));
    }
  }
}

bool UILevelPopup::Chosen(int k) const {
  const ConfigGameManager* c = engine::Find<ConfigGameManager>();
  if (!c) return false;
  // Numbers outside 1 to 3 count as not chosen.
  return k == 1 ? c->beginFiveMoves : k == 2 ? c->beginRainbow : k == 3 ? c->beginBombBreaker : false;
}

void UILevelPopup::SetChosen(int k, bool chosen) {
  ConfigGameManager* c = engine::Find<ConfigGameManager>();
  if (!c || k < 1 || k > 3) return;
  (k == 1 ? c->beginFiveMoves : k == 2 ? c->beginRainbow : c->beginBombBreaker) = chosen;
  Show(tick[k - 1], chosen);
  // The tick takes the place of the number: with a stock of 3, choosing hides the 3 and a second
  // tap brings it back. The stock is not spent here.
  Show(number[k - 1], !chosen && BoosterStock(kBoosters[k - 1]) >= 1);
}

void UILevelPopup::BeginBoosterClick(int k) {
  // After Play is pressed the choice is fixed, so a late tap cannot change it during the
  // transition.
  if (k < 1 || k > 3 || !avaialbe[k - 1] || playing_) return;
  // The map's explanation of the pre-level boosters has done its work once one is pressed.
  if (NewHelpController* help = NewHelpController::instance) help->PreLevelBoosterChosen();
  ButtonClickAudio();
  if (BoosterStock(kBoosters[k - 1]) < 1) {
    if (auto* opener = engine::ComponentOf<PopupOpener>(beginBoosterPopup[k - 1])) {
      const std::string open = "BeginBooster" + std::to_string(k) + "Popup(Clone)";
      // The search by the copy's name keeps a second tap from stacking another purchase popup on
      // the first.
      if (!GetWorld().Find(open)) opener->OpenPopup();
    }
    // Nothing is chosen yet; that follows from BeginBoosterBought if the player buys.
    return;
  }
  SetChosen(k, !Chosen(k));
}

void UILevelPopup::BeginBoosterBought(BOOSTER_TYPE boosterType) {
  for (int k = 0; k < 3; ++k) {
    if (kBoosters[k] != boosterType) continue;
    SetText(number[k], std::to_string(BoosterStock(kBoosters[k])));
    Show(add[k], false);
    // Goes the way of an ordinary tap, so the new stock must be saved before this call or the tap
    // would lead back to the purchase popup.
    BeginBoosterClick(k + 1);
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
  // The play button's own transition comes first; only without one are the popup and its children
  // searched.
  if (!transition) transition = Object().GetComponentInChildren<SceneTransition>(true);
  if (transition) transition->PerformTransition();
}

void UILevelPopup::CloseButtonClick() {
  ButtonClickAudio();
  if (auto* popup = Object().GetComponent<Popup>()) popup->Close();
}
