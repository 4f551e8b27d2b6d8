/*
 * Loads levels from text, from files and from numbered resources, and checks the resulting
 * LevelData, the errors for malformed input and the weighted random draws. A fresh world with one
 * loader is made for each test, and the log is cleared so its counts start at zero. Data() copies
 * the level before a step, to be compared with the level after it, which shows that a failed load
 * changes nothing. Most malformed levels are small edits of the shared fixtures. Tests that
 * measure draws seed the global random generator first, as the results depend on it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "board/LevelLoader.h"
#include "board/level/ItemTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "tests/board/LevelFixtures.h"

namespace {

using nlohmann::json;
using namespace levelfixtures;

class LevelLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::Clear();
    loader = world.CreateObject("LevelLoader")->AddComponent<LevelLoader>();
  }
  // The data a failed load must leave alone.
  LevelData Data() const { return static_cast<const LevelData&>(*loader); }

  engine::World world;
  LevelLoader* loader = nullptr;
  testsupport::TempDir dir;
};

// Points the resource folder at a temporary one for the test's length.
class ResourceRoot {
 public:
  explicit ResourceRoot(const std::filesystem::path& root) : previous_(engine::Resources::Root()) {
    engine::Resources::SetRoot(root);
  }
  // Also runs when an ASSERT leaves the test early, so the temporary root cannot leak into the
  // next test.
  ~ResourceRoot() { engine::Resources::SetRoot(previous_); }

 private:
  std::filesystem::path previous_;
};

TEST_F(LevelLoaderTest, TheFirstLoaderStaysTheOnlyOne) {
  ASSERT_EQ(LevelLoader::instance, loader);
  EXPECT_TRUE(loader->Object().IsPersistent());
  ASSERT_TRUE(loader->LoadLevelText(Classic(), "classic"));

  engine::GameObject* second = world.CreateObject("LevelLoader");
  // Taken while the object still exists: after the world's step the pointer may dangle, but the
  // handle can still be asked and resolves to null.
  const engine::ObjectHandle handle = second->Handle();
  second->AddComponent<LevelLoader>();
  EXPECT_EQ(LevelLoader::instance, loader);
  // Adding a second loader marks its object destroyed at once; the world drops it in the next
  // step.
  EXPECT_TRUE(second->IsDestroyed());
  world.Step(0.02f);
  EXPECT_EQ(world.Resolve(handle), nullptr);
  // Removing the second loader must not clear the instance, which still belongs to the first.
  EXPECT_EQ(LevelLoader::instance, loader);
  EXPECT_EQ(loader->moves, 25);  // the first one's level is still there
}

TEST_F(LevelLoaderTest, LoadsLevelResourcesOfEitherLayout) {
  dir.Write("Levels/5.json", Classic());
  dir.Write("Levels/6.json", Tiled());
  // Declared after the files are written and destroyed at the end of the test body, before dir
  // goes away with the fixture.
  ResourceRoot root(dir.Path());

  loader->level = 5;
  ASSERT_TRUE(loader->LoadLevel());
  // Copies only the LevelData part of the loader. The level number is not in it, so levels 5 and 6
  // can compare equal although loader->level differs.
  const LevelData five = Data();
  EXPECT_EQ(five.column, 5);
  EXPECT_EQ(five.usingColors, (std::vector<int>{1, 3, 6}));

  loader->level = 6;
  ASSERT_TRUE(loader->LoadLevel());
  EXPECT_EQ(Data(), five);
  EXPECT_EQ(loader->level, 6);

  // A missing level: the one log line, and level 6 still in place.
  loader->level = 7;
  const auto missing = loader->LoadLevel();
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find("Levels/7"), std::string::npos) << missing.error;
  EXPECT_EQ(engine::Log::Count("Can not load level data"), 1u);
  // five also describes level 6, so equality means the last good level is still loaded.
  EXPECT_EQ(Data(), five);
}

TEST_F(LevelLoaderTest, LoadsAnyLevelFile) {
  const auto file = dir.Write("somewhere/any name.json", Classic());
  ASSERT_TRUE(loader->LoadLevelFile(file));
  EXPECT_EQ(loader->column, 5);
  // A load by path does not touch the level number, which stays 0.
  EXPECT_EQ(loader->level, 0);

  const auto missing = loader->LoadLevelFile(dir / "nothing.json");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find("nothing.json"), std::string::npos);
  EXPECT_EQ(loader->column, 5);
}

struct Malformed {
  // Also used in the file name of the case, so it may hold only characters a file name allows.
  const char* what;
  std::function<std::string()> text;
  const char* problem;  // the part of the error that names what is wrong
};

// Parses the fixture anew on each call, so edits never add up from case to case.
std::string ClassicEdit(std::function<void(json&)> edit) {
  return EditedClassic(edit);
}
std::string TiledEdit(std::function<void(json&)> edit) {
  return Edited("tiled_layout.json", edit);
}

const std::vector<Malformed>& MalformedLevels() {
  // Built on the first call and kept for the whole run. The expected texts follow from the 5 x 4
  // fixture: cell 6 is row 6 / 5 = 1, column 6 % 5 = 1, and a layer with one cell erased has 19 of
  // 20. In the case with nothing to draw, colours 1, 3 and 6 are in play but have weight 0, while
  // the positive weights of 10 belong to colours 2, 4 and 5, which are not in play.
  static const std::vector<Malformed> cases = {
      {"truncated JSON", [] { return Classic().substr(0, 300); }, "not valid JSON"},
      {"not an object", [] { return std::string("[1, 2]"); }, "is a JSON array, not an object"},
      {"no width", [] { return ClassicEdit([](json& r) { r.erase("width"); }); }, "\"width\" is missing"},
      {"width not a number", [] { return ClassicEdit([](json& r) { r["width"] = "five"; }); },
       "\"width\" is not an integer"},
      {"zero height", [] { return ClassicEdit([](json& r) { r["height"] = 0; }); },
       "\"height\" is 0, outside 1..12"},
      {"no properties", [] { return ClassicEdit([](json& r) { r.erase("properties"); }); },
       "the level has no \"properties\""},
      {"required key missing", [] { return ClassicEdit([](json& r) { r["properties"].erase("moves"); }); },
       "required property \"moves\" is missing"},
      {"required text missing",
       [] { return ClassicEdit([](json& r) { r["properties"].erase("target_text"); }); },
       "required property \"target_text\" is missing"},
      {"non-integer", [] { return ClassicEdit([](json& r) { r["properties"]["moves"] = "ten"; }); },
       "property \"moves\": \"ten\" is not an integer"},
      {"fraction", [] { return ClassicEdit([](json& r) { r["properties"]["score_2_star"] = "2.5"; }); },
       "property \"score_2_star\": \"2.5\" is not an integer"},
      {"overflowing integer",
       [] { return ClassicEdit([](json& r) { r["properties"]["cake"] = "99999999999"; }); },
       "property \"cake\": \"99999999999\" is not an integer"},
      {"bad target number",
       [] { return ClassicEdit([](json& r) { r["properties"]["target_2"] = "2,x,4"; }); },
       "property \"target_2\": \"x\" is not an integer"},
      {"bad marker",
       [] { return ClassicEdit([](json& r) { r["properties"]["collectible_generate_marker"] = "1,x"; }); },
       "property \"collectible_generate_marker\": item 2 (\"x\") is not an integer"},
      {"short weight list",
       [] { return ClassicEdit([](json& r) { r["properties"]["cookies_weight"] = "10,10,20"; }); },
       "property \"cookies_weight\" has 3 entries, fewer than the 6 of \"cookies\""},
      {"short gingerbread weights",
       [] { return ClassicEdit([](json& r) { r["properties"]["gingerbread_weight"] = "0,0"; }); },
       "property \"gingerbread_weight\" has 2 entries, fewer than the 6 of \"gingerbread\""},
      {"gingerbread without weights",
       [] { return ClassicEdit([](json& r) { r["properties"].erase("gingerbread_weight"); }); },
       "\"gingerbread_weight\" is missing"},
      {"seven colours",
       [] { return ClassicEdit([](json& r) { r["properties"]["cookies"] = "1,1,1,1,1,1,1"; }); },
       "property \"cookies\" has 7 entries; there are 6 colours"},
      {"negative weight",
       [] { return ClassicEdit([](json& r) { r["properties"]["cookies_weight"] = "10,10,-20,10,10,5"; }); },
       "weight -20 is outside 0..1000000"},
      {"nothing to draw",
       [] { return ClassicEdit([](json& r) { r["properties"]["cookies_weight"] = "0,10,0,10,10,0"; }); },
       "no cookie colour is in play with a positive weight"},
      {"property holding an object",
       [] { return ClassicEdit([](json& r) { r["properties"]["moves"] = json::object(); }); },
       "property \"moves\" holds a JSON object"},
      {"unknown tile id", [] { return ClassicEdit([](json& r) { Layer(r, "item_layer")["data"][6] = 99; }); },
       "layer \"item_layer\", cell 6 (row 1, column 1): tile 99 is not in the tileset"},
      {"id below the first",
       [] {
         return ClassicEdit([](json& r) {
           // With the first id at 2, tile 1 lies one below the tileset, at 1 - 2 = -1.
           r["tilesets"][0]["firstgid"] = 2;
           Layer(r, "cage_layer")["data"][0] = 1;
         });
       },
       "layer \"cage_layer\", cell 0 (row 0, column 0): tile 1 is not in the tileset"},
      {"cell not a number",
       [] { return ClassicEdit([](json& r) { Layer(r, "tile_layer")["data"][0] = "1"; }); },
       "layer \"tile_layer\", cell 0 (row 0, column 0): \"1\" is not a tile number"},
      {"short layer", [] { return ClassicEdit([](json& r) { Layer(r, "tile_layer")["data"].erase(0); }); },
       "layer \"tile_layer\" has 19 cells; a 5 x 4 level needs 20"},
      {"layer of another size",
       [] { return ClassicEdit([](json& r) { Layer(r, "waffle_layer")["width"] = 4; }); },
       "layer \"waffle_layer\" has width 4 but the level's is 5"},
      {"layer twice",
       [] { return ClassicEdit([](json& r) { r["layers"].push_back(Layer(r, "cage_layer")); }); },
       "layer \"cage_layer\" appears twice"},
      {"compressed layer",
       [] {
         return ClassicEdit([](json& r) {
           // Encoding and data change together, since an encoded layer holds one string instead of
           // an array of numbers.
           Layer(r, "item_layer")["encoding"] = "base64";
           Layer(r, "item_layer")["data"] = "AAAA";
         });
       },
       "layer \"item_layer\" is saved with \"base64\" encoding; save it as CSV"},
      {"external tileset",
       [] {
         return ClassicEdit([](json& r) { r["tilesets"][0] = {{"firstgid", 1}, {"source", "tiles.tsx"}}; });
       },
       "the tileset is kept in a separate file (\"tiles.tsx\"); embed it in the level"},
      {"Tiled layout, property twice",
       [] { return TiledEdit([](json& r) { r["properties"].push_back(r["properties"][0]); }); },
       "appears twice"},
      {"Tiled layout, tile without id",
       [] { return TiledEdit([](json& r) { r["tilesets"][0]["tiles"][0].erase("id"); }); },
       "the tileset has a tile without a numeric \"id\""},
  };
  return cases;
}

TEST_F(LevelLoaderTest, AMalformedLevelFailsWithOneErrorAndKeepsThePreviousLevel) {
  ASSERT_TRUE(loader->LoadLevelText(Classic(), "classic"));
  loader->names.emplace("500", "kept name");
  const LevelData before = Data();

  for (const auto& c : MalformedLevels()) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, because the check below wants exactly one line in the log.
    engine::Log::Clear();
    const auto file = dir.Write(std::string("broken ") + c.what + ".json", c.text());
    const auto result = loader->LoadLevelFile(file);
    ASSERT_FALSE(result);
    // "<file>: <problem>", and that one line in the log.
    EXPECT_EQ(result.error.rfind(file.string() + ": ", 0), 0u) << result.error;
    EXPECT_NE(result.error.find(c.problem), std::string::npos) << result.error;
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
    ASSERT_EQ(engine::Log::Lines().size(), 1u);
    EXPECT_NE(engine::Log::Lines()[0].find("Can not load level data: " + result.error), std::string::npos);
    // Compared after each case, so damage is reported under the case that did it.
    EXPECT_EQ(Data(), before);
  }
}

// A game reorders the level's colours and the board's pieces change its data; the same level
// loaded again for the next game (a bot plays one level many times) is the level as its file has
// it, and another text is read anew.
TEST_F(LevelLoaderTest, LoadingTheSameLevelAgainGivesItAsTheFileHasIt) {
  ASSERT_TRUE(loader->LoadLevelText(Classic(), "classic"));
  const LevelData pristine = Data();
  // Stands in for what a game does to the loaded data; the next load has to undo both changes.
  loader->usingColors = {6, 1, 3};
  loader->moves = 1;
  ASSERT_TRUE(loader->LoadLevelText(Classic(), "classic"));
  EXPECT_EQ(Data(), pristine);
  const auto file = dir.Write("classic.json", Classic());
  ASSERT_TRUE(loader->LoadLevelFile(file));  // the same text from elsewhere
  EXPECT_EQ(loader->usingColors, pristine.usingColors);
  // The name is the same as before but the text is not, so the name alone must not decide that a
  // level is already loaded.
  ASSERT_TRUE(loader->LoadLevelText(EditedClassic([](json& level) { level["properties"]["moves"] = "7"; }),
                                    "classic"));
  EXPECT_EQ(loader->moves, 7);
  ASSERT_TRUE(loader->LoadLevelText(Classic(), "classic"));
  EXPECT_EQ(Data(), pristine);
}

TEST_F(LevelLoaderTest, NamesKeepTheirFirstMeaningButEachLevelReadsItsOwnTileset) {
  ASSERT_TRUE(loader->LoadLevelText(Classic(), "classic"));
  // Another level whose tileset swaps the two tile pictures.
  const auto swapped = ClassicEdit([](json& r) {
    r["tilesets"][0]["tiles"]["0"]["image"] = "dark_tile.png";
    r["tilesets"][0]["tiles"]["1"]["image"] = "light_tile.png";
    r["tilesets"][0]["tiles"]["30"] = {{"image", "orange.png"}};
  });
  ASSERT_TRUE(loader->LoadLevelText(swapped, "swapped"));
  // The cell's kind comes from the tileset just loaded, while names still holds what id 0 meant in
  // the first level. Code that needs this level's meaning of an id must therefore not look it up
  // in names.
  EXPECT_EQ(loader->TileAt(0), TILE_TYPE::DARD_TILE);
  EXPECT_EQ(loader->names.at("0"), "light_tile");
  EXPECT_EQ(loader->names.at("30"), "orange");
}

// Draw counts over many draws from a fixed seed, as fractions.
std::map<ITEM_TYPE, double> Frequencies(const std::function<ITEM_TYPE()>& draw, int draws) {
  std::map<ITEM_TYPE, double> counts;
  // A type gets an entry only once it is drawn, starting from 0.0, so the map's size is the number
  // of different types drawn.
  for (int n = 0; n < draws; ++n) counts[draw()] += 1.0 / draws;
  return counts;
}

TEST_F(LevelLoaderTest, DrawsFollowTheWeights) {
  ASSERT_TRUE(loader->LoadLevelText(Classic(), "classic"));  // weights 10, 20, 5; 30, 10
  engine::Random::InitState(20240601);
  // The weights add up to 35, so about 10000, 20000 and 5000 draws are expected. The tolerance of
  // 0.02 is 700 draws, far wider than the usual scatter at this count.
  constexpr int kDraws = 35000;
  auto cookies = Frequencies([&] { return loader->RandomCookie(); }, kDraws);
  EXPECT_EQ(cookies.size(), 3u);
  EXPECT_NEAR(cookies[ITEM_TYPE::COOKIE_1], 10.0 / 35, 0.02);
  EXPECT_NEAR(cookies[ITEM_TYPE::COOKIE_3], 20.0 / 35, 0.02);
  EXPECT_NEAR(cookies[ITEM_TYPE::COOKIE_6], 5.0 / 35, 0.02);

  std::map<int, double> colors;
  // The colour draw follows the cookie weights: colour 3 has 20 of 35.
  for (int n = 0; n < kDraws; ++n) colors[loader->RandomColor()] += 1.0 / kDraws;
  EXPECT_EQ(colors.size(), 3u);
  EXPECT_NEAR(colors[3], 20.0 / 35, 0.02);

  auto ginger = Frequencies([&] { return loader->RandomGingerbread(); }, kDraws);
  EXPECT_EQ(ginger.size(), 2u);
  EXPECT_NEAR(ginger[ITEM_TYPE::GINGERBREAD_5], 0.75, 0.02);
  EXPECT_NEAR(ginger[ITEM_TYPE::GINGERBREAD_6], 0.25, 0.02);

  // Puts all six colours in play with equal weight, so each is expected at 1/6, about 0.167.
  // usingColors is left alone and so no longer tells which colours can be drawn.
  loader->SetFull_CookieAndCookieWeight();
  EXPECT_EQ(loader->usingColors, (std::vector<int>{1, 3, 6}));  // left as it was
  auto full = Frequencies([&] { return loader->RandomCookie(); }, 60000);
  ASSERT_EQ(full.size(), 6u);
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(full[CookieOfColor(k)], 1.0 / 6, 0.02) << k;
  EXPECT_EQ(engine::Log::Count("RandomCookie"), 0u);
}

TEST_F(LevelLoaderTest, ADrawPicksFromThePoolWithOneUniformDraw) {
  // The pool of a level: each cookie in play repeated by its weight, in order; types that are not
  // plain cookies and zero weights add nothing. A replay depends on this exact use of the generator.
  loader->usingCookies = {ITEM_TYPE::COOKIE_2, ITEM_TYPE::COOKIE_2_BOMB_BREAKER, ITEM_TYPE::COOKIE_5,
                          ITEM_TYPE::COOKIE_4};
  // Weights pair with cookies by position: COOKIE_2 takes 3 places, the bomb breaker none despite
  // its 50, COOKIE_5 none for its 0, and COOKIE_4 takes 2.
  loader->cookieWeight = {3, 50, 0, 2};
  const std::vector<ITEM_TYPE> pool = {ITEM_TYPE::COOKIE_2, ITEM_TYPE::COOKIE_2, ITEM_TYPE::COOKIE_2,
                                       ITEM_TYPE::COOKIE_4, ITEM_TYPE::COOKIE_4};
  engine::Random::InitState(7);
  std::vector<ITEM_TYPE> expected;
  // Range leaves out its upper end, so the index runs 0..4: 0 to 2 give COOKIE_2, 3 and 4 give
  // COOKIE_4.
  for (int n = 0; n < 200; ++n)
    expected.push_back(pool[engine::Random::Range(0, static_cast<int>(pool.size()))]);
  // The same seed again, so both runs see the same numbers. A loader that drew twice for one
  // cookie, or not at all, would shift the sequence and fail.
  engine::Random::InitState(7);
  std::vector<ITEM_TYPE> drawn;
  for (int n = 0; n < 200; ++n) drawn.push_back(loader->RandomCookie());
  EXPECT_EQ(drawn, expected);
}

TEST_F(LevelLoaderTest, NothingToDrawGivesNoneAndSaysSo) {
  // No level loaded.
  EXPECT_EQ(loader->RandomCookie(), ITEM_TYPE::NONE);
  EXPECT_EQ(loader->RandomColor(), 0);
  EXPECT_EQ(loader->RandomGingerbread(), ITEM_TYPE::NONE);
  // Two lines, as RandomColor reports an empty pool with the same message as RandomCookie.
  EXPECT_EQ(engine::Log::Count("RandomCookie: no cookie colour is in play"), 2u);
  EXPECT_EQ(engine::Log::Count("RandomGingerbread"), 1u);
}

TEST_F(LevelLoaderTest, SceneSettingsMaySetTheLevel) {
  loader->Configure(json{{"level", 12}});
  EXPECT_EQ(loader->level, 12);
}

}  // namespace
