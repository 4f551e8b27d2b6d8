/*
 * Checks the table that maps resource names to paths, first for the form of the path texts and
 * then against the files on disk. The tests read the same registry and share no changing state, so
 * they can run in any order. Some walk the registry entry by entry. The family test instead builds
 * the paths it expects and looks them up in a map made from the registry, so an entry it does not
 * expect goes unnoticed there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "config/ConfigGameManager.h"
#include "engine/core/Resources.h"

namespace {

using Entry = ConfigGameManager::ResourceEntry;

const std::vector<Entry>& Registry() {
  return ConfigGameManager::ResourceRegistry();
}

// Keyed by entry name, so if two entries shared a name the later path would replace the earlier
// one without a failure here.
std::map<std::string, std::string> Paths() {
  std::map<std::string, std::string> paths;
  for (const Entry& e : Registry()) paths[e.name] = e.path();
  return paths;
}

// Both arrays hold the colours in the same order, because one index picks the lower-case word for
// file names and the capitalised name for effects.
const char* const kColourWords[] = {"blue", "green", "orange", "purple", "red", "yellow"};
const char* const kColourNames[] = {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"};

TEST(ResourceRegistry, PathsAreRelativeWithoutExtensionAndDistinct) {
  std::map<std::string, std::vector<std::string>> byPath;
  for (const Entry& e : Registry()) {
    SCOPED_TRACE(e.name);
    const std::string p = e.path();
    // An assertion that stops the test, because front() and back() below need a text that is not
    // empty.
    ASSERT_FALSE(p.empty());
    EXPECT_NE(p.front(), '/');
    EXPECT_EQ(p.find(".."), std::string::npos);
    EXPECT_EQ(p.find("//"), std::string::npos);
    EXPECT_EQ(p.find('\\'), std::string::npos);
    EXPECT_NE(p.front(), ' ');
    EXPECT_NE(p.back(), ' ');
    // Starting the search at size() - 2 skips a closing slash, so
    // "Prefabs/PlayScene/TileLayer/Top/" gives "Top/" and not an empty text. Without any slash,
    // npos + 1 wraps to 0 and the whole path is taken. Only this last part is checked for a dot,
    // which would mean a file extension.
    const std::string last = p.substr(p.find_last_of('/', p.size() - 2) + 1);
    EXPECT_EQ(last.find('.'), std::string::npos) << p;
    // Only the border folders end in a slash: the board appends the border piece's name.
    EXPECT_EQ(p.back() == '/', std::string(e.name).rfind("TileBorder", 0) == 0) << p;
    byPath[p].push_back(e.name);
  }
  for (const auto& [path, names] : byPath) {
    if (path == "Prefabs/PlayScene/UI/StarGold") {
      // The order of the two names matters: they are collected in registry order.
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
    // Colour numbers start at 1 and the arrays at 0: n = 2 gives "green", so Cookie2RowBreaker
    // must be "Prefabs/Cookies/green_row_breaker".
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
  // Runs to 7, one past the six colours, so this family cannot join the loop above.
  for (int n = 1; n <= 7; ++n)
    expected["ColumnBreakerAnimation" + std::to_string(n)] = "StripeAnim/StripeAnim" + std::to_string(n);
  for (int n = 1; n <= 20; ++n)
    expected["Collectible" + std::to_string(n)] = "Prefabs/Items/collectible_" + std::to_string(n);
  for (int n = 1; n <= 3; ++n)
    expected["Waffle" + std::to_string(n)] = "Prefabs/Items/waffle_" + std::to_string(n);
  for (const auto& [name, path] : expected) {
    // Stops at a missing name, since at() below would throw and hide which entry was absent.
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
    // rfind with position 0 matches only at the start of the name, so "Level" further in does not
    // count.
    if (std::string(e.name).rfind("Level", 0) != 0) continue;
    ++panels;
    EXPECT_EQ(e.path(), "Prefabs/PlayScene/Help/" + std::string(e.name));
  }
  // The fixed count makes a lost or added panel fail, which the path check alone would not notice.
  EXPECT_EQ(panels, 37);
}

// The entries whose files come with screens not built yet. The list only shrinks: an entry whose
// file has arrived fails here until it is taken off.
const std::set<std::string> kNotBuiltYet = {};

TEST(ResourceRegistry, EveryPathIsAFileOfTheResourceFolder) {
  for (const Entry& e : Registry()) {
    const std::string p = e.path();
    const bool known = kNotBuiltYet.count(e.name) > 0;
    if (p.back() == '/') {
      // A border folder: the board appends the piece's name, so it must hold pieces.
      const auto folder = engine::Resources::Root() / p;
      EXPECT_TRUE(std::filesystem::is_directory(folder) && !std::filesystem::is_empty(folder))
          << e.name << ": the folder " << p << " is missing or empty";
      continue;
    }
    if (known)
      EXPECT_FALSE(engine::Resources::Exists(p))
          << e.name << " (" << p << ") exists now: take it off kNotBuiltYet";
    else
      EXPECT_TRUE(engine::Resources::Exists(p)) << e.name << ": no file for " << p;
  }
  // The reverse check: a name in kNotBuiltYet that matches no entry, through a rename or a typing
  // error, would otherwise excuse nothing and stay unnoticed.
  for (const std::string& name : kNotBuiltYet) {
    bool listed = false;
    for (const Entry& e : Registry()) listed = listed || name == e.name;
    EXPECT_TRUE(listed) << name << " is not an entry of the registry";
  }
}

// Spaces, capitals and brackets must pass through as they are, and an empty name gives the bare
// folder with its slash.
TEST(ResourceRegistry, CakePrefixesItsArgumentUnchanged) {
  EXPECT_EQ(ConfigGameManager::Cake("cake_1"), "Cakes/cake_1");
  EXPECT_EQ(ConfigGameManager::Cake("Big Cake (Red)"), "Cakes/Big Cake (Red)");
  EXPECT_EQ(ConfigGameManager::Cake(""), "Cakes/");
}

}  // namespace
