#pragma once
#include <string>
#include <vector>

#include "engine/core/Singleton.h"

class Store;
struct PurchaseReport;

// The game's side of the in-app store, alive for the whole run: starts the purchase of a coin pack
// and credits the coins of every purchase the store reports as successful, once per transaction
// however often the report comes. Packs are "product_1" ... "product_6"; pack N credits
// ConfigGameManager's productNCoin.
class InAppManager : public engine::Singleton<InAppManager> {
 public:
  int SelectedPack = 0;                  // the pack whose purchase is under way; 0 = none
  std::vector<std::string> mProductIds;  // what the store in service sells
  int mTotalProduct = 6;

  // The store purchases go through; the test store sets itself when it starts.
  void SetStore(Store* store);
  Store* CurrentStore() const { return store_; }
  // Asks the store for pack 1 ... 6; any other pack, or no store, does nothing.
  void BuyProduct(int pack);

  // The store's report of one purchase.
  void OnPurchaseReport(const PurchaseReport& report);
  void PurchaseSuccess(const std::string& productId, const std::string& transactionId);
  void PurchaseFailed();

  // The pack 1 ... 6 a product id names, or 0.
  static int PackOf(const std::string& productId);
  static std::string ProductId(int pack);
  // The coins pack N credits (0 outside 1 ... 6).
  static int PackCoins(int pack);

  void Awake() override;
  void OnDestroy() override;

 private:
  bool AlreadyCredited(const std::string& transactionId) const;
  void RememberCredited(const std::string& transactionId);
  engine::Sequence AfterCredit();
  Store* store_ = nullptr;
};
