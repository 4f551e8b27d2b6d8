/*
 * Covers the life of the configuration component: the values it is built with, the scene values
 * Configure lays over them, and the one static instance that survives scene loads. Configure
 * judges each value on its own; one it refuses leaves the field as it was and adds one log line
 * quoting the key, which the tests count. The log, the resource root and the instance outlive a
 * single test, so the fixture registers the component and clears the log before each test and
 * resets the root after it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "config/ConfigGameManager.h"
#include "config/RegisterConfigComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

namespace {

class ConfigGameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterConfigComponents();
    engine::Log::Clear();
  }
  // One test points the root at a temporary directory; without the reset, later tests would look
  // there for the shipped scenes.
  void TearDown() override { engine::Resources::SetRoot({}); }

  // Adds the component without a scene and without Configure. When an instance already exists, the
  // new object is gone after the next Step, so the returned pointer must not be used past it.
  ConfigGameManager* Spawn() {
    return world.CreateObject("ConfigGameManager")->AddComponent<ConfigGameManager>();
  }

  int CountConfigObjects() const {
    int n = 0;
    for (engine::GameObject* root : world.Roots())
      if (root->GetComponent<ConfigGameManager>()) ++n;
    return n;
  }

  engine::World world;
};

// The component stands alone on the stack, with no world object and no Configure call, so the
// values read here come from construction.
TEST_F(ConfigGameManagerTest, ConstructionDefaults) {
  ConfigGameManager c;
  EXPECT_FALSE(c.bIsDebugModel);
  EXPECT_TRUE(c.bMapScene_Show_MenuRate);
  EXPECT_EQ(c.iMapScene_Show_Model, 1);
  EXPECT_EQ(c.iMapScene_ShowRate_TimeNumber, 8);
  EXPECT_EQ(c.iMinLevel_ShowRate, 10);
  EXPECT_EQ(c.m_iNumLevelPlayed, 0);
  EXPECT_EQ(c.plusMoves, 5);
  EXPECT_EQ(c.autoPopup, 0);
  EXPECT_FALSE(c.beginFiveMoves || c.beginRainbow || c.beginBombBreaker);
  EXPECT_FALSE(c.touchIsSwallowed);
  EXPECT_FALSE(c.bIsCheckOpenGameCount);
  EXPECT_EQ(c.strXML_UserData, "UserData.xml");
  EXPECT_EQ(c.strXML_UserLevelsScore, "UserLevelsScore.xml");
  EXPECT_EQ(c.strXML_DeviceSetting, "DeviceSetting.xml");
  EXPECT_EQ(c.strXML_PathToSave, "QVSDataGame");
  EXPECT_EQ(c.strXML_PathToRead, "Xmls/Data_xml");
  EXPECT_TRUE(c.bIsEncryp);
  EXPECT_FLOAT_EQ(c.m_fScreenWidth, 800);
  EXPECT_FLOAT_EQ(c.m_fScreenHeight, 1280);

  const std::pair<const std::string*, const char*> fields[] = {
      {&c.strField_KEYCODE, "keycode"},
      {&c.strField_INDEX_ID, "index_id"},
      {&c.strField_IMEI_ID, "imei_id"},
      {&c.strField_FRIEND_INDEX_ID, "friend_index_id"},
      {&c.strField_LIST_FRIEND_INDEX_ID, "list_friend_index_id"},
      {&c.strField_ID_FB, "id_fb"},
      {&c.strField_NAME, "name"},
      {&c.strField_LEVEL, "level"},
      {&c.strField_LEVEL_ACTIVE, "level_active"},
      {&c.strField_SCORE, "score"},
      {&c.strField_STAR, "star"},
      {&c.strField_COIN, "coin"},
      {&c.strField_INDEX_ICON, "index_icon"},
      {&c.strField_JSON_LEVELS, "json_levels"},
      {&c.strField_BOOSTER_VALUE, "booster_value"},
  };
  for (const auto& [field, expected] : fields) EXPECT_EQ(*field, expected);

  EXPECT_EQ(ConfigGameManager::MAX_LEVEL, 3000);
  const std::string_view worlds[] = {ConfigGameManager::WORLD_1, ConfigGameManager::WORLD_2,
                                     ConfigGameManager::WORLD_3, ConfigGameManager::WORLD_4,
                                     ConfigGameManager::WORLD_5, ConfigGameManager::WORLD_6};
  // WORLD_n sits at index n - 1: n = 1 compares WORLD_1 with "2.MapScene_World1".
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(worlds[n - 1], "2.MapScene_World" + std::to_string(n));
}

TEST_F(ConfigGameManagerTest, ConfigureReadsSceneValuesByFieldName) {
  ConfigGameManager c;
  c.Configure(nlohmann::json{{"strAppVersion_AND", "2.3.4"},
                             {"swapTime", 0.25},
                             {"dropTime", 1},
                             {"keepPlayingCost", 25},
                             {"checkSwap", true},
                             {"product6Price", 49.99}});
  EXPECT_EQ(c.strAppVersion_AND, "2.3.4");
  EXPECT_FLOAT_EQ(c.swapTime, 0.25f);
  EXPECT_FLOAT_EQ(c.dropTime, 1.0f);  // an integer is a valid number of seconds
  EXPECT_EQ(c.keepPlayingCost, 25);
  EXPECT_TRUE(c.checkSwap);
  EXPECT_FLOAT_EQ(c.product6Price, 49.99f);
}

// Construction defaults are not scene values: a scene cannot move them, so every run starts the
// rate prompt and the profile files from the same place.
TEST_F(ConfigGameManagerTest, ConfigureLeavesConstructionDefaultsAlone) {
  ConfigGameManager c;
  c.Configure(
      nlohmann::json{{"plusMoves", 9}, {"iMapScene_Show_Model", 4}, {"strXML_PathToSave", "elsewhere"}});
  EXPECT_EQ(c.plusMoves, 5);
  EXPECT_EQ(c.iMapScene_Show_Model, 1);
  EXPECT_EQ(c.strXML_PathToSave, "QVSDataGame");
}

// The scene values a bad-input case below may touch, as one comparable value.
nlohmann::json Snapshot(const ConfigGameManager& c) {
  // Each inner pair begins with a string, so the json constructor builds an object, which can be
  // compared with `good` as a whole. A field that a new case touches has to be added here and in
  // `good`, or a change to it goes unseen.
  return {{"swapTime", c.swapTime},         {"scoreItem", c.scoreItem},
          {"checkSwap", c.checkSwap},       {"strAppName", c.strAppName},
          {"destroyTime", c.destroyTime},   {"skipLevelCost", c.skipLevelCost},
          {"product1Coin", c.product1Coin}, {"encouragingPopup", c.encouragingPopup}};
}

// Each case fills a fresh component with good values, then passes one bad value alone. Comparing
// the full snapshot also shows that keys left out of the second call keep their values.
TEST_F(ConfigGameManagerTest, BadValueKeepsCurrentValueWithOneLogLine) {
  struct Case {
    const char* key;
    nlohmann::json value;
  };
  // No value is converted to fit: 12.5 is not cut to 12, "10" is not read as a number and 1 does
  // not stand for true. Negative times and costs are refused, and so is an explicit null.
  const Case cases[] = {
      {"swapTime", "fast"},
      {"scoreItem", 12.5},
      {"scoreItem", "10"},
      {"checkSwap", 1},
      {"strAppName", 7},
      {"destroyTime", -0.2},
      {"skipLevelCost", -1000},
      {"product1Coin", nlohmann::json::array()},
      {"encouragingPopup", nullptr},
  };
  // The f suffix matters. The fields are floats while json stores doubles: 0.2f widens to about
  // 0.200000003, so a plain 0.2 here would not equal the value read back.
  const nlohmann::json good = {{"swapTime", 0.2f},          {"scoreItem", 10},      {"checkSwap", true},
                               {"strAppName", "TELLIMOOR"}, {"destroyTime", 0.2f},  {"skipLevelCost", 1000},
                               {"product1Coin", 200},       {"encouragingPopup", 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.key) + " = " + k.value.dump());
    ConfigGameManager c;
    c.Configure(good);
    ASSERT_EQ(Snapshot(c), good);
    // Drops what the first call logged, so the count below belongs to the bad value.
    engine::Log::Clear();
    c.Configure(nlohmann::json{{k.key, k.value}});
    EXPECT_EQ(Snapshot(c), good);
    EXPECT_EQ(engine::Log::Count(std::string("'") + k.key + "'"), 1u);
  }
}

// A number outside the range of its field, or of int itself, is refused as it is read: it never
// wraps into a value that passes the check (-2147483649 would become INT_MAX).
TEST_F(ConfigGameManagerTest, NumbersOutsideTheirRangesKeepTheCurrentValue) {
  struct Case {
    const char* key;
    nlohmann::json value;
  };
  // Some of these would turn into ordinary numbers if cut to 32 bits: 4294967296 is 2^32 and
  // becomes 0, 18446744073709551615 is 2^64 - 1 and becomes -1. 1e30 still fits in a float, so it
  // takes a range check to refuse it.
  const Case cases[] = {
      {"skipLevelCost", -2147483649LL},
      {"skipLevelCost", 2147483648LL},
      {"product1Coin", 18446744073709551615ULL},
      {"product1Coin", 4294967296LL},
      {"scoreItem", 2147483647},
      {"scoreItem", 1001},
      {"encouragingPopup", 1000001},
      {"swapTime", 1e30},
      {"destroyTime", 10.5},
  };
  const nlohmann::json good = {{"swapTime", 0.2f},          {"scoreItem", 10},      {"checkSwap", true},
                               {"strAppName", "TELLIMOOR"}, {"destroyTime", 0.2f},  {"skipLevelCost", 1000},
                               {"product1Coin", 200},       {"encouragingPopup", 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.key) + " = " + k.value.dump());
    ConfigGameManager c;
    c.Configure(good);
    engine::Log::Clear();
    c.Configure(nlohmann::json{{k.key, k.value}});
    EXPECT_EQ(Snapshot(c), good);
    EXPECT_EQ(engine::Log::Count(std::string("'") + k.key + "'"), 1u);
  }
  // The bounds themselves are values to take.
  ConfigGameManager c;
  // scoreItem takes 1000 here while 1001 is refused above, so the bound is inclusive.
  c.Configure(nlohmann::json{{"scoreItem", 1000}, {"swapTime", 10}, {"skipLevelCost", 1000000}});
  EXPECT_EQ(c.scoreItem, 1000);
  EXPECT_FLOAT_EQ(c.swapTime, 10.0f);
  EXPECT_EQ(c.skipLevelCost, 1000000);
}

// One key is given and the rest are missing: their names share a single warning, and the key that
// was set is not among them.
TEST_F(ConfigGameManagerTest, MissingSceneValuesAreNamedInOneWarning) {
  ConfigGameManager c;
  c.Configure(nlohmann::json{{"swapTime", 0.2}});
  ASSERT_EQ(engine::Log::Count("scene values not set"), 1u);
  EXPECT_TRUE(engine::Log::Contains("dropTime"));
  EXPECT_TRUE(engine::Log::Contains("mainFullVideoCoin"));
  EXPECT_FALSE(engine::Log::Contains("swapTime"));
}

TEST_F(ConfigGameManagerTest, SceneFileInTempResourcesConfiguresTheInstance) {
  testsupport::TempDir dir;
  dir.Write("Scenes/Start.json", R"({"objects": [{"name": "ConfigGameManager", "components": [
      {"type": "ConfigGameManager", "swapTime": 0.3, "skipLevelCost": 700, "showHint": true,
       "strAppName": "Test Game", "plusMoves": 8}]}]})");
  // The root must point at the directory before LoadNow, which looks up Start by name under it.
  engine::Resources::SetRoot(dir.Path());
  ASSERT_TRUE(world.Scenes().LoadNow("Start"));
  ConfigGameManager* c = ConfigGameManager::instance;
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Object().Name(), "ConfigGameManager");
  EXPECT_FLOAT_EQ(c->swapTime, 0.3f);
  EXPECT_EQ(c->skipLevelCost, 700);
  EXPECT_TRUE(c->showHint);
  EXPECT_EQ(c->strAppName, "Test Game");
  // The scene gives 8, but plusMoves is a construction default, so loading the file leaves it at
  // 5.
  EXPECT_EQ(c->plusMoves, 5);
}

// The shipped start-up values: every scene value present and well-typed, and sane as tuning data.
TEST_F(ConfigGameManagerTest, ShippedConfigSceneSetsEverySceneValue) {
  ASSERT_TRUE(world.Scenes().LoadNow("Config"));
  ConfigGameManager* c = ConfigGameManager::instance;
  ASSERT_NE(c, nullptr);
  // The streamed Lines().back() is evaluated on failure alone, when the log holds at least the
  // line that matched, so an empty log does no harm here.
  EXPECT_FALSE(engine::Log::Contains("warning:")) << engine::Log::Lines().back();
  EXPECT_FALSE(engine::Log::Contains("error:"));
  EXPECT_EQ(c->strAppVersion_AND, "1.1.01-1");  // name and code, as the update check reads it
  EXPECT_EQ(c->strAppName, "TELLIMOOR");
  for (float t : {c->swapTime, c->destroyTime, c->dropTime, c->changingTime}) {
    EXPECT_GT(t, 0.0f);
    EXPECT_LT(t, 1.0f);
  }
  EXPECT_TRUE(c->checkSwap);
  EXPECT_TRUE(c->showHint);
  EXPECT_GE(c->encouragingPopup, 2);
  // A bigger pack is never dearer per booster than the small one.
  const std::pair<int, int> packs[] = {{c->beginFiveMovesCost1, c->beginFiveMovesCost2},
                                       {c->beginRainbowCost1, c->beginRainbowCost2},
                                       {c->beginBombBreakerCost1, c->beginBombBreakerCost2},
                                       {c->singleBreakerCost1, c->singleBreakerCost2},
                                       {c->rowBreakerCost1, c->rowBreakerCost2},
                                       {c->columnBreakerCost1, c->columnBreakerCost2},
                                       {c->rainbowBreakerCost1, c->rainbowBreakerCost2},
                                       {c->ovenBreakerCost1, c->ovenBreakerCost2}};
  ASSERT_LT(c->package1Amount, c->package2Amount);
  for (auto [p1, p2] : packs) {
    EXPECT_GT(p1, 0);
    // Compares the cost per booster by cross-multiplying, since integer division would round small
    // differences away. Say the amounts are 3 and 9 and the costs 100 and 270: 270 * 3 = 810 is
    // within 100 * 9 = 900.
    EXPECT_LE(p2 * c->package1Amount, p1 * c->package2Amount);
  }
  // Dearer coin packs give more coins per dollar.
  const float prices[] = {c->product1Price, c->product2Price, c->product3Price,
                          c->product4Price, c->product5Price, c->product6Price};
  const int coins[] = {c->product1Coin, c->product2Coin, c->product3Coin,
                       c->product4Coin, c->product5Coin, c->product6Coin};
  // Starts at 1 so that each pack has a predecessor. Price and coins per dollar must both rise
  // strictly: after 200 coins for 2.0, a pack at 4.0 needs more than 400.
  for (int n = 1; n < 6; ++n) {
    EXPECT_GT(prices[n], prices[n - 1]);
    EXPECT_GT(coins[n] / prices[n], coins[n - 1] / prices[n - 1]);
  }
  EXPECT_GT(c->scoreItem, 0);
  EXPECT_GT(c->finishedScoreItem, 0);
  EXPECT_GT(c->mainVideoCoin, 0);
  EXPECT_LT(c->beginFiveMovesLevel, ConfigGameManager::MAX_LEVEL);
}

// Reloading a start-up scene brings a second copy: it removes itself and the values changed during
// the run stay in the first instance.
TEST_F(ConfigGameManagerTest, SecondInstanceDestroysItselfAndFirstKeepsRunValues) {
  ASSERT_TRUE(world.Scenes().LoadNow("Config"));
  ConfigGameManager* first = ConfigGameManager::instance;
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Object().IsPersistent());
  // Two values that belong to the run and one that a scene sets: swapTime would go back to the
  // file's value if the second load configured the first instance again.
  first->m_iNumLevelPlayed = 4;
  first->autoPopup = 37;
  first->swapTime = 0.5f;

  ASSERT_TRUE(world.Scenes().LoadNow("Config"));
  // The extra copy is gone once a step has run, so the objects are counted after it.
  world.Step(0.02f);
  EXPECT_EQ(ConfigGameManager::instance, first);
  EXPECT_EQ(first->m_iNumLevelPlayed, 4);
  EXPECT_EQ(first->autoPopup, 37);
  EXPECT_FLOAT_EQ(first->swapTime, 0.5f);
  EXPECT_EQ(CountConfigObjects(), 1);

  Spawn();  // a copy made in code behaves the same
  world.Step(0.02f);
  EXPECT_EQ(ConfigGameManager::instance, first);
  EXPECT_EQ(CountConfigObjects(), 1);
}

TEST_F(ConfigGameManagerTest, InstanceClearsWhenItsObjectIsDestroyed) {
  ConfigGameManager* c = Spawn();
  ASSERT_EQ(ConfigGameManager::instance, c);
  world.Destroy(&c->Object());
  world.Step(0.02f);
  // A stale pointer here would make the next copy take itself for a duplicate; the Spawn below
  // shows that the place is free again.
  EXPECT_EQ(ConfigGameManager::instance, nullptr);
  EXPECT_NE(Spawn(), nullptr);
  EXPECT_NE(ConfigGameManager::instance, nullptr);
}

}  // namespace
