/*
 * Fills the shop's coin and price labels from ConfigGameManager. Awake binds the widgets by
 * numbered keys and Start then writes their texts, so the binding has to come first. The play and
 * map versions run the shared Awake and Start before handling their own widget: the play one shows
 * the player's balance, the map one places its top bar.
 */
#include "ui/UIShopPopup.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "audio/AudioManager.h"
#include "config/ConfigGameManager.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Graphic.h"

namespace {

void SetText(engine::ObjectHandle h, const std::string& value) {
  if (auto* t = engine::ComponentOf<engine::Text>(h)) t->text = value;
}

// Commas go in from the right, so an insertion leaves the positions still to come unchanged:
// 1234567 becomes 1234,567 and then 1,234,567. Meant for values from zero up, since a minus sign
// would be counted as a digit.
std::string WithThousands(int value) {
  std::string digits = std::to_string(value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

}  // namespace

std::string UIShopPacks::PriceText(float dollars) {
  // The stream's default of six significant digits hides float rounding, where std::to_string
  // would give 4.990000.
  std::ostringstream s;
  s << "$" << dollars;  // the shortest form: 0.99, 4.99, 20
  return s.str();
}

void UIShopPacks::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
}

void UIShopPacks::Awake() {
  for (int k = 0; k < 6; ++k) {
    const std::string n = std::to_string(k + 1);
    paths_.Bind(Object(), "coin" + n, coin[k]);
    paths_.Bind(Object(), "cost" + n, cost[k]);
  }
}

void UIShopPacks::Start() {
  const ConfigGameManager* c = engine::Find<ConfigGameManager>();
  // With no config in the scene the labels keep the texts they already have.
  if (!c) return;
  const int coins[6] = {c->product1Coin, c->product2Coin, c->product3Coin,
                        c->product4Coin, c->product5Coin, c->product6Coin};
  const float prices[6] = {c->product1Price, c->product2Price, c->product3Price,
                           c->product4Price, c->product5Price, c->product6Price};
  for (int k = 0; k < 6; ++k) {
    SetText(coin[k], WithThousands(coins[k]));
    SetText(cost[k], PriceText(prices[k]));
  }
}

void UIShopPacks::ButtonClickAudio() {
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
}

void UIShopPopupPlay::Awake() {
  UIShopPacks::Awake();
  paths_.Bind(Object(), "coinAmount", coinAmount);
}

void UIShopPopupPlay::Start() {
  UIShopPacks::Start();
  UpdateCoinAmountLabel();
}

void UIShopPopupPlay::UpdateCoinAmountLabel() {
  SetText(coinAmount, std::to_string(GameData::GetPlayerCoin()));
}

void UIShopPopupMap::Awake() {
  UIShopPacks::Awake();
  paths_.Bind(Object(), "topBar", topBar);
}

void UIShopPopupMap::Start() {
  UIShopPacks::Start();
  // The bar at the top edge of a 720-unit-wide layout, whatever the screen's shape.
  const engine::Screen& screen = GetWorld().Service<engine::Screen>();
  // Half the layout's height above the centre: a screen of 1080 by 1920 gives 1920 / 1080 * 720 *
  // 0.5 = 640. A width of zero is skipped because it is the divisor.
  if (engine::GameObject* bar = topBar.Get(); bar && screen.width > 0)
    bar->SetLocalPosition(
        {0, static_cast<float>(screen.height) / static_cast<float>(screen.width) * 720.0f * 0.5f, 0});
}
