#include "ui/UIBoosterPopup.h"

#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "config/ConfigGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "ui/AnimatedButton.h"
#include "ui/Popup.h"

namespace {

void SetText(engine::ObjectHandle h, const std::string& value) {
  if (engine::GameObject* o = h.Get())
    if (auto* t = o->GetComponent<engine::Text>()) t->text = value;
}

}  // namespace

int UIBoosterPopup::Price(BOOSTER_TYPE booster, int package) {
  const ConfigGameManager* c = engine::Find<ConfigGameManager>();
  if (!c || (package != 1 && package != 2)) return 0;
  const bool first = package == 1;
  switch (booster) {
    case BOOSTER_TYPE::SINGLE_BREAKER:
      return first ? c->singleBreakerCost1 : c->singleBreakerCost2;
    case BOOSTER_TYPE::COLUMN_BREAKER:
      return first ? c->columnBreakerCost1 : c->columnBreakerCost2;
    case BOOSTER_TYPE::ROW_BREAKER:
      return first ? c->rowBreakerCost1 : c->rowBreakerCost2;
    case BOOSTER_TYPE::RAINBOW_BREAKER:
      return first ? c->rainbowBreakerCost1 : c->rainbowBreakerCost2;
    case BOOSTER_TYPE::OVEN_BREAKER:
      return first ? c->ovenBreakerCost1 : c->ovenBreakerCost2;
    case BOOSTER_TYPE::BEGIN_FIVE_MOVES:
      return first ? c->beginFiveMovesCost1 : c->beginFiveMovesCost2;
    case BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER:
      return first ? c->beginRainbowCost1 : c->beginRainbowCost2;
    case BOOSTER_TYPE::BEGIN_BOMB_BREAKER:
      return first ? c->beginBombBreakerCost1 : c->beginBombBreakerCost2;
    default:
      return 0;
  }
}

void UIBoosterPopup::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
  if (std::string name; engine::ReadSetting(s, "booster", name))
    if (auto type = BoosterTypeFromName(name)) booster = *type;
  // What each booster's popup says and shows: the look of the popup, so it lives in the scene.
  if (s.contains("offers") && s["offers"].is_object())
    for (const auto& [name, o] : s["offers"].items()) {
      Offer offer;
      engine::ReadSetting(o, "title", offer.title);
      engine::ReadSetting(o, "text", offer.text);
      engine::ReadSetting(o, "icon", offer.icon);
      offers_.emplace_back(name, std::move(offer));
    }
}

void UIBoosterPopup::Awake() {
  auto bind = [&](const std::string& key, engine::ObjectHandle& h) { paths_.Bind(Object(), key, h); };
  bind("cost1", cost1);
  bind("cost2", cost2);
  bind("amount1", amount1);
  bind("amount2", amount2);
  bind("title", title);
  bind("description", description);
  bind("icon", icon);
  bind("closeButton", closeButton);
}

void UIBoosterPopup::Start() {
  // A booster outside the price list (none set) leaves the price texts as they are.
  if (booster != BOOSTER_TYPE::NONE) {
    SetText(cost1, std::to_string(Price(booster, 1)));
    SetText(cost2, std::to_string(Price(booster, 2)));
  }
  if (const ConfigGameManager* c = engine::Find<ConfigGameManager>()) {
    // Appended rather than "x" + ...: GCC 12 at -O2 warns (wrongly) about the operator+ form.
    SetText(amount1, std::string("x").append(std::to_string(c->package1Amount)));
    SetText(amount2, std::string("x").append(std::to_string(c->package2Amount)));
  }
  const std::string name(BoosterTypeName(booster));
  for (const auto& [key, offer] : offers_) {
    if (key != name) continue;
    SetText(title, offer.title);
    SetText(description, offer.text);
    if (engine::GameObject* o = icon.Get())
      if (auto* image = o->GetComponent<engine::Image>()) image->sprite = offer.icon;
  }
  if (engine::GameObject* b = closeButton.Get())
    if (auto* button = b->GetComponent<AnimatedButton>()) button->AddListener([this] { CloseButtonClick(); });
}

void UIBoosterPopup::ButtonClickAudio() {
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
}

void UIBoosterPopup::CloseButtonClick() {
  // A second press while the popup shrinks away would hand the board back twice.
  if (closed_) return;
  closed_ = true;
  ButtonClickAudio();
  if (auto* popup = Object().GetComponent<Popup>()) popup->Close();
  auto listeners = onClose_;
  for (auto& l : listeners) l();
}
