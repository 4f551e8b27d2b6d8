/*
 * Feeds level JSON to ParseLevel and checks the LevelData that comes out. Several cases take the
 * Classic fixture, change a little of its JSON through EditedClassic and parse the result, so a
 * failure points at that change. A cell value is followed in two steps: the value less the
 * tileset's first id picks an image name, and the name picks a tile, piece, waffle or cage. The
 * DataTo and OfImage functions are also called directly, to test those steps apart from a whole
 * parse. The last test leaves the fixtures and reads the level files on disk.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/level/ImageNames.h"
#include "board/level/ItemTypes.h"
#include "board/level/ParseLevel.h"
#include "engine/core/Resources.h"
#include "tests/board/LevelFixtures.h"

namespace {

using nlohmann::json;
using namespace levelfixtures;

// A parse error is reported with EXPECT, because gtest's ASSERT macros cannot be used in a
// function that returns a value. The caller then gets an empty LevelData, so its own checks fail
// too instead of reading a level that is not there.
LevelData Parse(const std::string& text) {
  auto result = ParseLevel(text, "test level");
  EXPECT_TRUE(result) << result.error;
  return result ? *result.level : LevelData{};
}

// One-letter names let the expected tiles below be written in the shape of the board, one line of
// five per row.
constexpr TILE_TYPE L = TILE_TYPE::LIGHT_TILE;
constexpr TILE_TYPE D = TILE_TYPE::DARD_TILE;
constexpr TILE_TYPE P = TILE_TYPE::PASS_THROUGH;
constexpr TILE_TYPE N = TILE_TYPE::NONE;

TEST(LevelParse, ReadsTheShippedLayout) {
  const LevelData level = Parse(Classic());
  EXPECT_EQ(level.column, 5);
  EXPECT_EQ(level.row, 4);
  EXPECT_EQ(level.tileLayerData, (std::vector<TILE_TYPE>{L, D, L, D, P,  //
                                                         D, L, D, L, D,  //
                                                         L, D, L, D, L,  //
                                                         N, N, L, D, L}));
  using I = ITEM_TYPE;
  // Cells are stored row by row, so the index is row * 5 + column: the COOKIE_4 in the third line,
  // fourth place, is 2 * 5 + 3 = 13.
  EXPECT_EQ(
      level.itemLayerData,
      (std::vector<ITEM_TYPE>{I::COOKIE_RAMDOM, I::COOKIE_1_X_BREAKER, I::CHOCOLATE_3_LAYER, I::NONE, I::NONE,
                              I::ROCK_CANDY_RANDOM, I::GINGERBREAD_5, I::COLLECTIBLE_12, I::COOKIE_RAINBOW,
                              I::COOKIE_6_ROW_BREAKER,  //
                              I::MARSHMALLOW, I::GINGERBREAD_RANDOM, I::COOKIE_2_BOMB_BREAKER, I::COOKIE_4,
                              I::COOKIE_RAMDOM,  //
                              // A tile image of another layer names no piece.
                              I::NONE, I::NONE, I::NONE, I::COOKIE_RAMDOM, I::COOKIE_RAMDOM}));
  // A layer that is present has an entry for each of the 20 cells, with NONE where nothing lies.
  // Index 7 is row 1, column 2.
  std::vector<WAFFLE_TYPE> waffles(20, WAFFLE_TYPE::NONE);
  waffles[7] = WAFFLE_TYPE::WAFFLE_2;
  waffles[8] = WAFFLE_TYPE::WAFFLE_3;
  EXPECT_EQ(level.waffleLayerData, waffles);
  std::vector<CAGE_TYPE> cages(20, CAGE_TYPE::NONE);
  cages[13] = CAGE_TYPE::CAGE_1;
  EXPECT_EQ(level.cageLayerData, cages);

  // Image names: folders with dots, several dots, no folder, no extension.
  EXPECT_EQ(level.names.at("0"), "light_tile");
  // The keys are tile ids counted from 0, while cells count from the first id, here 1. A cell
  // holding 3 therefore looks up "2" and is a pass-through tile.
  EXPECT_EQ(level.names.at("2"), "pass_through_tile");
  EXPECT_EQ(level.names.at("5"), "blue_x_breaker");
  EXPECT_EQ(level.names.at("6"), "chocolate_3");
  EXPECT_EQ(level.names.at("20"), "purple");
  // The ids reach 20 with only 19 names, so they have gaps. Look names up by key and never by
  // position.
  EXPECT_EQ(level.names.size(), 19u);

  // Cookies, colours and weights are parallel lists holding only the colours in play: colour 3 is
  // second in each and has weight 20. The gingerbread lists below pair up the same way.
  EXPECT_EQ(level.usingCookies, (std::vector<ITEM_TYPE>{I::COOKIE_1, I::COOKIE_3, I::COOKIE_6}));
  EXPECT_EQ(level.usingColors, (std::vector<int>{1, 3, 6}));
  EXPECT_EQ(level.cookieWeight, (std::vector<int>{10, 20, 5}));
  EXPECT_EQ(level.usingGingerbreads, (std::vector<ITEM_TYPE>{I::GINGERBREAD_5, I::GINGERBREAD_6}));
  EXPECT_EQ(level.gingerbreadWeight, (std::vector<int>{30, 10}));
  EXPECT_EQ(level.maxGingerbread, 2);
  EXPECT_EQ(level.gingerbreadMarkers, (std::vector<int>{0, 2}));
  EXPECT_EQ(level.moves, 25);
  EXPECT_EQ(level.target1Type, TARGET_TYPE::NONE);  // "14,5": no such target
  EXPECT_EQ(level.target2Type, TARGET_TYPE::COOKIE);
  EXPECT_EQ(level.target2Amount, 30);
  EXPECT_EQ(level.target2Color, 4);
  EXPECT_EQ(level.target3Type, TARGET_TYPE::COLLECTIBLE);
  EXPECT_EQ(level.target3Amount, 3);
  // A target text with only two parts leaves the colour at 0.
  EXPECT_EQ(level.target3Color, 0);
  EXPECT_EQ(level.target4Type, TARGET_TYPE::NONE);
  EXPECT_EQ(level.target4Amount, 0);
  EXPECT_EQ(level.score1Star, 1000);
  EXPECT_EQ(level.score2Star, 2500);
  EXPECT_EQ(level.score3Star, 4000);
  EXPECT_EQ(level.cake, 3);
  EXPECT_EQ(level.targetText, "Collect the purple cookies");
  // The empty part between the two commas is dropped, not read as column 0.
  EXPECT_EQ(level.collectibleCollectColumnMarkers, (std::vector<int>{1, 4}));  // "1,,4"
  EXPECT_EQ(level.collectibleCollectNodeMarkers, (std::vector<int>{19}));
  EXPECT_EQ(level.collectibleGenerateMarkers, (std::vector<int>{1, 4}));
  EXPECT_EQ(level.collectibleMaxOnBoard, 2);
  EXPECT_EQ(level.marshmallowMoreThanTarget, 4);

  EXPECT_EQ(level.ItemAt(13), ITEM_TYPE::COOKIE_4);
  // The board has cells 0 to 19, so 20 is one past the end and -1 one before the start. Both read
  // as NONE and not as an error.
  EXPECT_EQ(level.ItemAt(20), ITEM_TYPE::NONE);
  EXPECT_EQ(level.TileAt(-1), TILE_TYPE::NONE);
  // Target slots are numbered from 1, and a slot number beyond the four gives 0.
  EXPECT_EQ(level.TargetType(2), TARGET_TYPE::COOKIE);
  EXPECT_EQ(level.TargetColor(2), 4);
  EXPECT_EQ(level.TargetAmount(5), 0);
}

TEST(LevelParse, ALevelSavedByTiledReadsTheSame) {
  // The fixture is Tiled's own output for the classic file, with "moves" retyped to int in Tiled.
  EXPECT_EQ(Parse(Tiled()), Parse(Classic()));
}

// Each row changes one value's JSON type or spelling. The last one retypes the width and leaves
// the moves alone, hence the fixture's own 25.
TEST(LevelParse, PropertyValuesMayBeTextOrNumbers) {
  const struct {
    const char* what;
    std::function<void(json&)> edit;
    int moves;
  } cases[] = {
      {"number", [](json& r) { r["properties"]["moves"] = 30; }, 30},
      {"integral float", [](json& r) { r["properties"]["moves"] = 30.0; }, 30},
      {"blanks and sign", [](json& r) { r["properties"]["moves"] = " +30 "; }, 30},
      {"numeric text size", [](json& r) { r["width"] = "5"; }, 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const LevelData level = Parse(EditedClassic(c.edit));
    EXPECT_EQ(level.moves, c.moves);
    // Checked in each round, as the width must come out as 5 whether it was given as a number or
    // as text.
    EXPECT_EQ(level.column, 5);
  }
}

// The text is type, amount, colour. An unknown type becomes NONE, yet the other parts are still
// read: "14,5,1" gives NONE with amount 5 and colour 1. Code that uses a target must look at its
// type first, because a nonzero amount does not prove there is one.
TEST(LevelParse, TargetTexts) {
  const struct {
    const char* text;
    TARGET_TYPE type;
    int amount, color;
  } cases[] = {
      {"2,30,4", TARGET_TYPE::COOKIE, 30, 4},   {"5,3", TARGET_TYPE::COLLECTIBLE, 3, 0},
      {"0", TARGET_TYPE::NONE, 0, 0},           {"", TARGET_TYPE::NONE, 0, 0},
      {"9", TARGET_TYPE::NONE, 0, 0},           {"13,2", TARGET_TYPE::ROCK_CANDY, 2, 0},
      {"14,5,1", TARGET_TYPE::NONE, 5, 1},      {"-1,5", TARGET_TYPE::NONE, 5, 0},
      {"2,30,4,1", TARGET_TYPE::COOKIE, 30, 0},  // a colour only with exactly three parts
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Slot 4 is used because the fixture leaves it at NONE and 0, so whatever is read back comes
    // from this text.
    const LevelData level = Parse(EditedClassic([&](json& r) { r["properties"]["target_4"] = c.text; }));
    EXPECT_EQ(level.target4Type, c.type);
    EXPECT_EQ(level.target4Amount, c.amount);
    EXPECT_EQ(level.target4Color, c.color);
  }
}

TEST(LevelParse, GingerbreadIsOptional) {
  // The key is captured by value, since the inner lambda runs inside EditedClassic with only the
  // JSON as its argument.
  auto without = [](const char* key) { return EditedClassic([=](json& r) { r["properties"].erase(key); }); };
  EXPECT_TRUE(Parse(without("gingerbread")).usingGingerbreads.empty());
  // Flags without weights put no gingerbread in play; so do flags that enable nothing.
  auto emptyWeights = EditedClassic([](json& r) { r["properties"]["gingerbread_weight"] = ""; });
  EXPECT_TRUE(Parse(emptyWeights).usingGingerbreads.empty());
  auto noneInPlay = EditedClassic([](json& r) {
    r["properties"]["gingerbread"] = "0,0,0,0,0,0";
    r["properties"].erase("gingerbread_weight");
  });
  EXPECT_TRUE(Parse(noneInPlay).usingGingerbreads.empty());
}

// A layer that is not in the file gives an empty vector, not one filled with NONE. Its size can
// therefore be 0 on a board of 20 cells, and readers should go through accessors such as CageAt,
// which answer NONE for it.
TEST(LevelParse, MissingLayersStayEmpty) {
  const LevelData level = Parse(EditedClassic([](json& r) {
    json kept = json::array();
    for (auto& layer : r["layers"])
      if (layer["name"] == "tile_layer" || layer["name"] == "item_layer") kept.push_back(layer);
    // The kept layers are gathered in a second array and put in place after the loop, since
    // replacing the array while walking it would break the iteration.
    r["layers"] = kept;
  }));
  EXPECT_TRUE(level.waffleLayerData.empty());
  EXPECT_TRUE(level.cageLayerData.empty());
  EXPECT_EQ(level.itemLayerData.size(), 20u);
  EXPECT_EQ(level.CageAt(13), CAGE_TYPE::NONE);
}

TEST(LevelParse, TiledCellFlagsAndFirstIdAreHonoured) {
  // A flipped tile is the same tile; a tileset starting at 101 shifts every cell value.
  const LevelData flipped = Parse(EditedClassic([](json& r) {
    // Tiled keeps its flip flags in the top bits of a cell, and the top one is the horizontal
    // flip. The sum does not fit a signed 32-bit int, so the parser has to take the cell as
    // unsigned and mask the flags before the lookup.
    Layer(r, "item_layer")["data"][13] = 0x80000000u + 21;  // purple, flipped horizontally
  }));
  EXPECT_EQ(flipped.ItemAt(13), ITEM_TYPE::COOKIE_4);

  const LevelData shifted = Parse(EditedClassic([](json& r) {
    r["tilesets"][0]["firstgid"] = 101;
    // Zero means an empty cell whatever the first id is, so it must not be shifted. Purple goes
    // from 21 to 121.
    for (auto& layer : r["layers"])
      for (auto& cell : layer["data"])
        if (cell != 0) cell = cell.get<int>() + 100;
  }));
  EXPECT_EQ(shifted.firstGid, 101);
  LevelData expected = Parse(Classic());
  // The first id is the one field the shift is meant to change. With it set by hand, the
  // comparison shows that the rest is untouched.
  expected.firstGid = 101;
  EXPECT_EQ(shifted, expected);
  // 121 - 101 = 20, the key of "purple", so lookups after the parse use the level's own first id
  // as well.
  EXPECT_EQ(shifted.DataToItemType(121), ITEM_TYPE::COOKIE_4);
}

// A value whose image belongs to another kind, or that has no image at all, gives NONE. This is
// what lets the same tileset serve every layer.
TEST(LevelParse, CellValuesThroughTheTileset) {
  const LevelData level = Parse(Classic());
  EXPECT_EQ(level.DataToTileType(0), TILE_TYPE::NONE);
  EXPECT_EQ(level.DataToTileType(2), TILE_TYPE::DARD_TILE);
  EXPECT_EQ(level.DataToTileType(5), TILE_TYPE::NONE);  // a piece's image
  EXPECT_EQ(level.DataToItemType(8), ITEM_TYPE::ROCK_CANDY_RANDOM);
  EXPECT_EQ(level.DataToItemType(99), ITEM_TYPE::NONE);
  EXPECT_EQ(level.DataToWaffleType(12), WAFFLE_TYPE::WAFFLE_3);
  EXPECT_EQ(level.DataToCageType(13), CAGE_TYPE::CAGE_1);
  // Target numbers do not pass through the tileset, so these calls need no level. Numbers 1 and 13
  // are accepted, while 0 and 14 give NONE.
  EXPECT_EQ(LevelData::DataToTargetType(0), TARGET_TYPE::NONE);
  EXPECT_EQ(LevelData::DataToTargetType(1), TARGET_TYPE::SCORE);
  EXPECT_EQ(LevelData::DataToTargetType(13), TARGET_TYPE::ROCK_CANDY);
  EXPECT_EQ(LevelData::DataToTargetType(14), TARGET_TYPE::NONE);
}

// The name begins after the last slash and ends at the first dot after it. The order matters:
// cutting "art.v2/red.png" at its first dot before removing the folder would leave "art".
TEST(LevelParse, ImageNames) {
  const struct {
    const char* path;
    const char* name;
  } cases[] = {
      {"../Sprites/LevelTiles/blue_bomb_breaker.png", "blue_bomb_breaker"},
      {"marshmallow", "marshmallow"},
      {"chocolate_2.old.png", "chocolate_2"},
      {"art.v2/red.png", "red"},
      {"folder/", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ImageBaseName(c.path), c.name) << c.path;
}

TEST(LevelParse, EveryPieceNameOfTheItemLayer) {
  using I = ITEM_TYPE;
  EXPECT_EQ(ItemTypeOfImage("random_item"), I::COOKIE_RAMDOM);
  EXPECT_EQ(ItemTypeOfImage("rainbow"), I::COOKIE_RAINBOW);
  EXPECT_EQ(ItemTypeOfImage("marshmallow"), I::MARSHMALLOW);
  EXPECT_EQ(ItemTypeOfImage("generic_gingerbread"), I::GINGERBREAD_RANDOM);
  EXPECT_EQ(ItemTypeOfImage("generic_rock_candy"), I::ROCK_CANDY_RANDOM);
  for (int k = 1; k <= 6; ++k) {
    const std::string c(ColorName(k));
    SCOPED_TRACE(c);
    const auto v = [](int value) { return static_cast<ITEM_TYPE>(value); };
    // The plain cookie and its column, row and bomb breakers form a block of four numbers per
    // colour, starting at 3. For colour 4 these are 15, 16, 17 and 18.
    EXPECT_EQ(ItemTypeOfImage(c), v(3 + 4 * (k - 1)));
    EXPECT_EQ(ItemTypeOfImage(c + "_column_breaker"), v(4 + 4 * (k - 1)));
    EXPECT_EQ(ItemTypeOfImage(c + "_row_breaker"), v(5 + 4 * (k - 1)));
    EXPECT_EQ(ItemTypeOfImage(c + "_bomb_breaker"), v(6 + 4 * (k - 1)));
    // The other kinds have one number per colour in a run of six: gingerbread 29 to 34, rock candy
    // 42 to 47, x breakers 48 to 53. Chocolate, at 35 to 40, counts layers instead of colours.
    // Inserting a value into the enum would shift these runs.
    EXPECT_EQ(ItemTypeOfImage(c + "_x_breaker"), v(47 + k));
    EXPECT_EQ(ItemTypeOfImage(c + "_gingerbread"), v(28 + k));
    EXPECT_EQ(ItemTypeOfImage(c + "_rock_candy"), v(41 + k));
    EXPECT_EQ(ItemTypeOfImage("chocolate_" + std::to_string(k)), v(34 + k));
  }
  for (int n = 1; n <= 20; ++n)
    EXPECT_EQ(ItemTypeOfImage("collectible_" + std::to_string(n)), static_cast<ITEM_TYPE>(53 + n));
  // The whole name has to match exactly: numbers out of range, a leading zero, a capital letter or
  // a colour with an unknown ending all give NONE.
  for (const char* other : {"collectible_0", "collectible_21", "collectible_01", "chocolate_7", "blue_",
                            "blue_cookie", "cyan", "light_tile", "waffle_1", "cage_1", "Blue", ""})
    EXPECT_EQ(ItemTypeOfImage(other), I::NONE) << other;

  // "none_tile" and a name that is no tile give the same NONE, so the result cannot tell a
  // deliberate hole from a wrong image.
  EXPECT_EQ(TileTypeOfImage("none_tile"), TILE_TYPE::NONE);
  EXPECT_EQ(TileTypeOfImage("pass_through_tile"), TILE_TYPE::PASS_THROUGH);
  EXPECT_EQ(TileTypeOfImage("light_tile"), TILE_TYPE::LIGHT_TILE);
  EXPECT_EQ(TileTypeOfImage("dark_tile"), TILE_TYPE::DARD_TILE);
  EXPECT_EQ(TileTypeOfImage("blue"), TILE_TYPE::NONE);
  EXPECT_EQ(WaffleTypeOfImage("waffle_1"), WAFFLE_TYPE::WAFFLE_1);
  EXPECT_EQ(WaffleTypeOfImage("waffle_2"), WAFFLE_TYPE::WAFFLE_2);
  EXPECT_EQ(WaffleTypeOfImage("waffle_3"), WAFFLE_TYPE::WAFFLE_3);
  EXPECT_EQ(WaffleTypeOfImage("waffle_4"), WAFFLE_TYPE::NONE);
  EXPECT_EQ(CageTypeOfImage("cage_1"), CAGE_TYPE::CAGE_1);
  EXPECT_EQ(CageTypeOfImage("cage_2"), CAGE_TYPE::NONE);
}

// Clear empties the layers and the lists of what is in play and resets targets and board limits.
// Names, size, moves and star scores stay, so a cleared level still reports 5 columns and 25
// moves.
TEST(LevelParse, ClearKeepsNamesAndTheLevelsNumbers) {
  LevelData level = Parse(Classic());
  level.Clear();
  EXPECT_TRUE(level.tileLayerData.empty());
  EXPECT_TRUE(level.itemLayerData.empty());
  EXPECT_TRUE(level.usingCookies.empty());
  EXPECT_TRUE(level.usingColors.empty());
  EXPECT_TRUE(level.gingerbreadWeight.empty());
  EXPECT_TRUE(level.collectibleGenerateMarkers.empty());
  EXPECT_EQ(level.target2Type, TARGET_TYPE::NONE);
  EXPECT_EQ(level.target2Amount, 0);
  EXPECT_EQ(level.target2Color, 0);
  EXPECT_EQ(level.maxGingerbread, 0);
  EXPECT_EQ(level.collectibleMaxOnBoard, 0);
  EXPECT_EQ(level.marshmallowMoreThanTarget, 0);
  EXPECT_EQ(level.names.size(), 19u);
  EXPECT_EQ(level.moves, 25);
  EXPECT_EQ(level.column, 5);
  EXPECT_EQ(level.score3Star, 4000);
}

// Every level the game ships must load, and open in Tiled (the layout Tiled needs is checked by
// reading the keys it refuses to open a map without).
TEST(LevelParse, ShippedLevelsLoad) {
  const auto folder = engine::Resources::Root() / "Levels";
  // Stops here if the folder is missing, because directory_iterator would throw.
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const auto text = testsupport::ReadAll(entry.path());
    const auto result = ParseLevel(text, entry.path().string());
    EXPECT_TRUE(result) << result.error;
    const auto root = json::parse(text);
    // Each default is a value the check rejects, so a missing key fails like a wrong one.
    EXPECT_EQ(root.value("orientation", ""), "orthogonal");
    EXPECT_TRUE(root.contains("tilewidth") && root.contains("tileheight"));
    EXPECT_EQ(root["tilesets"][0].value("firstgid", 0), 1);
    for (const auto& layer : root["layers"]) {
      EXPECT_EQ(layer.value("type", ""), "tilelayer");
      EXPECT_EQ(layer.value("opacity", 0), 1);
      EXPECT_EQ(layer.value("visible", false), true);
      EXPECT_EQ(layer.value("width", 0), root["width"]);
      EXPECT_EQ(layer.value("height", 0), root["height"]);
    }
    // Shipped files keep all their properties as text, although ParseLevel takes numbers as well.
    for (const auto& [key, value] : root["properties"].items()) EXPECT_TRUE(value.is_string()) << key;
    ++count;
  }
  // Without this, a folder holding no JSON file would pass with nothing checked.
  EXPECT_GE(count, 1);

  // The level the play scene falls back to when opened directly.
  const auto zero = ParseLevel(testsupport::ReadAll(folder / "0.json"), "Levels/0");
  // This has to be an ASSERT, as the lines below dereference the parsed level.
  ASSERT_TRUE(zero) << zero.error;
  EXPECT_EQ(zero.level->column, 9);
  EXPECT_EQ(zero.level->row, 9);
  EXPECT_EQ(zero.level->usingColors, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(zero.level->tileLayerData.size(), 81u);
}

}  // namespace
