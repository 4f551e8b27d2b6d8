/*
 * Feeds damaged level texts to ParseLevel and checks both that each is refused and how the error
 * reads. Most texts are a working level with one value edited; those that a JSON value cannot hold
 * are spliced in as raw text. Rows of cases pair a text builder with the fragment its error must
 * contain, and one shared helper runs them. Several tests also parse values at or inside a limit,
 * so a reader that refused everything would fail too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/level/ParseLevel.h"
#include "tests/board/LevelFixtures.h"

// Level files made to break the reader: numbers beyond what the board can add up, sizes the screen
// cannot show, levels that could never end, and documents built to exhaust the stack. Each is
// refused with one short line naming the file and the problem.
namespace {

using nlohmann::json;
using namespace levelfixtures;

struct Hostile {
  const char* what;
  // Called only when its row runs, so a 10 MB text is not held while other rows are checked.
  // Builders that capture locals by reference rely on the table being used within the same
  // statement.
  std::function<std::string()> text;
  const char* problem;  // the part of the error that names what is wrong
};

void ExpectRefused(const std::vector<Hostile>& cases) {
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.what);
    const auto result = ParseLevel(c.text(), "hostile.json");
    // A fatal failure here leaves only this helper: the later rows are skipped, but the calling
    // test carries on.
    ASSERT_FALSE(result);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The printed error is cut to 300 characters in case it quotes a huge value.
    EXPECT_EQ(result.error.rfind("hostile.json: ", 0), 0u) << result.error.substr(0, 300);
    EXPECT_NE(result.error.find(c.problem), std::string::npos) << result.error.substr(0, 300);
    EXPECT_EQ(result.error.find('\n'), std::string::npos);
    EXPECT_LE(result.error.size(), 300u);
  }
}

// The value keeps its JSON type, so cases can give a number as text ("0") or as a plain integer
// (-3); both must reach the same range check.
std::string WithProperty(const char* key, json value) {
  return EditedClassic([&](json& r) { r["properties"][key] = value; });
}

// The order counts cells row by row: order 3 is row 0, column 3.
std::string WithCell(const char* layer, int order, json value) {
  return EditedClassic([&](json& r) { Layer(r, layer)["data"][order] = value; });
}

// A square board of `side` cells a side: every layer empty but the tiles.
std::string Square(int side) {
  return EditedClassic([&](json& r) {
    r["width"] = side;
    r["height"] = side;
    for (auto& layer : r["layers"]) {
      layer["width"] = side;
      layer["height"] = side;
      layer["data"] = json::array();
      for (int k = 0; k < side * side; ++k) layer["data"].push_back(layer["name"] == "tile_layer" ? 1 : 0);
    }
  });
}

TEST(HostileLevel, NumbersOutsideTheirRangesAreRefused) {
  // Each value sits outside its range in a way a narrower type could hide: 2^32 cut to 32 bits
  // would read as 0, an empty cell, and 2^63 is one more than a signed 64-bit integer holds.
  ExpectRefused({
      {"cell of 2^63", [] { return WithCell("item_layer", 3, json(uint64_t{1} << 63)); },
       "cell 3 (row 0, column 3): 9223372036854775808 is outside 0..4294967295"},
      {"cell of 2^64 - 1", [] { return WithCell("tile_layer", 0, json(~uint64_t{0})); },
       "is outside 0..4294967295"},
      {"cell of 2^32", [] { return WithCell("cage_layer", 0, json(uint64_t{1} << 32)); },
       "is outside 0..4294967295"},
      {"moves beyond the counter", [] { return WithProperty("moves", "2147483647"); },
       "property \"moves\": 2147483647 is outside 1..999"},
      {"star score of INT_MAX", [] { return WithProperty("score_3_star", "2147483647"); },
       "property \"score_3_star\": 2147483647 is outside 0..100000000"},
      {"negative star score", [] { return WithProperty("score_1_star", -5); },
       "property \"score_1_star\": -5 is outside 0..100000000"},
      {"target amount of INT_MAX", [] { return WithProperty("target_2", "2,2147483647,4"); },
       "property \"target_2\": 2147483647 is outside 0..99999"},
      {"cake of INT_MIN", [] { return WithProperty("cake", "-2147483648"); },
       "property \"cake\": -2147483648 is outside -1000..1000"},
      {"marker of INT_MAX", [] { return WithProperty("collectible_generate_marker", "1,2147483647"); },
       "property \"collectible_generate_marker\": item 2 (2147483647) is outside 0..143"},
      {"gingerbread without a bound", [] { return WithProperty("gingerbread_max_on_board", "1000000"); },
       "property \"gingerbread_max_on_board\": 1000000 is outside 0..144"},
  });
}

TEST(HostileLevel, DeepNestingAndHugeValuesGiveAShortErrorWithoutExhaustingTheStack) {
  // The brackets balance, so depth is the only thing wrong with this text.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  ExpectRefused({
      {"a deep document", [&] { return deep; }, "not valid JSON: nested deeper than 64 levels"},
      {"a deep width",
       [&] {
         std::string text = Classic();
         // Turns "width": N into "width": [[...]], "was": N. The old value moves to a spare key,
         // and the text stays well formed apart from its depth.
         text.replace(text.find("\"width\""), 7, "\"width\": " + deep + ", \"was\"");
         return text;
       },
       "nested deeper than 64 levels"},
      {"a deep width just inside the limit",
       [] {
         return EditedClassic([](json& r) {
           json value = 5;
           // Sixty arrays inside the root object make 61 levels, under the limit of 64, so the
           // refusal has to come from the type check on the width.
           for (int k = 0; k < 60; ++k) value = json::array({value});
           r["width"] = value;
         });
       },
       "\"width\" is not an integer (an array of 1 entries)"},
      {"a 10 MB text for moves", [] { return WithProperty("moves", std::string(10 << 20, '7') + "x"); },
       "property \"moves\": \"7777777777"},
      {"a 10 MB text token cut short", [] { return "{\"width\": \"" + std::string(10 << 20, 'a'); },
       "not valid JSON"},
  });
}

TEST(HostileLevel, ANumberTooLargeForADoubleIsAParseError) {
  ExpectRefused({
      {"1e400 as the width", [] { return std::string(R"({"width": 1e400})"); }, "not valid JSON"},
      {"-1e400 in a layer",
       [] {
         std::string text = Classic();
         // Spliced in as text because a double ends near 1.8e308 and could not carry this number
         // through an edit of the parsed document.
         text.replace(text.find("\"data\""), 6, "\"huge\": -1e400, \"data\"");
         return text;
       },
       "not valid JSON"},
  });
}

TEST(HostileLevel, BoardsLargerThanTheScreenShowsAreRefused) {
  for (int side : {9, 12}) {
    const auto result = ParseLevel(Square(side), "square.json");
    EXPECT_TRUE(result) << side << ": " << result.error;
  }
  // The 1000 cases change the root size alone and leave the layers as they were, yet the error
  // must name the root size.
  ExpectRefused({
      {"13 a side", [] { return Square(13); }, "\"width\" is 13, outside 1..12"},
      {"1000 wide", [] { return EditedClassic([](json& r) { r["width"] = 1000; }); },
       "\"width\" is 1000, outside 1..12"},
      {"1000 high", [] { return EditedClassic([](json& r) { r["height"] = "1000"; }); },
       "\"height\" is 1000, outside 1..12"},
  });
}

TEST(HostileLevel, ALevelWithoutMovesIsRefused) {
  ExpectRefused({
      {"no moves", [] { return WithProperty("moves", "0"); }, "property \"moves\": 0 is outside 1..999"},
      {"negative moves", [] { return WithProperty("moves", -3); },
       "property \"moves\": -3 is outside 1..999"},
      {"INT_MIN moves", [] { return WithProperty("moves", "-2147483648"); }, "is outside 1..999"},
  });
  EXPECT_TRUE(ParseLevel(WithProperty("moves", "1"), "one move.json"));
  EXPECT_TRUE(ParseLevel(WithProperty("moves", "999"), "many moves.json"));
}

// One colour lines up again on every refill: the first move's cascade would run for ever.
TEST(HostileLevel, ALevelWithOneColourInPlayIsRefused) {
  // The two lists pair up by position, and a colour counts only if it is switched on and has a
  // weight above 0. With "1,1,0,0,0,0" and "10,0,10,10,10,10" the second colour weighs nothing and
  // the others are off, which leaves one.
  auto colours = [](const char* cookies, const char* weights) {
    return EditedClassic([&](json& r) {
      r["properties"]["cookies"] = cookies;
      r["properties"]["cookies_weight"] = weights;
    });
  };
  ExpectRefused({
      {"one colour", [&] { return colours("1,0,0,0,0,0", "10,10,10,10,10,10"); }, "only one cookie colour"},
      {"two colours, one weighted", [&] { return colours("1,1,0,0,0,0", "10,0,10,10,10,10"); },
       "only one cookie colour"},
  });
  EXPECT_TRUE(ParseLevel(colours("1,1,0,0,0,0", "10,5,0,0,0,0"), "two colours.json"));
}

}  // namespace
