#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "board/level/BoardTypes.h"
#include "engine/core/Screen.h"
#include "sim/BoardActions.h"

// The actions file as a JSON array, or nullopt with `error` set (not JSON, or not an array).
std::optional<nlohmann::json> ReadActionArray(const std::string& text, std::string& error);
// One board action of an actions file into `action`; false with `error` (prefixed with `at`) when
// it is not one.
bool ParseScenarioAction(const nlohmann::json& a, const std::string& at, ScenarioAction& action,
                         std::string& error);

// Parses the actions file: a JSON array of {"swap": [i, j, "LEFT"|"RIGHT"|"TOP"|"BOTTOM"]},
// {"tap": [i, j]}, {"wait": seconds}, {"booster": "SINGLE_BREAKER"} (or COLUMN_BREAKER, ROW_BREAKER,
// RAINBOW_BREAKER, OVEN_BREAKER: press that button), {"hint": true} and {"skip": true} (the
// tap-to-skip area of the pre-win play). On failure returns nullopt and sets `error`.
std::optional<std::vector<ScenarioAction>> ParseScenarioActions(const std::string& text, std::string& error);

struct ScenarioOptions {
  std::filesystem::path level;
  uint64_t seed = 1;
  std::vector<ScenarioAction> actions;
  std::string configJson;        // overrides of configuration values, a JSON object (may be empty)
  int number = -1;               // level number the file is played as; -1: from the file name, else 1
  double maxGameSeconds = 3600;  // a run still going after this much game time is stuck
  bool trace = true;             // write the JSON Lines trace
  bool boardOnly = false;        // the board without its interface (same rules, leaner frames)
  // Make the effects that only show what happened (bursts, stripes, rings). A run nobody watches
  // skips them; its trace is the same either way.
  bool effects = false;
  engine::ScreenSize screen{720, 1280};  // the device's screen in pixels
  engine::SafeAreaInsets safeArea;       // and what of it notches and bars cover
};

struct ScenarioResult {
  int exitStatus = 0;  // 0 done, 1 stuck (time cap), 2 bad input
  std::string error;   // one line, for standard error
  double gameSeconds = 0;
  uint64_t frames = 0;
  int swapsApplied = 0;
  int score = 0;
  int moveLeft = 0;
  std::string finalState;
};

class Board;
class TraceWriter;
namespace engine {
class HeadlessRuntime;
}

// The play scene running headless on one level, driven through the real pointer input.
class PlaySession {
 public:
  PlaySession();
  ~PlaySession();
  // Sets the scene up; false with `error` set on bad input. Trace lines go to `out` when given.
  bool Start(const ScenarioOptions& options, std::ostream* out, std::string& error);
  // The next game of a session already started, on the same world: its start-up services, the
  // player's profile as the last game left it and the level data stay; the clock and the random
  // state start afresh, and the play scene opens again. Plays exactly as Start on a new session
  // would after that game, for options without configuration values; when the world cannot be
  // reused (something still runs on its clock) it starts a new session instead.
  bool Restart(const ScenarioOptions& options, std::string& error);
  Board& GetBoard() { return *board_; }
  engine::HeadlessRuntime& Runtime() { return *runtime_; }
  // True once the board takes a swap, or the level has ended.
  bool Ready();
  bool LevelEnded() const;
  // The board takes this action now (a skip waits for the pre-win play, the rest for input).
  bool ReadyFor(const ScenarioAction& action);
  // Runs until Ready(); false when `seconds` of game time pass first.
  bool WaitReady(double seconds);
  // Applies one action as a player would; false when the cell is outside the board.
  bool Apply(const ScenarioAction& action);
  void WriteFinal();

 private:
  std::unique_ptr<engine::HeadlessRuntime> runtime_;
  std::unique_ptr<TraceWriter> trace_;
  Board* board_ = nullptr;
  bool opened_ = false;
};

// Plays the play scene headless on a level file: applies each action as soon as the board takes
// input, then runs until the board is idle again or the level has ended; writes the event trace
// (one JSON object per line) and a last `final` line to `out`.
ScenarioResult RunScenario(const ScenarioOptions& options, std::ostream& out);
