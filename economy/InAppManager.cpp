/*
 * Turns store purchases into coins. BuyProduct hands a product id to the current store, whose
 * answer returns through the report handler that SetStore installed and is sorted there by result.
 * A success is checked against a stored list of transaction ids, then credited, then added to that
 * list, so a repeated report pays nothing. The store's handler points at this object and therefore
 * has to be removed before the object goes away or another store takes over.
 */
#include "economy/InAppManager.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "audio/AudioManager.h"
#include "config/ConfigGameManager.h"
#include "data/GameData.h"
#include "economy/Store.h"
#include "engine/core/GameEvents.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Graphic.h"
#include "ui/Popup.h"
#include "ui/PopupOpener.h"

namespace {

// The transactions already credited, newest last, kept across runs: a store redelivers a purchase
// the game has not acknowledged, also after a restart.
constexpr const char* kCreditedKey = "STORE_CREDITED_TRANSACTIONS";
// Bounds the stored list; once it is full, the oldest id is dropped for each new one.
constexpr std::size_t kCreditedKept = 64;

// One id per line. Empty pieces are skipped, so the line break after the last id adds no entry.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string id; std::getline(in, id, '\n');)
    if (!id.empty()) out.push_back(id);
  return out;
}

}  // namespace

void InAppManager::Awake() {
  if (!ClaimInstance()) return;
  mProductIds.clear();
  // Builds a starting list, "product_1" to "product_6" with the default total; SetStore replaces
  // it with what the store really offers.
  for (int pack = 1; pack <= mTotalProduct; ++pack) mProductIds.push_back(ProductId(pack));
}

void InAppManager::OnDestroy() {
  // The handler holds `this`, so a store that outlives the manager must not keep it.
  if (store_) store_->SetReportHandler({});
}

// Detaches the previous store first, so that only one store reports here. Null leaves no store in
// service, and BuyProduct then refuses.
void InAppManager::SetStore(Store* store) {
  if (store_ && store_ != store) store_->SetReportHandler({});
  store_ = store;
  if (!store_) return;
  store_->SetReportHandler([this](const PurchaseReport& r) { OnPurchaseReport(r); });
  mProductIds.clear();
  for (const StoreProduct& p : store_->Products()) mProductIds.push_back(p.id);
}

std::string InAppManager::ProductId(int pack) {
  return "product_" + std::to_string(pack);
}

// Compares whole ids: "product_3" gives 3, while "product_7" and "product_03" give 0.
int InAppManager::PackOf(const std::string& productId) {
  for (int pack = 1; pack <= 6; ++pack)
    if (productId == ProductId(pack)) return pack;
  return 0;
}

int InAppManager::PackCoins(int pack) {
  const ConfigGameManager* c = engine::Find<ConfigGameManager>();
  if (!c) return 0;
  // The leading 0 lets the pack number serve as the index; the range check on return keeps other
  // numbers away from the array.
  const int coins[] = {0,
                       c->product1Coin,
                       c->product2Coin,
                       c->product3Coin,
                       c->product4Coin,
                       c->product5Coin,
                       c->product6Coin};
  return pack >= 1 && pack <= 6 ? coins[pack] : 0;
}

void InAppManager::BuyProduct(int pack) {
  if (pack < 1 || pack > 6 || !store_) {
    engine::Log::Warning("[IN-APP MANAGER] No purchase: " +
                         std::string(store_ ? "no pack " + std::to_string(pack) : "no store in service"));
    return;
  }
  // Set before the call, so that a report arriving from inside Purchase finds it set and its reset
  // is not overwritten afterwards.
  SelectedPack = pack;
  store_->Purchase(ProductId(pack));
}

void InAppManager::OnPurchaseReport(const PurchaseReport& report) {
  // Sent for every report before it is judged, so repeats and unknown products raise the event
  // too.
  engine::EmitGameEvent("purchase",
                        {{"product", report.productId}, {"result", PurchaseResultName(report.result)}});
  switch (report.result) {
    case PurchaseResult::Success:
      PurchaseSuccess(report.productId, report.transactionId);
      break;
    case PurchaseResult::Cancelled:
      engine::Log::Info("[IN-APP MANAGER] Purchase Cancelled.");
      SelectedPack = 0;
      break;
    case PurchaseResult::Failed:
      PurchaseFailed();
      break;
  }
}

// The pack comes from the reported product id, not from SelectedPack. A purchase redelivered after
// a restart, when SelectedPack is 0 again, therefore still credits the right pack.
void InAppManager::PurchaseSuccess(const std::string& productId, const std::string& transactionId) {
  const int pack = PackOf(productId);
  if (pack == 0) {
    engine::Log::Warning("[IN-APP MANAGER] Purchase of unknown product '" + productId + "' credits nothing.");
    return;
  }
  if (AlreadyCredited(transactionId)) {
    engine::Log::Info("[IN-APP MANAGER] Purchase " + transactionId + " was credited before.");
    return;
  }
  const int amount = PackCoins(pack);
  // The coins first, then the mark: a stop between the two credits a redelivered purchase again
  // rather than losing one the player paid for.
  GameData::SavePlayerCoin(GameData::GetPlayerCoin() + amount);
  RememberCredited(transactionId);
  engine::Log::Info("[IN-APP MANAGER] " + productId + ": " + std::to_string(amount) + " coins credited.");
  // The message is optional: a missing opener, template, line or text just leaves it out, as the
  // coins are already saved.
  if (auto* opener = Object().GetComponent<PopupOpener>(); opener && !opener->popupPrefab.empty())
    if (engine::GameObject* message = opener->OpenPopup())
      if (engine::GameObject* line = message->FindChild("Message"))
        if (auto* t = line->GetComponent<engine::Text>())
          t->text = std::to_string(amount) + " coins were added to your balance!";
  StartSequence(AfterCredit(), "AfterCredit");
}

// Clears SelectedPack only at the end of the frame, so it still names the pack during the rest of
// the frame that credited it.
engine::Sequence InAppManager::AfterCredit() {
  co_await engine::EndOfFrame();
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->CoinAddAudio();
  SelectedPack = 0;
}

void InAppManager::PurchaseFailed() {
  engine::Log::Warning("[IN-APP MANAGER] Purchase Failed.");
  SelectedPack = 0;
}

bool InAppManager::AlreadyCredited(const std::string& transactionId) const {
  if (transactionId.empty()) return false;
  for (const std::string& id : SplitList(engine::Preferences::GetString(kCreditedKey)))
    if (id == transactionId) return true;
  return false;
}

void InAppManager::RememberCredited(const std::string& transactionId) {
  if (transactionId.empty()) return;
  std::vector<std::string> ids = SplitList(engine::Preferences::GetString(kCreditedKey));
  ids.push_back(transactionId);
  // Keeps the newest ids at the end: with 65 entries the range covers exactly the first one.
  if (ids.size() > kCreditedKept) ids.erase(ids.begin(), ids.end() - kCreditedKept);
  std::string text;
  for (const std::string& id : ids) text += id + "\n";
  engine::Preferences::SetString(kCreditedKey, text);
  // Saved right away, so the mark does not wait for some later save.
  engine::Preferences::Save();
}
