/*
 * Asks the player to settle a purchase in place of a payment service. Purchase opens a popup,
 * remembers the product as pending and lets the dialog show it; the dialog's buttons, or its
 * destruction, lead to Answer, which clears the pending product and reports the result. The dialog
 * finds the store through its singleton, so the two share no pointer, only the rule that one
 * purchase waits at a time. Prices come from the game's configuration, coin amounts from
 * InAppManager.
 */
#include "economy/TestStore.h"

#include <iomanip>
#include <nlohmann/json.hpp>
#include <sstream>

#include "audio/AudioManager.h"
#include "config/ConfigGameManager.h"
#include "economy/InAppManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Graphic.h"
#include "ui/AnimatedButton.h"
#include "ui/Popup.h"
#include "ui/PopupOpener.h"

namespace {

// "$4.99": the configured price as the shop shows it.
std::string PriceText(float dollars) {
  std::ostringstream s;
  s << "$" << std::fixed << std::setprecision(2) << dollars;
  return s.str();
}

// Index 0 is a filler so that pack numbers 1 to 6 index the table directly. A missing
// configuration or a pack outside that range gives 0, which PriceText shows as "$0.00".
float PackPrice(int pack) {
  const ConfigGameManager* c = engine::Find<ConfigGameManager>();
  if (!c) return 0;
  const float prices[] = {0,
                          c->product1Price,
                          c->product2Price,
                          c->product3Price,
                          c->product4Price,
                          c->product5Price,
                          c->product6Price};
  return pack >= 1 && pack <= 6 ? prices[pack] : 0;
}

// Works from the right so that the positions still to come don't shift: 1234567 gets a comma at 4,
// giving 1234,567, then at 1, giving 1,234,567.
std::string WithThousands(int value) {
  std::string digits = std::to_string(value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

}  // namespace

void TestStore::Configure(const nlohmann::json& s) {
  engine::ReadSetting(s, "dialogPrefab", dialogPrefab);
}

void TestStore::Awake() {
  ClaimInstance();
}

void TestStore::Start() {
  if (!IsInstance()) return;
  // A store already registered stays in place; this one only fills an empty slot.
  if (InAppManager* manager = engine::Find<InAppManager>(); manager && !manager->CurrentStore())
    manager->SetStore(this);
}

std::vector<StoreProduct> TestStore::Products() const {
  std::vector<StoreProduct> out;
  for (int pack = 1; pack <= 6; ++pack)
    out.push_back({InAppManager::ProductId(pack), PriceText(PackPrice(pack))});
  return out;
}

void TestStore::Purchase(const std::string& productId) {
  if (pending_) {
    engine::Log::Info("test store: a purchase is already waiting for the player's answer");
    return;
  }
  if (InAppManager::PackOf(productId) == 0) {
    // A real store refuses a product it does not sell, and says so.
    engine::Log::Warning("test store: no product '" + productId + "'");
    Report({productId, PurchaseResult::Failed, {}});
    return;
  }
  auto* opener = Object().GetComponent<PopupOpener>();
  if (!opener) opener = Object().AddComponent<PopupOpener>();
  opener->popupPrefab = dialogPrefab;
  engine::GameObject* dialog = opener->OpenPopup();
  auto* confirm = dialog ? dialog->GetComponent<TestStoreDialog>() : nullptr;
  if (!confirm) {
    engine::Log::Warning("test store: no confirmation dialog (" + dialogPrefab + "); the purchase fails");
    // A popup without a TestStoreDialog could not answer, so it is removed instead of staying on
    // screen.
    if (dialog) GetWorld().Destroy(dialog);
    Report({productId, PurchaseResult::Failed, {}});
    return;
  }
  // Set only once a dialog exists to answer it; set any earlier, a failed opening would block
  // later purchases.
  pending_ = productId;
  confirm->Show(productId);
}

void TestStore::Answer(PurchaseResult result) {
  if (!pending_) return;
  // The name is copied out because reset destroys it, and pending_ is cleared before the report so
  // that a purchase started in response is accepted.
  const std::string product = *pending_;
  pending_.reset();
  PurchaseReport report{product, result, {}};
  if (result == PurchaseResult::Success) {
    report.transactionId = NextTransactionId();
    lastSuccess_ = report;
  }
  Report(report);
}

bool TestStore::RedeliverLast() {
  if (!lastSuccess_) return false;
  Report(*lastSuccess_);
  return true;
}

std::string TestStore::NextTransactionId() {
  // Numbered across runs, so a transaction id is never handed out twice on this device.
  const int n = engine::Preferences::GetInt("TEST_STORE_TRANSACTIONS", 0) + 1;
  engine::Preferences::SetInt("TEST_STORE_TRANSACTIONS", n);
  return "test-" + std::to_string(n);
}

// ---- The dialog ----

void TestStoreDialog::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
}

void TestStoreDialog::Awake() {
  paths_.Bind(Object(), "message", message);
  paths_.Bind(Object(), "buyButton", buyButton);
  paths_.Bind(Object(), "cancelButton", cancelButton);
  paths_.Bind(Object(), "failButton", failButton);
  const std::pair<engine::ObjectHandle, PurchaseResult> buttons[] = {
      {buyButton, PurchaseResult::Success},
      {cancelButton, PurchaseResult::Cancelled},
      {failButton, PurchaseResult::Failed}};
  for (const auto& [button, result] : buttons)
    if (auto* b = engine::ComponentOf<AnimatedButton>(button)) {
      // A copy for the lambda, which outlives the local buttons array that result refers to.
      const PurchaseResult r = result;
      b->AddListener([this, r] { Choose(r); });
    }
}

void TestStoreDialog::Show(const std::string& productId) {
  const int pack = InAppManager::PackOf(productId);
  if (auto* t = engine::ComponentOf<engine::Text>(message))
    t->text = "Buy " + WithThousands(InAppManager::PackCoins(pack)) + " coins for " +
              PriceText(PackPrice(pack)) + "?\nThis is a test store: no money is taken.";
}

void TestStoreDialog::Choose(PurchaseResult result) {
  if (answered_) return;
  // Set before Close, so that OnDestroy of the closing popup does not add a Cancelled answer to
  // the player's choice.
  answered_ = true;
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
  if (auto* popup = Object().GetComponent<Popup>()) popup->Close();
  if (TestStore* store = engine::Find<TestStore>()) store->Answer(result);
}

void TestStoreDialog::OnDestroy() {
  if (answered_) return;
  answered_ = true;
  // Without this answer the store would keep the product pending and turn down later purchases.
  if (TestStore* store = TestStore::instance) store->Answer(PurchaseResult::Cancelled);
}
