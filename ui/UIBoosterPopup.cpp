/*
 * Sells one of two packs of a single booster for coins. Configure keeps the offers and widget
 * paths, Awake binds the widgets and the buy buttons, and Start fills in the texts for whatever
 * booster is set by then. A purchase takes the coins, sets the stock, tells the purchase listeners
 * and then closes the popup; the close button closes it and tells the close listeners instead.
 * Both ways out share closed_, so only one of them can happen.
 */
#include "ui/UIBoosterPopup.h"

#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "board/level/PlayingLevel.h"
#include "config/ConfigGameManager.h"
#include "data/GameData.h"
#include "economy/ads/Analytics.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "ui/AnimatedButton.h"
#include "ui/BoosterStock.h"
#include "ui/Popup.h"
#include "ui/PopupOpener.h"
#include "ui/UILevelPopup.h"

namespace {

// The boosters chosen in the level popup before play; a purchase of one of these is also reported
// to that popup.
bool IsPreLevel(BOOSTER_TYPE b) {
  return b == BOOSTER_TYPE::BEGIN_FIVE_MOVES || b == BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER ||
         b == BOOSTER_TYPE::BEGIN_BOMB_BREAKER;
}

// The booster's word in the purchase's analytics line.
const char* AnalyticsKind(BOOSTER_TYPE b) {
  // These words are separate from the names BoosterTypeName gives, which are used to look up the
  // offers.
  switch (b) {
    case BOOSTER_TYPE::SINGLE_BREAKER:
      return "SingleBreaker";
    case BOOSTER_TYPE::COLUMN_BREAKER:
      return "ColumnBreaker";
    case BOOSTER_TYPE::ROW_BREAKER:
      return "RowBreaker";
    case BOOSTER_TYPE::RAINBOW_BREAKER:
      return "RainbowBreaker";
    case BOOSTER_TYPE::OVEN_BREAKER:
      return "OvenBreaker";
    case BOOSTER_TYPE::BEGIN_FIVE_MOVES:
      return "BeginFiveMoves";
    case BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER:
      return "BeginRainbowBreaker";
    case BOOSTER_TYPE::BEGIN_BOMB_BREAKER:
      return "BeginBombBreaker";
    default:
      return "None";
  }
}

// An unbound widget or one without a text component is passed over, so a template may leave out
// labels.
void SetText(engine::ObjectHandle h, const std::string& value) {
  if (engine::GameObject* o = h.Get())
    if (auto* t = o->GetComponent<engine::Text>()) t->text = value;
}

}  // namespace

int UIBoosterPopup::Price(BOOSTER_TYPE booster, int package) {
  // A missing config gives the same 0 as an unknown booster or pack, so the result alone does not
  // tell these cases apart.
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
  // A name that matches no booster leaves the field at its earlier value.
  if (std::string name; engine::ReadSetting(s, "booster", name))
    if (auto type = BoosterTypeFromName(name)) booster = *type;
  // What each booster's popup says and shows: the look of the popup, so it lives in the scene.
  if (s.contains("offers") && s["offers"].is_object())
    for (const auto& [name, o] : s["offers"].items()) {
      // Settings missing from an offer leave empty strings, which Start then writes to the widgets
      // as they are.
      Offer offer;
      engine::ReadSetting(o, "title", offer.title);
      engine::ReadSetting(o, "text", offer.text);
      engine::ReadSetting(o, "icon", offer.icon);
      offers_.emplace_back(name, std::move(offer));
    }
}

void UIBoosterPopup::Awake() {
  // Binding comes first because the buy buttons below are reached through the handles it fills.
  auto bind = [&](const std::string& key, engine::ObjectHandle& h) { paths_.Bind(Object(), key, h); };
  bind("cost1", cost1);
  bind("cost2", cost2);
  bind("amount1", amount1);
  bind("amount2", amount2);
  bind("title", title);
  bind("description", description);
  bind("icon", icon);
  bind("closeButton", closeButton);
  bind("buyButton1", buyButton1);
  bind("buyButton2", buyButton2);
  bind("scriptNumberCoin", scriptNumberCoin);
  bind("videoFreeCoinPopup", videoFreeCoinPopup);
  if (auto* b = engine::ComponentOf<AnimatedButton>(buyButton1))
    b->AddListener([this] { BuyButtonClick(1); });
  if (auto* b = engine::ComponentOf<AnimatedButton>(buyButton2))
    b->AddListener([this] { BuyButtonClick(2); });
}

// Runs after an opener had its chance to set the booster, which is why prices and offer are read
// here and not in Awake.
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
  // Offers are matched by name, so a key under "offers" must equal what BoosterTypeName returns
  // for the booster. Without a match the template's own title, description and icon stay.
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

// With 100 coins, a price of 30 and a pack of 3, this saves 70 coins, sets the stock to 3 and
// reports the earlier balance of 100 to the analytics.
void UIBoosterPopup::BuyButtonClick(int package) {
  if (clicking || closed_) return;
  // Set before the coins are checked, so a press that fails for lack of coins also blocks both buy
  // buttons for a second.
  clicking = true;
  StartSequence(ClearClicking(), "ClearClicking");
  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  const int price = Price(booster, package);
  const int amount =
      price > 0 && config ? (package == 1 ? config->package1Amount : config->package2Amount) : 0;
  // Kept from before the payment, for the check, the subtraction and the analytics line.
  const int coins = GameData::GetPlayerCoin();
  if (coins < price) {
    NotEnoughCoins(package);
    return;
  }
  GameData::SavePlayerCoin(coins - price);
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->CoinPayAudio();
  // Set, not added: the popup is only offered while the stock is empty.
  SetBoosterStock(booster, amount);
  // Outside a level the analytics line carries level number 0.
  const PlayingLevel* playing = PlayingLevel::Find();
  if (Analytics* analytics = engine::Find<Analytics>())
    analytics->Design(analytics_text::BuyItem(AnalyticsKind(booster), playing ? playing->Number() : 0, coins,
                                              amount, price));
  // The loop runs over a copy, so a listener that adds another one does not disturb it. The stock
  // is already set when they are called.
  auto listeners = onBuy_;
  for (auto& l : listeners) l(amount);
  // Must follow SetBoosterStock: the level popup reads the stock again, and with an empty one it
  // would treat the choice as a wish to buy.
  if (IsPreLevel(booster)) {
    if (engine::GameObject* level = GetWorld().Find("LevelPopup(Clone)"))
      if (auto* popup = level->GetComponent<UILevelPopup>()) popup->BeginBoosterBought(booster);
  }
  // Bought: the popup goes; the board (in play) is handed back by the purchase listener.
  closed_ = true;
  // Closes the popup directly and not through CloseButtonClick, so the close listeners are not
  // told after a purchase.
  if (auto* popup = Object().GetComponent<Popup>()) popup->Close();
}

void UIBoosterPopup::NotEnoughCoins(int package) {
  engine::Log::Info("booster purchase: not enough coins for pack " + std::to_string(package));
  // The pack decides which price label stands for the unpaid sum, cost1 for pack 1 and cost2 for
  // pack 2.
  OfferFreeCoins(videoFreeCoinPopup, package == 1 ? cost1 : cost2);
}

// Started by each accepted press; until it has run its second, BuyButtonClick turns further
// presses away.
engine::Sequence UIBoosterPopup::ClearClicking() {
  co_await engine::Seconds(1.0);
  clicking = false;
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
  // Called after Popup::Close, again over a copy so that the list may change during the calls.
  auto listeners = onClose_;
  for (auto& l : listeners) l();
}
