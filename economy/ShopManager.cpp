/*
 * Handles the buy buttons of the coin shop, the coins for a social login and the stock labels of
 * the booster inventory. A press passes through BuyButtonClick, which drops repeats for a second
 * and hands the pack number to InAppManager; nothing is credited here for a purchase.
 * SocialLoginPlusCoin does change the balance itself, then refreshes the coin labels. Package only
 * reads the stocks from GameData and writes them out.
 */
#include "economy/ShopManager.h"

#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "config/ConfigGameManager.h"
#include "data/GameData.h"
#include "economy/InAppManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "ui/AnimatedButton.h"
#include "ui/NumberCoin.h"

namespace {

void ClickAudio() {
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
}

// Visits the object and then all its descendants, so calling it on each root reaches the whole
// scene.
void RefreshLabels(engine::GameObject& o) {
  if (auto* label = o.GetComponent<NumberCoin>()) label->UpdateCoinText();
  for (engine::GameObject* child : o.Children()) RefreshLabels(*child);
}

}  // namespace

void ShopManager::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
}

void ShopManager::Awake() {
  // A second shop opened meanwhile does not replace the first, yet its own buttons still work,
  // since the listeners capture `this`.
  if (!instance) instance = this;
  for (int k = 0; k < 6; ++k) {
    paths_.Bind(Object(), "pack" + std::to_string(k + 1), packButton[k]);
    if (auto* b = engine::ComponentOf<AnimatedButton>(packButton[k])) {
      // Packs count from 1 while the array counts from 0, so packButton[0] buys pack 1. The number
      // is captured by value, so each button keeps its own.
      const int pack = k + 1;
      b->AddListener([this, pack] { BuyButtonClick(pack); });
    }
  }
}

void ShopManager::OnDestroy() {
  // Only the shop that holds the pointer clears it; closing another leaves the first in place.
  if (instance == this) instance = nullptr;
}

void ShopManager::BuyButtonClick(int pack) {
  // One flag serves all six buttons, so a press on any pack blocks the others too, without a click
  // sound.
  if (clicking) return;
  clicking = true;
  StartSequence(ClearClicking(), "ClearClicking");
  ClickAudio();
  if (InAppManager* manager = engine::Find<InAppManager>()) manager->BuyProduct(pack);
}

engine::Sequence ShopManager::ClearClicking() {
  // The lock ends by time alone, whether or not the purchase has been reported by then.
  co_await engine::Seconds(1.0);
  clicking = false;
}

void ShopManager::UpdateCoinAmountLabel() {
  for (engine::GameObject* root : GetWorld().Roots()) RefreshLabels(*root);
}

void ShopManager::SocialLoginPlusCoin() {
  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  if (!config) return;
  // Saved before the labels are refreshed, so that they can show the new balance: 100 coins and a
  // bonus of 50 are stored as 150. Each call pays, so the caller decides what counts as a first
  // login.
  GameData::SavePlayerCoin(GameData::GetPlayerCoin() + config->socialLoginCoin);
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->CoinAddAudio();
  UpdateCoinAmountLabel();
}

// ---- The booster inventory ----

void Package::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
}

void Package::Awake() {
  auto bind = [&](const char* key, engine::ObjectHandle& h) { paths_.Bind(Object(), key, h); };
  bind("singleBreaker", singleBreaker);
  bind("rowBreaker", rowBreaker);
  bind("colBreaker", colBreaker);
  bind("rainbowBreaker", rainbowBreaker);
  bind("ovenBreaker", ovenBreaker);
  bind("beginFiveMoves", beginFiveMoves);
  bind("beginRainbow", beginRainbow);
  bind("beginBombBreaker", beginBombBreaker);
}

void Package::Start() {
  // The stocks are read once, when the popup starts; a stock of 5 is shown as "x5".
  const std::pair<engine::ObjectHandle, int> labels[] = {
      {singleBreaker, GameData::GetSingleBreaker()}, {rowBreaker, GameData::GetRowBreaker()},
      {colBreaker, GameData::GetColumnBreaker()},    {rainbowBreaker, GameData::GetRainbowBreaker()},
      {ovenBreaker, GameData::GetOvenBreaker()},     {beginFiveMoves, GameData::GetBeginFiveMoves()},
      {beginRainbow, GameData::GetBeginRainbow()},   {beginBombBreaker, GameData::GetBeginBombBreaker()}};
  for (const auto& [label, stock] : labels)
    if (auto* t = engine::ComponentOf<engine::Text>(label))
      t->text = std::string("x").append(std::to_string(stock));
}

void Package::ButtonClickAudio() {
  ClickAudio();
}
