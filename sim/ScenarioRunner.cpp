/*
 * Turns a JSON list of moves into actions and plays them on a real board running headless, then
 * writes the state the board ended in. Parsing comes first and needs no board. A session then owns
 * a runtime, a trace writer built on that runtime's world, and a pointer to the current board; it
 * must be started successfully before it is asked about readiness or given actions. The scenario
 * loop alternates between running game time until the board can take the next action and applying
 * that action, with one cap on game time over the whole run.
 */
#include "sim/ScenarioRunner.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "board/Board.h"
#include "board/Booster.h"
#include "board/Cage.h"
#include "board/Item.h"
#include "board/LevelLoader.h"
#include "board/Node.h"
#include "board/Waffle.h"
#include "config/ConfigGameManager.h"
#include "engine/backend/headless/HeadlessRuntime.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/render/RectTransform.h"
#include "setup/PlaySetup.h"
#include "sim/TraceWriter.h"
#include "ui/AnimatedButton.h"

using nlohmann::json;

namespace {
// Small enough that a checked coordinate always fits the int it is later read into.
constexpr int64_t kMaxCoordinate = 1000000;
}  // namespace

std::optional<nlohmann::json> ReadActionArray(const std::string& text, std::string& error) {
  std::string syntax;
  auto parsed = engine::ParseJsonText(text, syntax);
  if (!parsed) {
    error = "actions: " + syntax;
    return std::nullopt;
  }
  if (!parsed->is_array()) {
    error = "actions: expected a JSON array";
    return std::nullopt;
  }
  return parsed;
}

// The object must have exactly one key, so {"tap": [0, 1], "wait": 1} is an unknown action. Some
// kinds set only their own fields of `act`, so the caller passes a fresh one; `at` goes in front
// of each error to say which action failed.
bool ParseScenarioAction(const json& a, const std::string& at, ScenarioAction& act, std::string& error) {
  // A row or column far outside any board is refused here, before it could wrap in an int.
  auto coordinate = [](const json& v) {
    // The unsigned test is needed because a value too large for int64_t wraps when read as one:
    // 18446744073709551615 would read as -1 and pass the first two comparisons. Negative values
    // down to the limit are accepted, since no board size is known here.
    return v.is_number_integer() && v.get<int64_t>() >= -kMaxCoordinate &&
           v.get<int64_t>() <= kMaxCoordinate &&
           !(v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(kMaxCoordinate));
  };
  auto cell = [&](const json& v, std::size_t size) {
    return v.is_array() && v.size() == size && coordinate(v[0]) && coordinate(v[1]);
  };
  if (a.is_object() && a.size() == 1 && a.contains("swap")) {
    const json& v = a["swap"];
    if (!cell(v, 3) || !v[2].is_string()) {
      error = at + "\"swap\" takes [row, column, \"LEFT\"|\"RIGHT\"|\"TOP\"|\"BOTTOM\"]";
      return false;
    }
    auto dir = SwapDirectionFromName(v[2].get<std::string>());
    if (!dir || *dir == SWAP_DIRECTION::NONE) {
      error = at + "unknown direction " + engine::JsonExcerpt(v[2]);
      return false;
    }
    act = {ScenarioAction::Kind::Swap, v[0].get<int>(), v[1].get<int>(), *dir, 0};
  } else if (a.is_object() && a.size() == 1 && a.contains("tap")) {
    if (!cell(a["tap"], 2)) {
      error = at + "\"tap\" takes [row, column]";
      return false;
    }
    act = {ScenarioAction::Kind::Tap, a["tap"][0].get<int>(), a["tap"][1].get<int>(), SWAP_DIRECTION::NONE,
           0};
  } else if (a.is_object() && a.size() == 1 && a.contains("wait")) {
    // Zero passes. Written as a negated >=, the test would refuse a NaN as well as a negative
    // number.
    if (!a["wait"].is_number() || !(a["wait"].get<double>() >= 0)) {
      error = at + "\"wait\" takes a number of seconds";
      return false;
    }
    act.kind = ScenarioAction::Kind::Wait;
    act.seconds = a["wait"].get<double>();
  } else if (a.is_object() && a.size() == 1 && a.contains("booster")) {
    auto type =
        a["booster"].is_string() ? BoosterTypeFromName(a["booster"].get<std::string>()) : std::nullopt;
    // Relies on the order of the enum: a known name whose value comes after OVEN_BREAKER is
    // refused like an unknown one.
    if (!type || *type == BOOSTER_TYPE::NONE ||
        static_cast<int>(*type) > static_cast<int>(BOOSTER_TYPE::OVEN_BREAKER)) {
      error =
          at +
          "\"booster\" takes SINGLE_BREAKER, COLUMN_BREAKER, ROW_BREAKER, RAINBOW_BREAKER or OVEN_BREAKER";
      return false;
    }
    act.kind = ScenarioAction::Kind::Booster;
    act.booster = *type;
  } else if (a.is_object() && a.size() == 1 && (a.contains("hint") || a.contains("skip"))) {
    const char* key = a.contains("hint") ? "hint" : "skip";
    // Compared as JSON values, so 1 and "true" are refused just as false is.
    if (a[key] != true) {
      error = at + "\"" + key + "\" takes true";
      return false;
    }
    act.kind = a.contains("hint") ? ScenarioAction::Kind::Hint : ScenarioAction::Kind::Skip;
  } else {
    error = at + "unknown action " + engine::JsonExcerpt(a);
    return false;
  }
  return true;
}

// All or nothing: the first bad action drops those already read. Indexes count from 0, so an error
// in the third action starts with "actions[2]: ".
std::optional<std::vector<ScenarioAction>> ParseScenarioActions(const std::string& text, std::string& error) {
  const auto doc = ReadActionArray(text, error);
  if (!doc) return std::nullopt;
  std::vector<ScenarioAction> out;
  for (std::size_t k = 0; k < doc->size(); ++k) {
    ScenarioAction act;
    if (!ParseScenarioAction((*doc)[k], "actions[" + std::to_string(k) + "]: ", act, error))
      return std::nullopt;
    out.push_back(act);
  }
  return out;
}

namespace {

// A position without a node gives 0, the same number the callers return for a node that holds
// nothing, so the two cannot be told apart in the output.
json Grid(const Board& board, int (*value)(const Node&)) {
  json rows = json::array();
  for (int i = 0; i < board.Rows(); ++i) {
    json row = json::array();
    for (int j = 0; j < board.Columns(); ++j) {
      const Node* n = board.GetNode(i, j);
      row.push_back(n ? value(*n) : 0);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

PlaySession::PlaySession() = default;
PlaySession::~PlaySession() = default;

bool PlaySession::Start(const ScenarioOptions& options, std::ostream* out, std::string& error) {
  // A session started again ends its world before the next one becomes the current world.
  board_ = nullptr;
  opened_ = false;
  // The writer was built on the old runtime's world, so it goes before that runtime does.
  trace_.reset();
  runtime_.reset();
  engine::HeadlessRuntime::Options ro;
  ro.seed = options.seed;
  ro.skipIdleFrames = true;
  ro.screenWidth = options.screen.width;
  ro.screenHeight = options.screen.height;
  runtime_ = std::make_unique<engine::HeadlessRuntime>(ro);
  engine::World& world = runtime_->GetWorld();
  world.SetUnseen(!options.effects);
  world.Service<engine::Screen>().SetSafeArea(options.safeArea);
  engine::Log::Info(engine::DescribeScreen(world.Service<engine::Screen>()));
  // The writer takes a stream by reference, so a null `out` gets this shared one, and the trace
  // flag is then false whatever the options say.
  static std::ostringstream discard;
  trace_ = std::make_unique<TraceWriter>(out ? *out : discard, world, out != nullptr && options.trace);
  board_ = OpenPlayScene(world,
                         PlaySetup{options.level, options.number, options.configJson,
                                   options.boardOnly ? "PlaySceneBoardOnly" : "3.PlayScene"},
                         error);
  if (!board_) return false;
  // Attached before the first frame below, so the writer is already listening when the board
  // starts.
  board_->observer = trace_.get();
  trace_->SetColumns(LevelLoader::instance ? LevelLoader::instance->column : 0);
  runtime_->Frame();  // the board starts
  return true;
}

// Plays another game in the runtime already built, keeping its trace writer. A different screen,
// any configJson or the lack of a board leads to a full Start instead, with no output stream.
bool PlaySession::Restart(const ScenarioOptions& options, std::string& error) {
  const bool sameScreen = runtime_ && runtime_->GetOptions().screenWidth == options.screen.width &&
                          runtime_->GetOptions().screenHeight == options.screen.height;
  if (!sameScreen || !options.configJson.empty() || !board_) return Start(options, nullptr, error);
  engine::World& world = runtime_->GetWorld();
  // The finished game's scene goes first, so that nothing of it is left on the clock.
  for (engine::GameObject* root : world.Roots())
    if (!root->IsPersistent()) world.Destroy(root);
  // Cleared before anything below can fail: if the level does not open, the next Restart sees no
  // board and goes through Start.
  board_ = nullptr;
  opened_ = false;
  if (!world.RestartClock()) return Start(options, nullptr, error);
  world.SetUnseen(!options.effects);
  world.Service<engine::Screen>().SetSafeArea(options.safeArea);
  // The kept runtime was seeded for an earlier game. Seeding again before the level opens makes
  // the draws from here on follow this game's seed, not where the last one stopped.
  engine::Random::InitState(options.seed);
  board_ = OpenLevelAndPlayScene(world,
                                 PlaySetup{options.level, options.number, options.configJson,
                                           options.boardOnly ? "PlaySceneBoardOnly" : "3.PlayScene"},
                                 error);
  if (!board_) return false;
  board_->observer = trace_.get();
  trace_->SetColumns(LevelLoader::instance ? LevelLoader::instance->column : 0);
  runtime_->Frame();
  return true;
}

bool PlaySession::LevelEnded() const {
  return BoardLevelEnded(*board_);
}

// Asking has a side effect: once a call finds the board waiting for a swap, opened_ stays true
// until the session is started or restarted.
bool PlaySession::Ready() {
  if (board_->state == GAME_STATE::WAITING_USER_SWAP) opened_ = true;
  return BoardReady(*board_);
}

bool PlaySession::ReadyFor(const ScenarioAction& a) {
  return BoardReadyFor(*board_, a);
}

bool PlaySession::WaitReady(double seconds) {
  return runtime_->RunUntil([this] { return Ready(); }, seconds);
}

bool PlaySession::Apply(const ScenarioAction& a) {
  return ApplyBoardAction(*runtime_, *board_, a);
}

// Uses the board and the writer unchecked, so it may only follow a successful start. The ordered
// JSON keeps the keys in the order they are added here.
void PlaySession::WriteFinal() {
  const Board& b = *board_;
  nlohmann::ordered_json fin = trace_->Event("final");
  fin["grid"] = Grid(b, [](const Node& n) { return n.GetItem() ? static_cast<int>(n.GetItem()->type) : 0; });
  fin["waffle"] =
      Grid(b, [](const Node& n) { return n.GetWaffle() ? static_cast<int>(n.GetWaffle()->type) : 0; });
  fin["cage"] = Grid(b, [](const Node& n) { return n.GetCage() ? static_cast<int>(n.GetCage()->type) : 0; });
  fin["score"] = b.score;
  fin["moveLeft"] = b.moveLeft;
  fin["targetLeft"] = {b.target1Left, b.target2Left, b.target3Left, b.target4Left};
  fin["state"] = std::string(GameStateName(b.state));
  trace_->Write(std::move(fin));
}

// Exit status 0 is a finished run, 1 means the time cap was hit, and 2 a failed start or an action
// that could not be applied. A failed start returns at once without a final line; every other
// ending writes one and fills in the result.
ScenarioResult RunScenario(const ScenarioOptions& options, std::ostream& out) {
  ScenarioResult result;
  PlaySession session;
  std::string error;
  if (!session.Start(options, &out, error)) return {2, error};
  engine::HeadlessRuntime& rt = session.Runtime();
  const double cap = options.maxGameSeconds;
  auto stuck = [&](const char* what) {
    result.exitStatus = 1;
    result.error = std::string("stuck: ") + what + " after " + std::to_string(rt.Now()) + " s of game time";
  };
  for (const ScenarioAction& a : options.actions) {
    // A wait does not need a ready board: it starts at once, even while the last move is still
    // playing out. Other actions get only the time left under the cap.
    if (a.kind != ScenarioAction::Kind::Wait) {
      if (!rt.RunUntil([&] { return session.ReadyFor(a); }, cap - rt.Now())) {
        stuck("waiting for the board to take input");
        break;
      }
      // Checked after the wait above, since the level may end while the previous move settles. The
      // remaining actions are then dropped and the run still counts as done.
      if (session.LevelEnded()) break;
    }
    // With a cap of 60 s and 50 s played, a wait of 20 s exceeds the 10 s left: those 10 s are
    // run, then the run stops with status 1. A wait of exactly 10 s is allowed.
    if (a.kind == ScenarioAction::Kind::Wait && a.seconds > cap - rt.Now()) {
      // A wait is game time too: --max-seconds bounds it like any other part of the run.
      rt.RunFor(std::max(0.0, cap - rt.Now()));
      result.exitStatus = 1;
      result.error = "a wait of " + std::to_string(a.seconds) + " s runs past --max-seconds (" +
                     std::to_string(cap) + " s of game time)";
      break;
    }
    if (!session.Apply(a)) {
      result.exitStatus = 2;
      result.error =
          "action on a cell outside the board: [" + std::to_string(a.i) + ", " + std::to_string(a.j) + "]";
      break;
    }
    if (a.kind == ScenarioAction::Kind::Swap) ++result.swapsApplied;
  }
  // Skipped after an earlier failure, so the first error is the one reported.
  if (result.exitStatus == 0 && !session.WaitReady(cap - rt.Now()))
    stuck("the last move did not come to rest");
  // An ended level still opens its popup a moment later: let it show in the trace.
  if (result.exitStatus == 0 && session.LevelEnded()) rt.RunFor(1.5);
  session.WriteFinal();
  const Board& b = session.GetBoard();
  result.gameSeconds = rt.Now();
  result.frames = rt.Frames();
  result.score = b.score;
  result.moveLeft = b.moveLeft;
  result.finalState = std::string(GameStateName(b.state));
  return result;
}
