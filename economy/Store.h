#pragma once
#include <functional>
#include <string>
#include <vector>

// The platform's in-app store, as the game sees it: the products it sells, a purchase asked for
// by product id, and one report per outcome. The store owns payment and its own confirmation;
// the game only credits what a report says was bought (InAppManager). Our test store is one
// implementation; a real store's layer replaces it behind the same interface.
enum class PurchaseResult { Success, Cancelled, Failed };

// The word a trace or log uses for a result: "success", "cancel", "fail".
const char* PurchaseResultName(PurchaseResult result);

struct StoreProduct {
  std::string id;     // "product_3"
  std::string price;  // as the store shows it ("$4.99")
};

// What a store reports of one purchase. A store may report the same purchase more than once (a
// real one redelivers until the game has acknowledged it); the transaction id tells them apart.
struct PurchaseReport {
  std::string productId;
  PurchaseResult result = PurchaseResult::Failed;
  std::string transactionId;  // empty for a purchase that did not go through
};

class Store {
 public:
  using ReportHandler = std::function<void(const PurchaseReport&)>;

  virtual ~Store() = default;
  virtual std::vector<StoreProduct> Products() const = 0;
  // Starts a purchase; its outcome comes later through the report handler (a cancelled or failed
  // purchase is reported too).
  virtual void Purchase(const std::string& productId) = 0;

  void SetReportHandler(ReportHandler handler) { handler_ = std::move(handler); }

 protected:
  void Report(const PurchaseReport& report) {
    if (handler_) handler_(report);
  }

 private:
  ReportHandler handler_;
};
