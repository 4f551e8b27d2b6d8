#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/app/AppTestSupport.h"

// The popups round a level's result, the boosters' purchase and the coin shop, played through
// `tellimoor-sim run` from the splash scene as a player would, pressing their buttons and reading
// what they show. The bot's policy plays the levels; the seeds are chosen for the result each test
// needs, and each test first checks that its seed still gives it.
namespace {

namespace fs = std::filesystem;
using apptest::Sim;
using apptest::SimRun;
using nlohmann::json;

struct GameRun {
  SimRun sim;
  std::vector<json> events;
  std::vector<json> Of(const char* kind) const {
    std::vector<json> out;
    for (const json& e : events)
      if (e.is_object() && e.value("ev", "") == kind) out.push_back(e);
    return out;
  }
  // What the `read` of an object ending in `path` found, the last time it was read.
  json Read(const std::string& path) const {
    json found;
    for (const json& e : Of("read")) {
      const std::string p = e["path"];
      if (p.size() >= path.size() && p.compare(p.size() - path.size(), path.size(), path) == 0) found = e;
    }
    return found;
  }
  std::vector<int> Coins() const {
    std::vector<int> out;
    for (const json& e : Of("coins")) out.push_back(e["value"]);
    return out;
  }
  const json& Final() const { return events.back(); }
};

constexpr const char* kToMap =
    R"j({"until": "1.HomeScene"}, {"button": "StartButton"}, {"until": "2.MapScene_World1"})j";

GameRun Play(const testsupport::TempDir& dir, const std::string& steps, int seed,
             const char* config = nullptr) {
  const fs::path actions = dir.Write("actions.json", "[" + std::string(kToMap) + ", " + steps + "]");
  std::vector<std::string> args{
      "run",    "--actions",         actions.string(), "--data-dir", (dir / "data").string(),
      "--seed", std::to_string(seed)};
  if (config) args.insert(args.end(), {"--config", dir.Write("config.json", config).string()});
  GameRun r{Sim(dir, args), {}};
  std::istringstream lines(r.sim.out);
  for (std::string line; std::getline(lines, line);) r.events.push_back(json::parse(line, nullptr, false));
  return r;
}

// Level 1 played to its end by the greedy bot, then what the win popup shows once it has counted.
const std::string kWinLevelOne = R"j({"level": 1}, {"button": "LevelPopup(Clone)/PlayButton"},
    {"until": "3.PlayScene"}, {"autoplay": "greedy"}, {"read": "CoinBar/Coin Amount"}, {"wait": 4},
    {"read": "WinPopup(Clone)/NewRecord"}, {"read": "WinPopup(Clone)/BestGroup"},
    {"read": "WinPopup(Clone)/BestGroup/Best"}, {"read": "WinPopup(Clone)/ScoreGroup/Score"},
    {"read": "WinPopup(Clone)/Bonus/Amount"}, {"read": "CoinBar/Coin Amount"},
    {"read": "WinPopup(Clone)/Star3/Active"}, {"button": "WinPopup(Clone)/NextButton"},
    {"until": "2.MapScene_World1"}, {"wait": 1.5}, {"read": "LevelPopup(Clone)/Ribbon/Number"})j";

std::string Thousands(int v) {
  std::string s = std::to_string(v);
  for (int at = static_cast<int>(s.size()) - 3; at > 0; at -= 3) s.insert(static_cast<std::size_t>(at), ",");
  return s;
}

// The first win with three stars pays the bonus and counts it into the coin bar; a replay with
// three stars pays nothing more; a weaker replay shows the best score beside its own.
TEST(SimPopups, ThreeStarsPayTheBonusOnceAndEachResultHasItsLayout) {
  testsupport::TempDir dir;
  const GameRun first = Play(dir, kWinLevelOne, 2);
  ASSERT_EQ(first.sim.status, 0) << first.sim.err;
  const json end = first.Of("end").at(0);
  ASSERT_EQ(end["stars"], 3) << "seed 2 no longer wins level 1 (its tutorial followed) with three stars";
  EXPECT_EQ(end["bonus"], 10);
  EXPECT_EQ(first.Coins(), std::vector<int>{10});
  EXPECT_EQ(first.Of("read").at(0)["text"], "0") << "the coin bar starts without the bonus";
  EXPECT_EQ(first.Read("CoinBar/Coin Amount")["text"], "10") << "and counts it in";
  EXPECT_EQ(first.Read("Bonus/Amount")["text"], "+10");
  EXPECT_TRUE(first.Read("NewRecord")["shown"]) << "the first win is a record";
  EXPECT_FALSE(first.Read("BestGroup")["shown"]);
  EXPECT_EQ(first.Read("ScoreGroup/Score")["text"], Thousands(end["score"]));
  EXPECT_TRUE(first.Read("Star3/Active")["shown"]);
  EXPECT_EQ(first.Read("LevelPopup(Clone)/Ribbon/Number")["text"], "0002")
      << "the map opens the next level's popup by itself";

  const GameRun replay = Play(dir, kWinLevelOne, 4);
  ASSERT_EQ(replay.sim.status, 0) << replay.sim.err;
  const json again = replay.Of("end").at(0);
  ASSERT_EQ(again["stars"], 3) << "seed 4 no longer replays level 1 with three stars";
  ASSERT_GT(again["score"].get<int>(), end["score"].get<int>());
  EXPECT_EQ(again["bonus"], 0);
  EXPECT_TRUE(replay.Coins().empty()) << "no second bonus";
  EXPECT_EQ(replay.Read("Bonus/Amount")["text"], "0");
  EXPECT_EQ(replay.Read("CoinBar/Coin Amount")["text"], "10");
  EXPECT_TRUE(replay.Read("NewRecord")["shown"]) << "a better replay is a record too";

  const GameRun weaker = Play(dir, kWinLevelOne, 5);
  ASSERT_EQ(weaker.sim.status, 0) << weaker.sim.err;
  const json low = weaker.Of("end").at(0);
  ASSERT_LT(low["score"].get<int>(), again["score"].get<int>()) << "seed 5 no longer plays a weaker replay";
  EXPECT_FALSE(weaker.Read("NewRecord")["shown"]);
  EXPECT_TRUE(weaker.Read("BestGroup")["shown"]);
  EXPECT_EQ(weaker.Read("BestGroup/Best")["text"], Thousands(again["score"]));
  EXPECT_EQ(weaker.Read("ScoreGroup/Score")["text"], Thousands(low["score"]));
  EXPECT_EQ(weaker.Final()["totalStars"], 3) << "the weaker result keeps the stars earned";
  EXPECT_EQ(weaker.Final()["coins"], 10);
}

// Three losses on level 37, each continued for coins: five more moves each time, the price up by
// the rise at each continue, the last one paid with exactly the coins left; with too few coins the
// continue does nothing; the exit leads back to the map.
TEST(SimPopups, ContinuesCostMoreEachTimeAndTheExitLeadsToTheMap) {
  testsupport::TempDir dir;
  const std::string lose = R"j({"autoplay": "random"}, {"read": "LosePopup(Clone)/KeepButton/Price/Cost"},
      {"read": "LosePopup(Clone)/CoinBar/Amount"})j";
  const GameRun r =
      Play(dir,
           R"j({"level": 37}, {"button": "LevelPopup(Clone)/PlayButton"}, {"until": "3.PlayScene"},
      )j" + lose +
               R"j(, {"button": "LosePopup(Clone)/KeepButton"}, )j" + lose +
               R"j(, {"button": "LosePopup(Clone)/KeepButton"}, )j" + lose +
               R"j(, {"button": "LosePopup(Clone)/KeepButton"}, {"wait": 1},
      {"read": "LosePopup(Clone)"}, {"read": "FreeCoinByVideo(Clone)"}, {"button": "FreeCoinByVideo(Clone)/Close"},
      {"wait": 0.6}, {"button": "LosePopup(Clone)/Close"}, {"until": "2.MapScene_World1"})j",
           1, R"j({"levelActive": 37, "coins": 75})j");
  ASSERT_EQ(r.sim.status, 0) << r.sim.err;
  std::vector<std::string> ends, prices, shownCoins;
  for (const json& e : r.Of("end")) ends.push_back(e["result"]);
  ASSERT_EQ(ends, (std::vector<std::string>{"lose", "lose", "lose"}))
      << "seed 1 no longer loses level 37 thrice";
  for (const json& e : r.Of("read")) {
    const std::string path = e["path"];
    if (path.ends_with("Price/Cost")) prices.push_back(e["text"]);
    if (path.ends_with("CoinBar/Amount")) shownCoins.push_back(e["text"]);
  }
  EXPECT_EQ(prices, (std::vector<std::string>{"25", "50", "75"}));
  EXPECT_EQ(shownCoins, (std::vector<std::string>{"75", "50", "0"}));
  EXPECT_EQ(r.Coins(), (std::vector<int>{75, 50, 0})) << "the start, then one payment per continue bought";
  // Each continue paid gives five moves at once.
  int continued = 0;
  for (std::size_t k = 0; k < r.events.size(); ++k) {
    if (r.events[k].value("ev", "") != "coins" || r.events[k]["value"] == 75) continue;
    for (std::size_t n = k + 1; n < r.events.size(); ++n)
      if (r.events[n].value("ev", "") == "moves") {
        EXPECT_EQ(r.events[n]["left"], 5);
        ++continued;
        break;
      }
  }
  EXPECT_EQ(continued, 2);
  EXPECT_TRUE(r.Read("LosePopup(Clone)")["shown"]) << "too few coins: the popup stays";
  EXPECT_TRUE(r.Read("FreeCoinByVideo(Clone)")["shown"]) << "and the free coins are offered";
  EXPECT_EQ(r.Final()["scene"], "2.MapScene_World1");
  EXPECT_EQ(r.Final()["coins"], 0);
  EXPECT_EQ(r.Final()["totalStars"], 0);
}

// The pre-level boosters on level 12: an empty stock opens the purchase popup; too few coins for
// the large pack buys nothing and offers free coins instead; the small pack bought with the exact
// price is chosen at once in the level popup and taken when the level starts.
TEST(SimPopups, ABoosterBoughtFromTheLevelPopupIsChosenAtOnce) {
  testsupport::TempDir dir;
  const GameRun r =
      Play(dir, R"j({"level": 12}, {"button": "LevelPopup(Clone)/Boosters/Booster1"}, {"wait": 0.6},
      {"button": "BeginBooster1Popup(Clone)/Pack2"}, {"wait": 1.2},
      {"read": "BeginBooster1Popup(Clone)"}, {"read": "LevelPopup(Clone)/Boosters/Booster1/Tick"},
      {"read": "FreeCoinByVideo(Clone)"}, {"button": "FreeCoinByVideo(Clone)/Close"}, {"wait": 0.6},
      {"button": "BeginBooster1Popup(Clone)/Pack1"}, {"wait": 1},
      {"read": "LevelPopup(Clone)/Boosters/Booster1/Tick"}, {"read": "LevelPopup(Clone)/Boosters/Booster1/Badge/Number"},
      {"read": "MapScene/HUD/CoinBar/Amount"}, {"read": "LevelPopup(Clone)/Boosters/Booster2/Locked/Text"},
      {"button": "LevelPopup(Clone)/PlayButton"}, {"until": "3.PlayScene"}, {"wait": 5})j",
           1, R"j({"levelActive": 12, "coins": 60})j");
  ASSERT_EQ(r.sim.status, 0) << r.sim.err;
  std::vector<std::string> popups;
  for (const json& e : r.Of("popup")) popups.push_back(e["name"]);
  ASSERT_GE(popups.size(), 2u);
  EXPECT_EQ(popups[1], "BeginBooster1Popup");
  const auto reads = r.Of("read");
  ASSERT_GE(reads.size(), 7u);
  EXPECT_TRUE(reads[0]["shown"]) << "too few coins for the large pack: the popup stays";
  EXPECT_FALSE(reads[1]["shown"]) << "and nothing is chosen";
  EXPECT_TRUE(reads[2]["shown"]) << "the free coins are offered";
  EXPECT_TRUE(reads[3]["shown"]) << "bought: chosen at once";
  EXPECT_EQ(reads[4]["text"], "3");
  EXPECT_EQ(reads[5]["text"], "0") << "the map's coin label follows the balance";
  EXPECT_EQ(reads[6]["text"], "Require\nLevel 20");
  EXPECT_EQ(r.Coins(), (std::vector<int>{60, 0}));
  EXPECT_EQ(r.Final()["boosters"]["BEGIN_FIVE_MOVES"], 2) << "the level took the one chosen";
}

// The coin shop through the test store: a pack bought, the same purchase reported again, a
// cancelled and a failed payment. Only the purchase credits, and only once.
TEST(SimPopups, TheCoinShopCreditsEachPurchaseOnce) {
  testsupport::TempDir dir;
  const GameRun r = Play(dir, R"j({"button": "HUD/CoinBar/BtnShop"}, {"wait": 0.6},
      {"button": "ShopPopupMap(Clone)/Packs/Pack3/Buy"}, {"wait": 0.3}, {"read": "TestStorePopup(Clone)/Badge/Label"},
      {"store": "accept"}, {"wait": 0.6}, {"read": "StoreMessagePopup(Clone)/Message"},
      {"button": "StoreMessagePopup(Clone)/Close"}, {"wait": 0.6},
      {"store": "redeliver"},
      {"button": "ShopPopupMap(Clone)/Packs/Pack1/Buy"}, {"store": "cancel"}, {"wait": 1.2},
      {"button": "ShopPopupMap(Clone)/Packs/Pack2/Buy"}, {"store": "fail"}, {"wait": 0.6},
      {"read": "ShopPopupMap(Clone)/TopBar/CoinBar/Amount"}, {"read": "ShopPopupMap(Clone)/Packs/Pack6/Buy/Price"})j",
                         1);
  ASSERT_EQ(r.sim.status, 0) << r.sim.err;
  std::vector<std::string> purchases;
  for (const json& e : r.Of("purchase"))
    purchases.push_back(e["product"].get<std::string>() + " " + e["result"].get<std::string>());
  EXPECT_EQ(purchases, (std::vector<std::string>{"product_3 success", "product_3 success", "product_1 cancel",
                                                 "product_2 fail"}));
  EXPECT_EQ(r.Coins(), std::vector<int>{1150}) << "credited once";
  EXPECT_NE(r.Read("Badge/Label")["text"].get<std::string>().find("NO MONEY IS TAKEN"), std::string::npos);
  EXPECT_EQ(r.Read("StoreMessagePopup(Clone)/Message")["text"], "1150 coins were added to your balance!");
  EXPECT_EQ(r.Read("TopBar/CoinBar/Amount")["text"], "1150");
  EXPECT_EQ(r.Read("Pack6/Buy/Price")["text"], "$49.99");
  EXPECT_EQ(r.Final()["coins"], 1150);
}

TEST(SimPopups, StoreAutoplayAndReadStepsRefuseWhatCannotBeDone) {
  struct Case {
    const char* what;
    const char* steps;
    const char* says;
  };
  const Case cases[] = {
      {"an answer the store does not know", R"j({"store": "maybe"})j", "\"store\" takes"},
      {"an answer with no dialog open", R"j({"store": "accept"})j", "no purchase dialog"},
      {"a redelivery before any purchase", R"j({"store": "redeliver"})j", "no purchase to report again"},
      {"autoplay on the map", R"j({"autoplay": "greedy"})j", "no level is being played"},
      {"a policy the bot does not have", R"j({"autoplay": "clever"})j", "\"autoplay\" takes"},
      {"reading what is not there", R"j({"read": "NoSuchThing"})j", "nothing named NoSuchThing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    const GameRun r = Play(dir, c.steps, 1);
    EXPECT_EQ(r.sim.status, 2) << r.sim.err;
    EXPECT_NE(r.sim.err.find(c.says), std::string::npos) << r.sim.err;
  }
}

}  // namespace
