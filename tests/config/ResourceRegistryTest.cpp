#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "config/ConfigGameManager.h"

namespace {

using Path = std::string (*)();
struct Entry {
  std::string name;
  Path path;
};

const std::vector<Entry>& Registry() {
  using C = ConfigGameManager;
  static const std::vector<Entry> entries = {
      {"NodePrefab", &C::NodePrefab},
      {"LightTilePrefab", &C::LightTilePrefab},
      {"DarkTilePrefab", &C::DarkTilePrefab},
      {"NoneTilePrefab", &C::NoneTilePrefab},
      {"TileBorderTop", &C::TileBorderTop},
      {"TileBorderBottom", &C::TileBorderBottom},
      {"TileBorderLeft", &C::TileBorderLeft},
      {"TileBorderRight", &C::TileBorderRight},
      {"Mask", &C::Mask},
      {"CollectibleBox", &C::CollectibleBox},
      {"Waffle1", &C::Waffle1},
      {"Waffle2", &C::Waffle2},
      {"Waffle3", &C::Waffle3},
      {"Cage1", &C::Cage1},
      {"Cookie1", &C::Cookie1},
      {"Cookie2", &C::Cookie2},
      {"Cookie3", &C::Cookie3},
      {"Cookie4", &C::Cookie4},
      {"Cookie5", &C::Cookie5},
      {"Cookie6", &C::Cookie6},
      {"Cookie1BombBreaker", &C::Cookie1BombBreaker},
      {"Cookie2BombBreaker", &C::Cookie2BombBreaker},
      {"Cookie3BombBreaker", &C::Cookie3BombBreaker},
      {"Cookie4BombBreaker", &C::Cookie4BombBreaker},
      {"Cookie5BombBreaker", &C::Cookie5BombBreaker},
      {"Cookie6BombBreaker", &C::Cookie6BombBreaker},
      {"Cookie1ColumnBreaker", &C::Cookie1ColumnBreaker},
      {"Cookie2ColumnBreaker", &C::Cookie2ColumnBreaker},
      {"Cookie3ColumnBreaker", &C::Cookie3ColumnBreaker},
      {"Cookie4ColumnBreaker", &C::Cookie4ColumnBreaker},
      {"Cookie5ColumnBreaker", &C::Cookie5ColumnBreaker},
      {"Cookie6ColumnBreaker", &C::Cookie6ColumnBreaker},
      {"Cookie1RowBreaker", &C::Cookie1RowBreaker},
      {"Cookie2RowBreaker", &C::Cookie2RowBreaker},
      {"Cookie3RowBreaker", &C::Cookie3RowBreaker},
      {"Cookie4RowBreaker", &C::Cookie4RowBreaker},
      {"Cookie5RowBreaker", &C::Cookie5RowBreaker},
      {"Cookie6RowBreaker", &C::Cookie6RowBreaker},
      {"Cookie1XBreaker", &C::Cookie1XBreaker},
      {"Cookie2XBreaker", &C::Cookie2XBreaker},
      {"Cookie3XBreaker", &C::Cookie3XBreaker},
      {"Cookie4XBreaker", &C::Cookie4XBreaker},
      {"Cookie5XBreaker", &C::Cookie5XBreaker},
      {"Cookie6XBreaker", &C::Cookie6XBreaker},
      {"CookieRainbow", &C::CookieRainbow},
      {"Marshmallow", &C::Marshmallow},
      {"Gingerbread1", &C::Gingerbread1},
      {"Gingerbread2", &C::Gingerbread2},
      {"Gingerbread3", &C::Gingerbread3},
      {"Gingerbread4", &C::Gingerbread4},
      {"Gingerbread5", &C::Gingerbread5},
      {"Gingerbread6", &C::Gingerbread6},
      {"GingerbreadGeneric", &C::GingerbreadGeneric},
      {"Chocolate1", &C::Chocolate1},
      {"Chocolate2", &C::Chocolate2},
      {"Chocolate3", &C::Chocolate3},
      {"Chocolate4", &C::Chocolate4},
      {"Chocolate5", &C::Chocolate5},
      {"Chocolate6", &C::Chocolate6},
      {"RockCandy1", &C::RockCandy1},
      {"RockCandy2", &C::RockCandy2},
      {"RockCandy3", &C::RockCandy3},
      {"RockCandy4", &C::RockCandy4},
      {"RockCandy5", &C::RockCandy5},
      {"RockCandy6", &C::RockCandy6},
      {"RockCandyGeneric", &C::RockCandyGeneric},
      {"Collectible1", &C::Collectible1},
      {"Collectible2", &C::Collectible2},
      {"Collectible3", &C::Collectible3},
      {"Collectible4", &C::Collectible4},
      {"Collectible5", &C::Collectible5},
      {"Collectible6", &C::Collectible6},
      {"Collectible7", &C::Collectible7},
      {"Collectible8", &C::Collectible8},
      {"Collectible9", &C::Collectible9},
      {"Collectible10", &C::Collectible10},
      {"Collectible11", &C::Collectible11},
      {"Collectible12", &C::Collectible12},
      {"Collectible13", &C::Collectible13},
      {"Collectible14", &C::Collectible14},
      {"Collectible15", &C::Collectible15},
      {"Collectible16", &C::Collectible16},
      {"Collectible17", &C::Collectible17},
      {"Collectible18", &C::Collectible18},
      {"Collectible19", &C::Collectible19},
      {"Collectible20", &C::Collectible20},
      {"ColumnRowBreaker", &C::ColumnRowBreaker},
      {"GenericBombBreaker", &C::GenericBombBreaker},
      {"GenericXBreaker", &C::GenericXBreaker},
      {"BlueCookieExplosion", &C::BlueCookieExplosion},
      {"GreenCookieExplosion", &C::GreenCookieExplosion},
      {"OrangeCookieExplosion", &C::OrangeCookieExplosion},
      {"PurpleCookieExplosion", &C::PurpleCookieExplosion},
      {"RedCookieExplosion", &C::RedCookieExplosion},
      {"YellowCookieExplosion", &C::YellowCookieExplosion},
      {"BreakerExplosion1", &C::BreakerExplosion1},
      {"BreakerExplosion2", &C::BreakerExplosion2},
      {"BreakerExplosion3", &C::BreakerExplosion3},
      {"BreakerExplosion4", &C::BreakerExplosion4},
      {"BreakerExplosion5", &C::BreakerExplosion5},
      {"BreakerExplosion6", &C::BreakerExplosion6},
      {"ColRowBreaker1", &C::ColRowBreaker1},
      {"RainbowExplosion", &C::RainbowExplosion},
      {"MarshmallowExplosion", &C::MarshmallowExplosion},
      {"ChocolateExplosion", &C::ChocolateExplosion},
      {"RingExplosion", &C::RingExplosion},
      {"BoosterActive", &C::BoosterActive},
      {"XBreakerAnimation1", &C::XBreakerAnimation1},
      {"XBreakerAnimation2", &C::XBreakerAnimation2},
      {"ColumnBreakerAnimation1", &C::ColumnBreakerAnimation1},
      {"ColumnBreakerAnimation2", &C::ColumnBreakerAnimation2},
      {"ColumnBreakerAnimation3", &C::ColumnBreakerAnimation3},
      {"ColumnBreakerAnimation4", &C::ColumnBreakerAnimation4},
      {"ColumnBreakerAnimation5", &C::ColumnBreakerAnimation5},
      {"ColumnBreakerAnimation6", &C::ColumnBreakerAnimation6},
      {"ColumnBreakerAnimation7", &C::ColumnBreakerAnimation7},
      {"BigColumnBreakerAnimation1", &C::BigColumnBreakerAnimation1},
      {"BigColumnBreakerAnimation2", &C::BigColumnBreakerAnimation2},
      {"BigColumnBreakerAnimation3", &C::BigColumnBreakerAnimation3},
      {"BigColumnBreakerAnimation4", &C::BigColumnBreakerAnimation4},
      {"BigColumnBreakerAnimation5", &C::BigColumnBreakerAnimation5},
      {"BigColumnBreakerAnimation6", &C::BigColumnBreakerAnimation6},
      {"LoadingImage", &C::LoadingImage},
      {"StarGold", &C::StarGold},
      {"ProgressGoldStar", &C::ProgressGoldStar},
      {"Level1Step1", &C::Level1Step1},
      {"Level1Step2", &C::Level1Step2},
      {"Level1Step3", &C::Level1Step3},
      {"Level2Step1", &C::Level2Step1},
      {"Level2Step2", &C::Level2Step2},
      {"Level2Step3", &C::Level2Step3},
      {"Level3Step1", &C::Level3Step1},
      {"Level3Step2", &C::Level3Step2},
      {"Level3Step3", &C::Level3Step3},
      {"Level3Step4", &C::Level3Step4},
      {"Level3Step5", &C::Level3Step5},
      {"Level4Step1", &C::Level4Step1},
      {"Level4Step2", &C::Level4Step2},
      {"Level4Step3", &C::Level4Step3},
      {"Level5Step1", &C::Level5Step1},
      {"Level5Step2", &C::Level5Step2},
      {"Level6Step1", &C::Level6Step1},
      {"Level7Step1", &C::Level7Step1},
      {"Level7Step2", &C::Level7Step2},
      {"Level9Step1", &C::Level9Step1},
      {"Level10BeginStep1", &C::Level10BeginStep1},
      {"Level12Step1", &C::Level12Step1},
      {"Level12Step2", &C::Level12Step2},
      {"Level13Step1", &C::Level13Step1},
      {"Level13Step2", &C::Level13Step2},
      {"Level15Step1", &C::Level15Step1},
      {"Level15Step2", &C::Level15Step2},
      {"Level16Step1", &C::Level16Step1},
      {"Level18Step1", &C::Level18Step1},
      {"Level18Step2", &C::Level18Step2},
      {"Level20BeginStep1", &C::Level20BeginStep1},
      {"Level23BeginStep1", &C::Level23BeginStep1},
      {"Level25Step1", &C::Level25Step1},
      {"Level25Step2", &C::Level25Step2},
      {"Level31Step1", &C::Level31Step1},
      {"Level61Step1", &C::Level61Step1},
      {"Level76Step1", &C::Level76Step1},
  };
  return entries;
}

std::map<std::string, std::string> Paths() {
  std::map<std::string, std::string> paths;
  for (const Entry& e : Registry()) paths[e.name] = e.path();
  return paths;
}

const char* const kColourWords[] = {"blue", "green", "orange", "purple", "red", "yellow"};
const char* const kColourNames[] = {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"};

TEST(ResourceRegistry, PathsAreRelativeWithoutExtensionAndDistinct) {
  std::map<std::string, std::vector<std::string>> byPath;
  for (const Entry& e : Registry()) {
    SCOPED_TRACE(e.name);
    const std::string p = e.path();
    ASSERT_FALSE(p.empty());
    EXPECT_NE(p.front(), '/');
    EXPECT_EQ(p.find(".."), std::string::npos);
    EXPECT_EQ(p.find("//"), std::string::npos);
    EXPECT_EQ(p.find('\\'), std::string::npos);
    EXPECT_NE(p.front(), ' ');
    EXPECT_NE(p.back(), ' ');
    const std::string last = p.substr(p.find_last_of('/', p.size() - 2) + 1);
    EXPECT_EQ(last.find('.'), std::string::npos) << p;
    // Only the border folders end in a slash: the board appends the border piece's name.
    EXPECT_EQ(p.back() == '/', e.name.rfind("TileBorder", 0) == 0) << p;
    byPath[p].push_back(e.name);
  }
  for (const auto& [path, names] : byPath) {
    if (path == "Prefabs/PlayScene/UI/StarGold") {
      EXPECT_EQ(names, (std::vector<std::string>{"StarGold", "ProgressGoldStar"}));  // one picture, two users
      continue;
    }
    EXPECT_EQ(names.size(), 1u) << path << " is returned by " << names.front() << " and " << names.back();
  }
}

// Every coloured and numbered family, rebuilt from the colour order 1 blue … 6 yellow.
TEST(ResourceRegistry, FamiliesFollowColourAndNumberOrder) {
  const auto paths = Paths();
  std::map<std::string, std::string> expected;
  for (int n = 1; n <= 6; ++n) {
    const std::string k = std::to_string(n), word = kColourWords[n - 1], name = kColourNames[n - 1];
    expected["Cookie" + k] = "Prefabs/Cookies/" + word;
    expected["Cookie" + k + "BombBreaker"] = "Prefabs/Cookies/" + word + "_bomb_breaker";
    expected["Cookie" + k + "ColumnBreaker"] = "Prefabs/Cookies/" + word + "_column_breaker";
    expected["Cookie" + k + "RowBreaker"] = "Prefabs/Cookies/" + word + "_row_breaker";
    expected["Cookie" + k + "XBreaker"] = "Prefabs/Cookies/" + word + "_x_breaker";
    expected["Gingerbread" + k] = "Prefabs/Items/gingerbread_" + k;
    expected["Chocolate" + k] = "Prefabs/Items/chocolate_" + k;
    expected["RockCandy" + k] = "Prefabs/Items/rock_candy_" + k;
    expected[name + "CookieExplosion"] = "Effects/Cookie Explosion (" + name + ")";
    expected["BreakerExplosion" + k] = "Effects/Explosion (" + name + ")";
    expected["BigColumnBreakerAnimation" + k] = "StripeAnim/BigStripeAnim" + k;
  }
  for (int n = 1; n <= 7; ++n)
    expected["ColumnBreakerAnimation" + std::to_string(n)] = "StripeAnim/StripeAnim" + std::to_string(n);
  for (int n = 1; n <= 20; ++n)
    expected["Collectible" + std::to_string(n)] = "Prefabs/Items/collectible_" + std::to_string(n);
  for (int n = 1; n <= 3; ++n)
    expected["Waffle" + std::to_string(n)] = "Prefabs/Items/waffle_" + std::to_string(n);
  for (const auto& [name, path] : expected) {
    ASSERT_TRUE(paths.count(name)) << name;
    EXPECT_EQ(paths.at(name), path) << name;
  }
  EXPECT_EQ(paths.at("CookieRainbow"), "Prefabs/Cookies/rainbow");
  EXPECT_EQ(paths.at("ColRowBreaker1"), "Effects/Striped (Blue)");
  EXPECT_EQ(paths.at("TileBorderTop"), "Prefabs/PlayScene/TileLayer/Top/");
}

TEST(ResourceRegistry, TutorialPanelsAreNamedAfterTheirFunction) {
  int panels = 0;
  for (const Entry& e : Registry()) {
    if (e.name.rfind("Level", 0) != 0) continue;
    ++panels;
    EXPECT_EQ(e.path(), "Prefabs/PlayScene/Help/" + e.name);
  }
  EXPECT_EQ(panels, 37);
}

TEST(ResourceRegistry, CakePrefixesItsArgumentUnchanged) {
  EXPECT_EQ(ConfigGameManager::Cake("cake_1"), "Cakes/cake_1");
  EXPECT_EQ(ConfigGameManager::Cake("Big Cake (Red)"), "Cakes/Big Cake (Red)");
  EXPECT_EQ(ConfigGameManager::Cake(""), "Cakes/");
}

}  // namespace
