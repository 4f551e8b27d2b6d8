#pragma once
#include <optional>
#include <string>
#include <vector>

#include "economy/Store.h"
#include "engine/core/ChildPaths.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"

class TestStore;

// The store of a build without a real one: it sells the coin packs at the configured prices, asks
// the player in a dialog of its own that says it is a test store and takes no money, and reports
// the answer as a real store reports a purchase. Placed in the start-up services; it puts itself
// in InAppManager's service when it starts.
class TestStore : public engine::Singleton<TestStore>, public Store {
 public:
  std::string dialogPrefab = "Prefabs/Services/TestStorePopup";

  std::vector<StoreProduct> Products() const override;
  void Purchase(const std::string& productId) override;

  // The dialog's answer to the purchase it shows.
  void Answer(PurchaseResult result);
  // Reports the last successful purchase again, as a real store redelivers a purchase the game
  // has not yet acknowledged. False when there is none.
  bool RedeliverLast();
  bool DialogOpen() const { return pending_.has_value(); }

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;

 private:
  std::string NextTransactionId();
  std::optional<std::string> pending_;  // the product whose dialog is open
  std::optional<PurchaseReport> lastSuccess_;
};

// The test store's confirmation dialog: which pack, for how much, and that no money is taken; buy,
// cancel, or fail the payment on purpose (for trying out what a failed payment does). Closed any
// other way (a scene change, the back key) it counts as cancelled.
class TestStoreDialog : public engine::Component {
 public:
  engine::ObjectHandle message, buyButton, cancelButton, failButton;

  void Show(const std::string& productId);

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  void Choose(PurchaseResult result);
  engine::ChildPaths paths_;
  bool answered_ = false;
};
