/*
 * Keeps a text equal to the player's coin balance. The balance is read from GameData at start and
 * again on each "coins" event, whose payload is ignored; the listener lasts from Start to
 * OnDestroy.
 */
#include "ui/NumberCoin.h"

#include <nlohmann/json.hpp>

#include "data/GameData.h"
#include "engine/core/GameEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Graphic.h"

void NumberCoin::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
}

void NumberCoin::Awake() {
  // Set before the bind, so the object's own text stays the target when the settings name no
  // other.
  txtNumber = Object().Handle();
  paths_.Bind(Object(), "txtNumber", txtNumber);
}

void NumberCoin::Start() {
  UpdateCoinText();
  const engine::Ref<NumberCoin> self(this);
  listener_ = GetWorld().Service<engine::GameEvents>().AddListener(
      [self](std::string_view type, const nlohmann::json&) {
        if (type != "coins") return;
        if (NumberCoin* label = self.Get()) label->UpdateCoinText();
      });
}

void NumberCoin::OnDestroy() {
  if (listener_) GetWorld().Service<engine::GameEvents>().RemoveListener(listener_);
  listener_ = 0;
}

void NumberCoin::UpdateCoinText() {
  if (auto* t = engine::ComponentOf<engine::Text>(txtNumber))
    t->text = std::to_string(GameData::GetPlayerCoin());
}
