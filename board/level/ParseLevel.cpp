/*
 * Turns the JSON text of a level into a LevelData, or into one error text that names the source.
 * ParseLevel runs the readers in a fixed order: the sides first, because layer sizes and cell
 * positions are checked against them, then the tileset, because layer cells are looked up in its
 * names, then the layers and the properties. A reader that meets bad input calls Fail, which
 * throws, and ParseLevel alone catches. The level reaches the result only after the last reader
 * has finished, so a caller does not see a half-filled one.
 */
#include "board/level/ParseLevel.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "board/level/ImageNames.h"
#include "board/level/ItemTypes.h"
#include "engine/core/JsonText.h"

using nlohmann::json;

namespace {

// Every number of a level has a range. The shipped levels are at most 9 cells a side with 80 moves;
// a side of 12 still fits the screen, and nothing larger can be shown or played. The bounds also
// keep every sum and product the board makes of these values far from integer overflow.
constexpr int kMaxSide = 12;
// 12 * 12 = 144. It also caps the on-board counts, and marker values end one below it, at 143.
constexpr int kMaxCells = kMaxSide * kMaxSide;
constexpr int kMaxWeight = 1000000;
constexpr int kMaxMoves = 999;
constexpr int kMaxAmount = 99999;
constexpr int kMaxScore = 100000000;
constexpr int kMaxCode = 1000;  // target types, colours and the cake picture are small codes
// Tiled cell values are 32-bit: the tile id and, in the top bits, its flips and rotations.
constexpr uint64_t kMaxCellValue = 0xFFFFFFFFu;
// Tiled keeps flips and rotations in the top bits of a cell value; the tile is the same.
constexpr uint64_t kTiledFlagBits = 0xF0000000u;

// The parser stops at the first problem; this carries its description to ParseLevel.
struct LevelFormatError {
  // Holds no source name; ParseLevel puts that in front when it catches the error.
  std::string message;
};

// Being noreturn lets callers use a value right after its check, such as *value after "if (!value)
// Fail(...)", and lets PropertyText end in a Fail without a return.
[[noreturn]] void Fail(std::string message) {
  throw LevelFormatError{std::move(message)};
}

// At most the first few dozen characters of a value, for an error line.
std::string Excerpt(std::string_view text) {
  // A longer text is cut to 40 characters plus "...", so an excerpt has at most 43.
  constexpr std::size_t kShown = 40;
  return text.size() <= kShown ? std::string(text) : std::string(text.substr(0, kShown)) + "...";
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// The result is a view into the caller's text and must not outlive it. Text made only of blanks
// gives an empty view.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Gives one part more than there are commas, so the result is never empty: "" yields one empty
// part, and "1,,4" yields "1", "" and "4". The parts are untrimmed views into the given text.
std::vector<std::string_view> Split(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto comma = text.find(',', start);
    parts.push_back(
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return parts;
}

// Base-10 integer, optional sign, surrounding blanks allowed.
std::optional<int> ParseInt(std::string_view text) {
  text = Trim(text);
  // from_chars accepts a leading minus but not a plus, so the plus is removed by hand.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  // The error code catches overflow, such as 3000000000, and the end check catches leftovers, such
  // as the "x" of "12x".
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// An integer from a JSON number or from numeric text.
std::optional<int> JsonInt(const json& value) {
  if (value.is_number_integer() || value.is_number_unsigned()) {
    // Large unsigned values are turned away before the read as int64_t below, where one above that
    // type's range would come out as a different number.
    if (value.is_number_unsigned() &&
        value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
      return std::nullopt;
    const auto v = value.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // 5.0 passes and 5.5 does not. NaN fails the floor comparison and infinity fails the size
    // test, so the cast sees only values that fit an int.
    if (std::floor(d) != d || std::fabs(d) > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(d);
  }
  if (value.is_string()) return ParseInt(value.get_ref<const std::string&>());
  return std::nullopt;
}

// A property value as text: numbers in decimal (an integral float without its ".0").
std::string PropertyText(std::string_view key, const json& value) {
  switch (value.type()) {
    case json::value_t::string:
      return value.get<std::string>();
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return value.dump();
    case json::value_t::number_float:
      // Without this step 5.0 would be stored as "5.0", which ParseInt rejects at the dot; as "5"
      // it reads like an integer.
      if (auto i = JsonInt(value)) return std::to_string(*i);
      return value.dump();
    case json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case json::value_t::null:
      // A null becomes empty text: Optional then treats the property as absent, while Has and
      // Required still find it.
      return {};
    default:
      Fail("property " + Quoted(key) + " holds a JSON " + value.type_name() + ", not a text or a number");
  }
}

// The level parameters, from either layout: {"key": value, ...} or [{"name", "type", "value"}, ...].
class Properties {
 public:
  // Converts each value to text up front, so the readers below need not know which layout or JSON
  // type the file used.
  explicit Properties(const json& root) {
    const auto it = root.find("properties");
    if (it == root.end()) Fail("the level has no \"properties\"");
    if (it->is_object()) {
      for (const auto& [key, value] : it->items()) values_.emplace(key, PropertyText(key, value));
    } else if (it->is_array()) {
      for (const auto& entry : *it) {
        const auto name = entry.is_object() ? entry.find("name") : entry.end();
        if (!entry.is_object() || name == entry.end() || !name->is_string())
          Fail("\"properties\" holds an entry without a \"name\"");
        const auto& key = name->get_ref<const std::string&>();
        const auto value = entry.find("value");
        // An entry with a name but no value counts as present and empty, the same as a null value.
        std::string text = value == entry.end() ? std::string{} : PropertyText(key, *value);
        // emplace does not overwrite, so a false result means that the key was already stored.
        if (!values_.emplace(key, std::move(text)).second) Fail("property " + Quoted(key) + " appears twice");
      }
    } else {
      Fail("\"properties\" is a JSON " + std::string(it->type_name()) + ", not an object or an array");
    }
  }

  // Only a missing key fails here. Empty text is returned as it is, and it is RequiredInt that
  // refuses it, since ParseInt finds no number in it. The reference points into values_ and lasts
  // as long as this object.
  const std::string& Required(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) Fail("required property " + Quoted(key) + " is missing");
    return it->second;
  }
  // Present and not empty.
  const std::string* Optional(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() || it->second.empty() ? nullptr : &it->second;
  }
  // Also true for an empty value, which lets ReadProperties tell an empty gingerbread_weight from
  // a missing one.
  bool Has(const std::string& key) const { return values_.count(key) != 0; }

  // Both bounds are inclusive. The key serves only the error text, so static callers can pass text
  // that is just one part of a property, as ReadTarget does.
  static int Int(const std::string& key, std::string_view text, int low, int high) {
    const auto value = ParseInt(text);
    if (!value) Fail("property " + Quoted(key) + ": " + Quoted(Excerpt(text)) + " is not an integer");
    if (*value < low || *value > high)
      Fail("property " + Quoted(key) + ": " + std::to_string(*value) + " is outside " + std::to_string(low) +
           ".." + std::to_string(high));
    return *value;
  }
  int RequiredInt(const std::string& key, int low, int high) const {
    return Int(key, Required(key), low, high);
  }
  void OptionalInt(const std::string& key, int& out, int low, int high) const {
    // A missing or empty property leaves `out` untouched, so the default set in LevelData stays in
    // force.
    if (const auto* text = Optional(key)) out = Int(key, *text, low, high);
  }

  // Comma-separated integers; `skipEmpty` drops empty items ("1,,4" -> 1, 4).
  static std::vector<int> IntList(const std::string& key, std::string_view text, bool skipEmpty, int low,
                                  int high) {
    std::vector<int> values;
    int position = 0;
    for (auto part : Split(text)) {
      // Counted before empty items are skipped, so an error gives the place in the written list:
      // in "1,,x" the bad item is number 3.
      ++position;
      // Lists matched by position must not skip, because dropping an item would shift those after
      // it onto the wrong colour; there an empty item is an error.
      if (skipEmpty && Trim(part).empty()) continue;
      const auto value = ParseInt(part);
      if (!value)
        Fail("property " + Quoted(key) + ": item " + std::to_string(position) + " (" + Quoted(Excerpt(part)) +
             ") is not an integer");
      if (*value < low || *value > high)
        Fail("property " + Quoted(key) + ": item " + std::to_string(position) + " (" +
             std::to_string(*value) + ") is outside " + std::to_string(low) + ".." + std::to_string(high));
      values.push_back(*value);
    }
    return values;
  }
  // Column numbers, or cell orders for the node markers.
  void OptionalMarkers(const std::string& key, std::vector<int>& out) const {
    // One range, 0..143, serves columns and cell orders alike. Empty items are dropped, so a
    // trailing comma does no harm.
    if (const auto* text = Optional(key)) out = IntList(key, *text, true, 0, kMaxCells - 1);
  }

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

// One flag per colour in colour order, and a weight for each flag: the colours flagged 1 in play.
struct ColourChoice {
  // Colour codes counted from 1, in rising order; weights[i] belongs to colors[i].
  std::vector<int> colors;
  std::vector<int> weights;
};

ColourChoice ReadColourFlags(const std::string& flagKey, std::string_view flagText,
                             const std::string& weightKey, std::string_view weightText) {
  // Flags "1,0,1" with weights "10,20,30" give colours 1 and 3 with weights 10 and 30. A flag
  // other than 1 leaves its colour out.
  const auto flags = Properties::IntList(flagKey, flagText, false, -kMaxCode, kMaxCode);
  if (flags.size() > static_cast<std::size_t>(kColorCount))
    Fail("property " + Quoted(flagKey) + " has " + std::to_string(flags.size()) + " entries; there are " +
         std::to_string(kColorCount) + " colours");
  const auto weights = Properties::IntList(weightKey, weightText, false, -kMaxWeight, kMaxWeight);
  // Each flag needs a weight at its own position. Extra weights are allowed, and the loop below
  // does not look at them.
  if (weights.size() < flags.size())
    Fail("property " + Quoted(weightKey) + " has " + std::to_string(weights.size()) +
         " entries, fewer than the " + std::to_string(flags.size()) + " of " + Quoted(flagKey));
  ColourChoice choice;
  for (std::size_t p = 0; p < flags.size(); ++p) {
    // Comes before the flag test, so a negative weight is refused even for a colour that is not in
    // play.
    if (weights[p] < 0 || weights[p] > kMaxWeight)
      Fail("property " + Quoted(weightKey) + ": weight " + std::to_string(weights[p]) + " is outside 0.." +
           std::to_string(kMaxWeight));
    if (flags[p] != 1) continue;
    // Position 0 of the list stands for colour 1.
    choice.colors.push_back(static_cast<int>(p) + 1);
    choice.weights.push_back(weights[p]);
  }
  return choice;
}

void ReadTarget(const Properties& props, int slot, TARGET_TYPE& type, int& amount, int& color) {
  const std::string key = "target_" + std::to_string(slot);
  const auto& text = props.Required(key);
  const auto parts = Split(text);
  // Text without a comma, empty text included, means that the slot is unused: type, amount and
  // colour keep the NONE and 0 they came with.
  if (parts.size() < 2) return;
  // "2,30,4" gives type 2, amount 30 and colour 4. The range here is wider than the known types; a
  // number such as 50 passes it and DataToTargetType then makes it NONE.
  type = LevelData::DataToTargetType(Properties::Int(key, parts[0], -kMaxCode, kMaxCode));
  amount = Properties::Int(key, parts[1], 0, kMaxAmount);
  // The colour is read only when there are exactly three parts; otherwise it stays 0.
  if (parts.size() == 3) color = Properties::Int(key, parts[2], -kMaxCode, kMaxCode);
}

int ReadSide(const json& root, const char* key) {
  const auto it = root.find(key);
  if (it == root.end()) Fail(Quoted(key) + " is missing");
  // JsonInt also takes 9.0 or the text "9", so a side may be written in any of these forms. The
  // lower bound of 1 matters later: CellName divides by the column count, and ReadLayer counts on
  // at least one cell.
  const auto value = JsonInt(*it);
  if (!value) Fail(Quoted(key) + " is not an integer (" + engine::JsonExcerpt(*it) + ")");
  if (*value < 1 || *value > kMaxSide)
    Fail(Quoted(key) + " is " + std::to_string(*value) + ", outside 1.." + std::to_string(kMaxSide));
  return *value;
}

// The first tileset: its first id and id -> image base name, from either layout of "tiles".
void ReadTileset(const json& root, LevelData& level) {
  const auto sets = root.find("tilesets");
  // A level without a tileset is accepted as long as its cells are empty; the first cell with a
  // tile fails in CellName, since names has no entries.
  if (sets == root.end() || !sets->is_array() || sets->empty()) return;
  const json& set = (*sets)[0];
  if (!set.is_object()) Fail("\"tilesets\"[0] is not an object");
  // Refused at once, so that the message names the cause instead of a tile that cannot be found
  // later.
  if (const auto source = set.find("source"); source != set.end())
    Fail("the tileset is kept in a separate file (" + engine::JsonExcerpt(*source) +
         "); embed it in the level");
  if (const auto first = set.find("firstgid"); first != set.end()) {
    const auto gid = JsonInt(*first);
    if (!gid || *gid < 1)
      Fail("the tileset's \"firstgid\" is not a positive integer (" + engine::JsonExcerpt(*first) + ")");
    // Without a "firstgid" the default of 1 stays.
    level.firstGid = *gid;
  }
  const auto tiles = set.find("tiles");
  if (tiles == set.end()) return;
  // Shared by both layouts of "tiles", which differ only in where the id is written.
  auto add = [&](int id, const json& tile) {
    if (!tile.is_object()) Fail("tile " + std::to_string(id) + " of the tileset is not an object");
    const auto image = tile.find("image");
    if (image == tile.end()) return;  // a tile without a picture names nothing; using it fails below
    if (!image->is_string()) Fail("the image of tile " + std::to_string(id) + " is not a text");
    // The id is written back from the integer, so a key such as "07" is stored as "7", the form
    // CellName looks up. If an id comes twice, emplace keeps the first picture.
    level.names.emplace(std::to_string(id), ImageBaseName(image->get_ref<const std::string&>()));
  };
  if (tiles->is_object()) {
    for (const auto& [key, tile] : tiles->items()) {
      const auto id = ParseInt(key);
      if (!id || *id < 0)
        Fail("the tileset has a tile whose id " + Quoted(Excerpt(key)) + " is not a number");
      add(*id, tile);
    }
  } else if (tiles->is_array()) {
    for (const auto& tile : *tiles) {
      const auto idValue = tile.is_object() ? tile.find("id") : tile.end();
      const auto id = tile.is_object() && idValue != tile.end() ? JsonInt(*idValue) : std::nullopt;
      if (!id || *id < 0) Fail("the tileset has a tile without a numeric \"id\"");
      add(*id, tile);
    }
  } else {
    Fail("the tileset's \"tiles\" is neither an object nor an array");
  }
}

// The image name of a cell value, or null for an empty cell.
const std::string* CellName(const LevelData& level, const std::string& layer, int order, const json& cell) {
  // Built only when a check fails. Rows and columns count from 0: in a level 9 wide, cell 11 is
  // row 1, column 2.
  auto where = [&] {
    return "layer " + Quoted(layer) + ", cell " + std::to_string(order) + " (row " +
           std::to_string(order / level.column) + ", column " + std::to_string(order % level.column) + ")";
  };
  // Stricter than JsonInt: only a non-negative JSON integer passes, so 5.0 or "5" is refused.
  // After this check the value can be read as unsigned.
  if (!cell.is_number_unsigned() && !(cell.is_number_integer() && cell.get<int64_t>() >= 0))
    Fail(where() + ": " + engine::JsonExcerpt(cell) + " is not a tile number");
  if (cell.get<uint64_t>() > kMaxCellValue)
    Fail(where() + ": " + engine::JsonExcerpt(cell) + " is outside 0.." + std::to_string(kMaxCellValue));
  // A flipped tile 0x80000005 becomes 5, so it finds the same picture as the unflipped one.
  const uint64_t gid = cell.get<uint64_t>() & ~kTiledFlagBits;
  if (gid == 0) return nullptr;
  // Signed, so that a number below firstGid goes negative instead of wrapping: 3 with firstGid 10
  // gives -7, which is reported as not in the tileset.
  const int64_t id = static_cast<int64_t>(gid) - level.firstGid;
  const auto it = id < 0 ? level.names.end() : level.names.find(std::to_string(id));
  if (it == level.names.end()) Fail(where() + ": tile " + std::to_string(gid) + " is not in the tileset");
  return &it->second;
}

template <class E>
void ReadLayer(const json& layer, const std::string& name, LevelData& level, std::vector<E>& out,
               E (*fromImage)(std::string_view)) {
  const std::size_t cells = static_cast<std::size_t>(level.column) * static_cast<std::size_t>(level.row);
  // A missing "encoding" is fine; the "data" array is then checked in its own right.
  if (const auto encoding = layer.find("encoding"); encoding != layer.end() && *encoding != "csv")
    Fail("layer " + Quoted(name) + " is saved with " + engine::JsonExcerpt(*encoding) +
         " encoding; save it as CSV");
  const auto data = layer.find("data");
  if (data == layer.end() || !data->is_array()) Fail("layer " + Quoted(name) + " has no \"data\" array");
  for (const char* side : {"width", "height"}) {
    // The layer may leave out its sides, but a side that is given must match the level's. A value
    // that JsonInt cannot read compares unequal and fails too.
    const auto it = layer.find(side);
    if (it == layer.end()) continue;
    const int expected = side[0] == 'w' ? level.column : level.row;
    if (JsonInt(*it) != expected)
      Fail("layer " + Quoted(name) + " has " + side + " " + engine::JsonExcerpt(*it) +
           " but the level's is " + std::to_string(expected));
  }
  // Matching sides are not enough, because the array can still be short or long: a 9 x 9 level
  // needs exactly 81 entries.
  if (data->size() != cells)
    Fail("layer " + Quoted(name) + " has " + std::to_string(data->size()) + " cells; a " +
         std::to_string(level.column) + " x " + std::to_string(level.row) + " level needs " +
         std::to_string(cells));
  // Sides are at least 1, so a layer that was read has at least one entry, and a non-empty vector
  // proves that the name came before.
  if (!out.empty()) Fail("layer " + Quoted(name) + " appears twice");
  out.reserve(cells);
  int order = 0;
  for (const auto& cell : *data) {
    const std::string* image = CellName(level, name, order++, cell);
    // Empty cells are stored too, since an entry's index is its cell order; skipping one would
    // move all later cells.
    out.push_back(image ? fromImage(*image) : E{});
  }
}

void ReadLayers(const json& root, LevelData& level) {
  const auto layers = root.find("layers");
  // Without layers the vectors stay empty and the LevelData accessors give NONE for each cell.
  if (layers == root.end()) return;
  if (!layers->is_array()) Fail("\"layers\" is not an array");
  for (const auto& layer : *layers) {
    if (!layer.is_object()) Fail("\"layers\" holds an entry that is not an object");
    const auto nameIt = layer.find("name");
    // Layers without a usable name, like those with a name not listed below, are passed over
    // without looking at their contents.
    if (nameIt == layer.end() || !nameIt->is_string()) continue;
    const auto& name = nameIt->get_ref<const std::string&>();
    if (name == "tile_layer")
      ReadLayer(layer, name, level, level.tileLayerData, &TileTypeOfImage);
    else if (name == "waffle_layer")
      ReadLayer(layer, name, level, level.waffleLayerData, &WaffleTypeOfImage);
    else if (name == "item_layer")
      ReadLayer(layer, name, level, level.itemLayerData, &ItemTypeOfImage);
    else if (name == "cage_layer")
      ReadLayer(layer, name, level, level.cageLayerData, &CageTypeOfImage);
  }
}

void ReadProperties(const json& root, LevelData& level) {
  const Properties props(root);

  const auto cookies = ReadColourFlags("cookies", props.Required("cookies"), "cookies_weight",
                                       props.Required("cookies_weight"));
  // The three lists grow in the same pass, which keeps them parallel as LevelData requires.
  for (std::size_t i = 0; i < cookies.colors.size(); ++i) {
    level.usingCookies.push_back(CookieOfColor(cookies.colors[i]));
    level.usingColors.push_back(cookies.colors[i]);
    level.cookieWeight.push_back(cookies.weights[i]);
  }
  int drawable = 0;
  // Being in play is not enough to be drawn: cookies "1,1" with weights "10,0" put two colours in
  // the lists but count as one here, and the level is refused.
  for (int w : level.cookieWeight) drawable += w > 0 ? 1 : 0;
  if (drawable == 0)
    Fail("no cookie colour is in play with a positive weight (\"cookies\", \"cookies_weight\")");
  // With one colour every refill lines up again, so the first move's cascade never ends.
  if (drawable == 1)
    Fail(
        "only one cookie colour is in play with a positive weight (\"cookies\", \"cookies_weight\"); a level "
        "needs at least two, or its board never comes to rest");

  // There are three cases. Flags with weights are read like the cookies; flags whose weight
  // property is missing fail if one of them is 1; flags whose weight property is present but empty
  // put no gingerbread in play.
  if (const auto* flags = props.Optional("gingerbread")) {
    const auto* weights = props.Optional("gingerbread_weight");
    if (weights) {
      const auto ginger = ReadColourFlags("gingerbread", *flags, "gingerbread_weight", *weights);
      for (std::size_t i = 0; i < ginger.colors.size(); ++i) {
        level.usingGingerbreads.push_back(GingerbreadOfColor(ginger.colors[i]));
        level.gingerbreadWeight.push_back(ginger.weights[i]);
      }
    } else if (!props.Has("gingerbread_weight")) {
      for (int flag : Properties::IntList("gingerbread", *flags, false, -kMaxCode, kMaxCode))
        if (flag == 1)
          Fail("property \"gingerbread\" puts gingerbread in play but \"gingerbread_weight\" is missing");
    }
  }

  // The optional properties come and go without an error, but once one has text, that text must be
  // valid and in range.
  props.OptionalInt("gingerbread_max_on_board", level.maxGingerbread, 0, kMaxCells);
  props.OptionalMarkers("gingerbread_generate_marker", level.gingerbreadMarkers);
  // A level without a move could never end.
  level.moves = props.RequiredInt("moves", 1, kMaxMoves);
  ReadTarget(props, 1, level.target1Type, level.target1Amount, level.target1Color);
  ReadTarget(props, 2, level.target2Type, level.target2Amount, level.target2Color);
  ReadTarget(props, 3, level.target3Type, level.target3Amount, level.target3Color);
  ReadTarget(props, 4, level.target4Type, level.target4Amount, level.target4Color);
  level.score1Star = props.RequiredInt("score_1_star", 0, kMaxScore);
  level.score2Star = props.RequiredInt("score_2_star", 0, kMaxScore);
  level.score3Star = props.RequiredInt("score_3_star", 0, kMaxScore);
  level.cake = props.RequiredInt("cake", -kMaxCode, kMaxCode);
  level.targetText = props.Required("target_text");
  props.OptionalMarkers("collectible_collect_marker", level.collectibleCollectColumnMarkers);
  props.OptionalMarkers("collectible_collect_node_marker", level.collectibleCollectNodeMarkers);
  props.OptionalMarkers("collectible_generate_marker", level.collectibleGenerateMarkers);
  props.OptionalInt("collectible_max_on_board", level.collectibleMaxOnBoard, 0, kMaxCells);
  props.OptionalInt("marshmallow_more_than_target", level.marshmallowMoreThanTarget, 0, kMaxCells);
}

// nlohmann's message without its "[json.exception.parse_error.101] " tag.
std::string JsonMessage(const json::exception& e) {
  std::string what = e.what();
  // The tag is cut only when the message starts with it; a "] " further inside an untagged message
  // stays.
  if (const auto close = what.find("] "); what.rfind("[json.", 0) == 0 && close != std::string::npos)
    what.erase(0, close + 2);
  return what;
}

}  // namespace

LevelParseResult ParseLevel(std::string_view text, std::string_view source) {
  LevelParseResult result;
  // The handler for json::exception has to stand before the one for std::exception, its base, or
  // the tag would not be removed. LevelFormatError derives from neither and needs its own.
  try {
    std::string syntax;
    auto parsed = engine::ParseJsonText(text, syntax);
    // The parser's own description takes the same way out as the other failures, so it gets the
    // source name in front as well.
    if (!parsed) Fail(syntax);
    const json root = std::move(*parsed);
    if (!root.is_object()) Fail("the level is a JSON " + std::string(root.type_name()) + ", not an object");
    LevelData level;
    level.column = ReadSide(root, "width");
    level.row = ReadSide(root, "height");
    ReadTileset(root, level);
    ReadLayers(root, level);
    ReadProperties(root, level);
    // The last step of the try block: after a failure in a reader, result.level is left as it was
    // created and only the error is set.
    result.level = std::move(level);
  } catch (const LevelFormatError& e) {
    result.error = std::string(source) + ": " + e.message;
  } catch (const json::exception& e) {
    // A value of an unexpected JSON type that a check above did not anticipate.
    result.error = std::string(source) + ": " + engine::ShortLine(JsonMessage(e));
  } catch (const std::exception& e) {
    result.error = std::string(source) + ": " + engine::ShortLine(e.what());
  }
  return result;
}
