#pragma once
// Small fixture levels drawn as pictures of cells, played headless through the real input path,
// and the event trace they give back. Shared by the board's scenario tests.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/Item.h"
#include "board/Node.h"
#include "engine/backend/headless/HeadlessRuntime.h"
#include "engine/core/Resources.h"
#include "sim/ScenarioRunner.h"
#include "tests/support/TestSupport.h"

namespace scenario {

using Cell = std::pair<int, int>;
using Cells = std::set<Cell>;

// Cells not given hold a filler of four colours (orange, purple, red, yellow) arranged so that it
// never lines up; the shapes under test are drawn in blue (B) and green (G). Other marks: '#' no
// tile, 'T' pass-through, 'C' one-layer chocolate, 'D' two-layer chocolate, 'M' marshmallow,
// 'k' blue column breaker, 'r' blue row breaker, 'b' blue bomb, 'x' blue X breaker, 'g' green
// bomb, '*' rainbow, '.' a random cookie.
struct Mark {
  int i, j;
  char c;
};

// A cell of a layer given by its tileset image name ("blue_rock_candy", "waffle_3", "collectible_2").
struct Named {
  int i, j;
  std::string name;
};

struct LevelExtras {
  std::vector<Named> items;
  std::vector<Named> waffles;
  std::vector<Cell> cages;
  // Level properties set over those of the base level (values as strings, as level files keep them).
  nlohmann::json properties = nlohmann::json::object();
  std::string fileName = "level.json";
};

inline std::string LevelFile(const testsupport::TempDir& dir, int rows, int cols,
                             const std::vector<Mark>& marks, const LevelExtras& extras = {}) {
  using nlohmann::json;
  json base = json::parse(*engine::ReadFile(engine::Resources::Root() / "Levels/0.json"));
  std::map<std::string, int> id;  // image base name -> tile id
  for (auto& [k, v] : base["tilesets"][0]["tiles"].items()) {
    std::string img = v["image"].get<std::string>();
    img = img.substr(img.rfind('/') + 1);
    id[img.substr(0, img.rfind('.'))] = std::stoi(k);
  }
  const int first = base["tilesets"][0]["firstgid"].get<int>();
  auto gid = [&](const std::string& name) {
    EXPECT_TRUE(id.count(name)) << "no tile image " << name;
    return first + id[name];
  };
  const auto at = [cols](int i, int j) { return static_cast<std::size_t>(i * cols + j); };
  std::vector<char> cells(static_cast<std::size_t>(rows * cols));
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) cells[at(i, j)] = "OPRY"[(i + 2 * j) % 4];
  for (const Mark& m : marks) cells[at(m.i, m.j)] = m.c;
  const std::map<char, std::string> names{{'B', "blue"},
                                          {'G', "green"},
                                          {'O', "orange"},
                                          {'P', "purple"},
                                          {'R', "red"},
                                          {'Y', "yellow"},
                                          {'C', "chocolate_1"},
                                          {'D', "chocolate_2"},
                                          {'M', "marshmallow"},
                                          {'k', "blue_column_breaker"},
                                          {'r', "blue_row_breaker"},
                                          {'b', "blue_bomb_breaker"},
                                          {'x', "blue_x_breaker"},
                                          {'g', "green_bomb_breaker"},
                                          {'*', "rainbow"},
                                          {'.', "random_item"}};
  json tile = json::array(), item = json::array(), waffle = json::array(), cage = json::array();
  for (char c : cells) {
    tile.push_back(gid(c == '#' ? "none_tile" : c == 'T' ? "pass_through_tile" : "light_tile"));
    item.push_back(names.count(c) ? gid(names.at(c)) : 0);
    waffle.push_back(0);
    cage.push_back(0);
  }
  for (const Named& n : extras.items) item[at(n.i, n.j)] = gid(n.name);
  for (const Named& n : extras.waffles) waffle[at(n.i, n.j)] = gid(n.name);
  for (const Cell& c : extras.cages) cage[at(c.first, c.second)] = gid("cage_1");
  base["width"] = cols;
  base["height"] = rows;
  for (auto& layer : base["layers"]) {
    layer["width"] = cols;
    layer["height"] = rows;
    const std::string name = layer["name"];
    layer["data"] = name == "tile_layer"     ? tile
                    : name == "item_layer"   ? item
                    : name == "waffle_layer" ? waffle
                                             : cage;
  }
  for (auto& [k, v] : extras.properties.items()) base["properties"][k] = v;
  return dir.Write(extras.fileName, base.dump()).string();
}

struct Trace {
  std::vector<nlohmann::json> events;
  ScenarioResult result;
  std::string text;

  std::vector<nlohmann::json> Of(const std::string& kind) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : events)
      if (e["ev"] == kind) out.push_back(e);
    return out;
  }
  const nlohmann::json& Final() const { return events.back(); }
  double SwapTime() const { return Of("swap").at(0)["t"].get<double>(); }
  // Destroy events within `window` seconds of the first swap: the effects of the swap itself,
  // before any refill can add pieces of its own.
  Cells DestroyedSoon(double window = 0.15) const {
    Cells out;
    for (const auto& e : Of("destroy"))
      if (e["t"].get<double>() <= SwapTime() + window)
        out.insert({e["cell"][0].get<int>(), e["cell"][1].get<int>()});
    return out;
  }
};

inline Cell CellOf(const nlohmann::json& event, const char* key = "cell") {
  return {event[key][0].get<int>(), event[key][1].get<int>()};
}

inline std::vector<nlohmann::json> ParseLines(const std::string& text) {
  std::vector<nlohmann::json> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

// Plays `actions` (a JSON array) with the given options and reads the trace back.
inline Trace Run(ScenarioOptions o, const std::string& actions) {
  std::string error;
  auto parsed = ParseScenarioActions(actions, error);
  EXPECT_TRUE(parsed) << error;
  if (parsed) o.actions = *parsed;
  std::ostringstream out;
  Trace t;
  t.result = RunScenario(o, out);
  t.text = out.str();
  t.events = ParseLines(t.text);
  return t;
}

inline Trace Play(const std::string& level, const std::string& actions, const std::string& config = "",
                  uint64_t seed = 3) {
  ScenarioOptions o;
  o.level = level;
  o.seed = seed;
  o.configJson = config;
  o.maxGameSeconds = 120;
  return Run(o, actions);
}

// Most fixtures offer no move of their own to a player: without this the no-move check would
// recolour their cookies before the test looks at them.
inline constexpr const char* kNoMoveCheck = R"({"showHint": false})";

// A play session kept open, for tests that look into the board between frames. The trace it writes
// is read back with Events().
class LiveSession {
 public:
  explicit LiveSession(const std::string& level, const std::string& config = kNoMoveCheck, uint64_t seed = 3,
                       bool effects = false) {
    ScenarioOptions o;
    o.level = level;
    o.seed = seed;
    o.configJson = config;
    o.effects = effects;
    std::string error;
    started_ = session_.Start(o, &out_, error);
    EXPECT_TRUE(started_) << error;
    if (started_) {
      EXPECT_TRUE(session_.WaitReady(30)) << "the board never took input";
    }
  }
  bool Started() const { return started_; }
  PlaySession& Session() { return session_; }
  Board& GetBoard() { return session_.GetBoard(); }
  engine::HeadlessRuntime& Runtime() { return session_.Runtime(); }
  Item* PieceAt(int i, int j) {
    Node* n = GetBoard().GetNode(i, j);
    return n ? n->GetItem() : nullptr;
  }
  void Run(double seconds) { Runtime().RunFor(seconds); }
  std::vector<nlohmann::json> Events() const { return ParseLines(out_.str()); }
  std::vector<nlohmann::json> Events(const std::string& kind) const {
    std::vector<nlohmann::json> out;
    for (auto& e : Events())
      if (e["ev"] == kind) out.push_back(e);
    return out;
  }

 private:
  PlaySession session_;
  std::ostringstream out_;
  bool started_ = false;
};

// The shipped level 0 on the board alone, come to rest and waiting for a swap; null (with a
// failure added) when it does not get there.
inline std::unique_ptr<PlaySession> RestingLevel0() {
  auto session = std::make_unique<PlaySession>();
  ScenarioOptions o;
  o.level = engine::Resources::Root() / "Levels/0.json";
  o.trace = false;
  o.boardOnly = true;
  std::string error;
  if (!session->Start(o, nullptr, error) || !session->WaitReady(60)) {
    ADD_FAILURE() << "level 0 did not come to rest: " << error;
    return nullptr;
  }
  return session;
}

}  // namespace scenario
