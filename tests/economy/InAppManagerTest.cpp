/*
 * Feeds store reports to the in-app manager and checks what they credit, log and announce. SetUp
 * starts the real services on a temporary folder with 100 coins, then collects purchase events and
 * log lines for the tests to inspect. Reports enter through PurchaseSuccess, OnPurchaseReport or
 * the test store's own Purchase.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/GameData.h"
#include "economy/InAppManager.h"
#include "economy/TestStore.h"
#include "engine/backend/headless/HeadlessRuntime.h"
#include "engine/core/GameEvents.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Preferences.h"
#include "setup/PlaySetup.h"
#include "tests/support/TestSupport.h"

// The in-app manager behind the test store, with the game's start-up services and real player
// files in a folder of the test's own: what a store's reports credit, and what they do not.
namespace {

// Runs the start-up services without opening a scene. InAppManager::instance exists only once
// OpenStartupServices has succeeded, so Manager() is usable from the end of SetUp on.
struct Store : ::testing::Test {
  testsupport::TempDir data;
  engine::HeadlessRuntime rt;
  std::vector<std::string> log;
  std::vector<nlohmann::json> purchases;

  void SetUp() override {
    // The override comes before the services start, so that they find their player files in this
    // test's folder.
    engine::DataDirectory::SetOverride(data.Path());
    std::string error;
    // These two amounts are the base of the sums below: 100 coins at the start, 1150 for each
    // product_3.
    ASSERT_TRUE(OpenStartupServices(rt.GetWorld(), R"({"coins": 100, "product3Coin": 1150})", error))
        << error;
    rt.Frame();
    rt.GetWorld().Service<engine::GameEvents>().AddListener(
        [this](std::string_view type, const nlohmann::json& f) {
          if (type == "purchase") purchases.push_back(f);
        });
    // Installed after start-up, so the lines logged while the services open are not collected.
    engine::Log::SetSink([this](engine::Log::Level, std::string_view line) { log.emplace_back(line); });
  }
  void TearDown() override {
    // The sink is global and captures this fixture; left in place, the next logged line would
    // write into a destroyed object.
    engine::Log::SetSink({});
    engine::DataDirectory::SetOverride({});
  }
  InAppManager& Manager() { return *InAppManager::instance; }
};

TEST_F(Store, TheTestStoreSellsTheSixPacksAtTheirConfiguredPrices) {
  ASSERT_NE(TestStore::instance, nullptr);
  EXPECT_EQ(Manager().CurrentStore(), TestStore::instance) << "the test store put itself in service";
  const auto products = TestStore::instance->Products();
  ASSERT_EQ(products.size(), 6u);
  EXPECT_EQ(products[0].id, "product_1");
  EXPECT_EQ(products[0].price, "$0.99");
  EXPECT_EQ(products[5].id, "product_6");
  EXPECT_EQ(products[5].price, "$49.99");
  EXPECT_EQ(Manager().mProductIds.size(), 6u);
}

TEST_F(Store, AReportedPurchaseCreditsItsPackOnceHoweverOftenItIsReported) {
  Manager().PurchaseSuccess("product_3", "t-1");
  EXPECT_EQ(GameData::GetPlayerCoin(), 100 + 1150);
  // The transaction id, not the product, marks a purchase as already credited. The repeated t-1
  // leaves 1250 coins, while t-2 for the same pack brings 2400.
  Manager().PurchaseSuccess("product_3", "t-1");  // the store reports it again
  EXPECT_EQ(GameData::GetPlayerCoin(), 100 + 1150);
  Manager().PurchaseSuccess("product_3", "t-2");  // a second purchase of the same pack
  EXPECT_EQ(GameData::GetPlayerCoin(), 100 + 2 * 1150);
  rt.Frame();
  EXPECT_NE(rt.GetWorld().Find("StoreMessagePopup(Clone)/Message"), nullptr);
}

TEST_F(Store, AReportForAProductNotSoldChangesNothingAndSaysSoOnce) {
  // The ids miss the six packs in different ways: a number above the range, one below it, no id,
  // and another form of name.
  for (const char* product : {"product_9", "product_0", "", "coins_1000"}) {
    SCOPED_TRACE(product);
    // Emptied for each product, so the count of one below means one line per report.
    log.clear();
    Manager().OnPurchaseReport({product, PurchaseResult::Success, "t-x"});
    EXPECT_EQ(GameData::GetPlayerCoin(), 100);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("unknown product"), std::string::npos) << log[0];
  }
  // A message popup would have had this frame to appear, as it does after a credited purchase, so
  // its absence means something.
  rt.Frame();
  EXPECT_EQ(rt.GetWorld().Find("StoreMessagePopup(Clone)"), nullptr);
}

TEST_F(Store, ACancelledOrFailedPurchaseCreditsNothing) {
  for (PurchaseResult r : {PurchaseResult::Cancelled, PurchaseResult::Failed}) {
    Manager().OnPurchaseReport({"product_2", r, ""});
    EXPECT_EQ(GameData::GetPlayerCoin(), 100);
  }
  // Both reports raised an event although neither paid, and they arrive in the order of the loop.
  ASSERT_EQ(purchases.size(), 2u);
  EXPECT_EQ(purchases[0]["result"], "cancel");
  EXPECT_EQ(purchases[1]["result"], "fail");
  // A store that does not sell a product refuses it without asking the player.
  TestStore::instance->Purchase("product_7");
  rt.Frame();
  // The refusal comes without a dialog, and the fail event is the only trace the player's request
  // leaves here.
  EXPECT_FALSE(TestStore::instance->DialogOpen());
  EXPECT_EQ(purchases.back()["result"], "fail");
}

}  // namespace
