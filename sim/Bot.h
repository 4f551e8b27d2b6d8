#pragma once
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Screen.h"

// Plays a level many times through the real game code, the way a player would, and sums up how
// it went: how often it is won, with how many moves to spare, what score and stars. Used to
// balance the levels.
struct BotOptions {
  std::filesystem::path levelFile;  // empty: the resource "Levels/<number>"
  int number = 1;
  int runs = 10;
  uint64_t seed = 1;
  enum class Policy { Random, Greedy } policy = Policy::Greedy;
  double maxGameSeconds = 1800;  // one game still going after this much game time is stuck
  bool untilWin = false;         // stop at the first game won (a check that a level can be won)
  bool perGame = false;          // the summary lists every game too
  engine::ScreenSize screen{720, 1280};
  engine::SafeAreaInsets safeArea;
};

struct BotRun {
  uint64_t seed = 0;
  bool won = false;
  bool stuck = false;
  int movesLeft = 0;
  int score = 0;
  int stars = 0;
  double gameSeconds = 0;
  uint64_t frames = 0;
};

struct BotSummary {
  std::vector<BotRun> runs;
  std::string error;  // set when the level cannot be played at all
  nlohmann::ordered_json ToJson(const BotOptions& options) const;
};

BotSummary RunBot(const BotOptions& options);

class Board;
struct ScenarioAction;
// The swap the bot's policy makes among `swaps` (not empty): the best rated, a random one of the
// best on a tie, or any at random.
ScenarioAction ChooseSwap(const Board& board, const std::vector<ScenarioAction>& swaps,
                          BotOptions::Policy policy);
