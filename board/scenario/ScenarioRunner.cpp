/*
 * Plays a scripted list of swaps, taps and waits on a headless board and records the outcome. The
 * action text is checked in full before it becomes a list; the run then builds the world, loads
 * the level and the play scene, and feeds each action to the board as pointer input once the board
 * is ready for it. Time is game time, counted by the runtime and limited by the options. Whatever
 * stops the action loop, a final record of the board goes to the trace and the same end values go
 * into the result.
 */
#include "board/scenario/ScenarioRunner.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "board/Board.h"
#include "board/Item.h"
#include "board/LevelLoader.h"
#include "board/Node.h"
#include "board/RegisterBoardComponents.h"
#include "board/Waffle.h"
#include "board/Cage.h"
#include "board/scenario/TraceWriter.h"
#include "config/ConfigGameManager.h"
#include "config/RegisterConfigComponents.h"
#include "engine/backend/headless/HeadlessRuntime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/render/RegisterRenderComponents.h"

using nlohmann::json;

// All or nothing: the first bad entry ends the parse with an error that carries its index, and no
// partial list is returned. An empty array is valid and gives an empty list.
std::optional<std::vector<ScenarioAction>> ParseScenarioActions(const std::string& text, std::string& error) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    error = std::string("actions: ") + e.what();
    return std::nullopt;
  }
  if (!doc.is_array()) {
    error = "actions: expected a JSON array";
    return std::nullopt;
  }
  std::vector<ScenarioAction> out;
  for (std::size_t k = 0; k < doc.size(); ++k) {
    const json& a = doc[k];
    const std::string at = "actions[" + std::to_string(k) + "]: ";
    ScenarioAction act;
    // The size is tested before the elements are read, so a short array fails here instead of
    // being indexed past its end. Only the shape is checked; whether the cell lies on the board is
    // decided when the action runs.
    auto cell = [&](const json& v, std::size_t size) {
      return v.is_array() && v.size() == size && v[0].is_number_integer() && v[1].is_number_integer();
    };
    // An action object holds exactly one key, so an entry with both "tap" and "wait" falls through
    // to the unknown action error.
    if (a.is_object() && a.size() == 1 && a.contains("swap")) {
      const json& v = a["swap"];
      if (!cell(v, 3) || !v[2].is_string()) {
        error = at + "\"swap\" takes [row, column, \"LEFT\"|\"RIGHT\"|\"TOP\"|\"BOTTOM\"]";
        return std::nullopt;
      }
      auto dir = SwapDirectionFromName(v[2].get<std::string>());
      if (!dir || *dir == SWAP_DIRECTION::NONE) {
        error = at + "unknown direction '" + v[2].get<std::string>() + "'";
        return std::nullopt;
      }
      act = {ScenarioAction::Kind::Swap, v[0].get<int>(), v[1].get<int>(), *dir, 0};
    } else if (a.is_object() && a.size() == 1 && a.contains("tap")) {
      if (!cell(a["tap"], 2)) {
        error = at + "\"tap\" takes [row, column]";
        return std::nullopt;
      }
      act = {ScenarioAction::Kind::Tap, a["tap"][0].get<int>(), a["tap"][1].get<int>(), SWAP_DIRECTION::NONE, 0};
    } else if (a.is_object() && a.size() == 1 && a.contains("wait")) {
      if (!a["wait"].is_number() || a["wait"].get<double>() < 0) {
        error = at + "\"wait\" takes a number of seconds";
        return std::nullopt;
      }
      act.kind = ScenarioAction::Kind::Wait;
      act.seconds = a["wait"].get<double>();
    } else {
      error = at + "unknown action " + a.dump();
      return std::nullopt;
    }
    out.push_back(act);
  }
  return out;
}

// The stem 007 gives 7; an empty stem, one with a non-digit or one longer than six characters
// gives 1. The length limit keeps the value at 999999 or below, so stoi cannot overflow.
int LevelNumberFromFileName(const std::filesystem::path& file) {
  const std::string stem = file.stem().string();
  if (stem.empty() || stem.size() > 6) return 1;
  // The cast is needed because isdigit is undefined for negative char values, which non-ASCII
  // names can produce.
  for (char c : stem)
    if (!std::isdigit(static_cast<unsigned char>(c))) return 1;
  return std::stoi(stem);
}

namespace {

void RegisterAll() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterEngineComponents();
  RegisterConfigComponents();
  RegisterBoardComponents();
}

// Rows come first, then columns. A cell without a node is written as 0, the same value the
// callers' functions give for a node that lacks the piece asked for.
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

// The end states count only once the board has waited for a swap, so a popup shown before play
// does not pass for the end of the level. Swaps must also be unlocked and no matching under way.
bool LevelEnded(const Board& b, bool opened) {
  if (!opened || b.lockSwap || b.matching > 0) return false;
  return b.state == GAME_STATE::OPENING_POPUP || b.state == GAME_STATE::PRE_WIN_AUTO_PLAYING;
}

}  // namespace

// Exit status 2 stands for input or scenes that cannot be used, 1 for a board that did not come to
// rest within the time limit. Failures before the board is found return at once, without a final
// record.
ScenarioResult RunScenario(const ScenarioOptions& options, std::ostream& out) {
  ScenarioResult result;
  RegisterAll();
  engine::HeadlessRuntime::Options ro;
  ro.seed = options.seed;
  ro.skipIdleFrames = true;
  engine::HeadlessRuntime rt(ro);
  engine::World& world = rt.GetWorld();

  auto services = engine::SceneFile::Load("Scenes/Config");
  if (!services) {
    result = {2, "no start-up configuration scene (Scenes/Config)"};
    return result;
  }
  services->Instantiate(world);
  if (!ConfigGameManager::instance) {
    result = {2, "the start-up scene holds no ConfigGameManager"};
    return result;
  }
  // Overrides need the instance the scene has just created, and they go in before the level and
  // the play scene load.
  if (!options.configJson.empty()) {
    json overrides;
    try {
      overrides = json::parse(options.configJson);
    } catch (const json::parse_error& e) {
      result = {2, std::string("config: ") + e.what()};
      return result;
    }
    if (!overrides.is_object()) {
      result = {2, "config: expected a JSON object"};
      return result;
    }
    ConfigGameManager::instance->Configure(overrides);
  }
  engine::GameObject* loaderObject = world.CreateObject("LevelLoader");
  LevelLoader* loader = loaderObject->AddComponent<LevelLoader>();
  if (auto loaded = loader->LoadLevelFile(options.level); !loaded) {
    result = {2, loaded.error};
    return result;
  }
  loader->level = options.number > 0 ? options.number : LevelNumberFromFileName(options.level);

  TraceWriter trace(out, world, options.trace);
  if (!world.Scenes().LoadNow("3.PlayScene")) {
    result = {2, "the play scene (Scenes/3.PlayScene) does not load"};
    return result;
  }
  Board* board = world.FindComponent<Board>();
  if (!board) {
    result = {2, "the play scene has no Board"};
    return result;
  }
  board->observer = &trace;

  const double cap = options.maxGameSeconds;
  bool opened = false;
  // Polled by RunUntil, and it also remembers that play has opened. The flag is updated before
  // LevelEnded reads it, and it stays set for the rest of the run.
  auto ready = [&] {
    if (board->state == GAME_STATE::WAITING_USER_SWAP) opened = true;
    return board->AcceptsInput() || LevelEnded(*board, opened);
  };
  auto stuck = [&](const char* what) {
    result.exitStatus = 1;
    result.error = std::string("stuck: ") + what + " after " + std::to_string(rt.Now()) + " s of game time";
  };

  rt.Frame();  // the board starts
  for (const ScenarioAction& a : options.actions) {
    if (a.kind == ScenarioAction::Kind::Wait) {
      // A wait runs its full time whatever the board is doing. The time still counts against the
      // limit: with a cap of 60 and 45 seconds gone, the next action has 15 left to find the board
      // ready.
      rt.RunFor(a.seconds);
      continue;
    }
    if (!rt.RunUntil(ready, cap - rt.Now())) {
      stuck("waiting for the board to take input");
      break;
    }
    // The wait above also succeeds when the level is over. The remaining actions are then dropped
    // without an error.
    if (LevelEnded(*board, opened) && !board->AcceptsInput()) break;
    Node* n = board->GetNode(a.i, a.j);
    if (!n) {
      result = {2, "action on a cell outside the board: [" + std::to_string(a.i) + ", " + std::to_string(a.j) + "]"};
      break;
    }
    // Node positions are relative to the board object, so its own position is added to get the
    // point to press.
    const engine::Vec3 from = board->NodeLocalPosition(a.i, a.j) + board->Object().Position();
    rt.PointerDownAt(from);
    // Press, move and release are each followed by a frame, so the game handles them one at a
    // time.
    rt.Frame();
    if (a.kind == ScenarioAction::Kind::Swap) {
      // The drag covers one cell, with y growing upwards: TOP adds a node size and the default
      // case, BOTTOM, subtracts it.
      engine::Vec3 step;
      switch (a.direction) {
        case SWAP_DIRECTION::LEFT: step = {-Board::kNodeSize, 0, 0}; break;
        case SWAP_DIRECTION::RIGHT: step = {Board::kNodeSize, 0, 0}; break;
        case SWAP_DIRECTION::TOP: step = {0, Board::kNodeSize, 0}; break;
        default: step = {0, -Board::kNodeSize, 0}; break;
      }
      rt.PointerMoveTo(from + step);
      rt.Frame();
      rt.PointerUpAt(from + step);
      // Counts the swap gestures sent, without asking whether the board made a match of them.
      ++result.swapsApplied;
    } else {
      rt.PointerUpAt(from);
    }
    rt.Frame();
  }
  // Skipped after a failure, so the first error is the one reported.
  if (result.exitStatus == 0) {
    // Let the last move finish: a swap animates for a while before the board locks.
    rt.RunFor(0.1);
    if (!rt.RunUntil(ready, cap - rt.Now())) stuck("the last move did not come to rest");
  }

  // Written after a stuck run or a bad cell too, so the trace shows the board as it stood when the
  // run stopped. The ordered type keeps the keys in the order they are added.
  nlohmann::ordered_json fin = trace.Event("final");
  fin["grid"] = Grid(*board, [](const Node& n) { return n.GetItem() ? static_cast<int>(n.GetItem()->type) : 0; });
  fin["waffle"] = Grid(*board, [](const Node& n) { return n.GetWaffle() ? static_cast<int>(n.GetWaffle()->type) : 0; });
  fin["cage"] = Grid(*board, [](const Node& n) { return n.GetCage() ? static_cast<int>(n.GetCage()->type) : 0; });
  fin["score"] = board->score;
  fin["moveLeft"] = board->moveLeft;
  fin["targetLeft"] = {board->target1Left, board->target2Left, board->target3Left, board->target4Left};
  fin["state"] = std::string(GameStateName(board->state));
  trace.Write(std::move(fin));

  result.gameSeconds = rt.Now();
  result.frames = rt.Frames();
  result.score = board->score;
  result.moveLeft = board->moveLeft;
  result.finalState = std::string(GameStateName(board->state));
  return result;
}
