#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/DataDirectory.h"
#include "sim/Bot.h"
#include "sim/ScenarioRunner.h"

namespace {
int Fail(const std::string& line) {
  std::fprintf(stderr, "tellimoor-sim: %s\n", line.c_str());
  return 2;
}

// The player files of one run: the folder given, else a fresh temporary folder removed when the
// run ends. Every subcommand plays through the real profile code, and none may ever reach a
// player's own progress.
class RunDataDirectory {
 public:
  RunDataDirectory() = default;
  RunDataDirectory(const RunDataDirectory&) = delete;
  RunDataDirectory& operator=(const RunDataDirectory&) = delete;
  ~RunDataDirectory() {
    std::error_code ec;
    if (!temporary_.empty()) std::filesystem::remove_all(temporary_, ec);
  }

  bool Use(const std::string& given, std::string& error) {
    if (!given.empty()) {
      engine::DataDirectory::SetOverride(given);
      return true;
    }
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "tellimoor-sim-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) {
      error = "cannot make a temporary data directory (give one with --data-dir)";
      return false;
    }
    temporary_ = pattern;
    engine::DataDirectory::SetOverride(temporary_);
    return true;
  }

 private:
  std::filesystem::path temporary_;
};
}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"TELLIMOOR headless simulator"};
  app.require_subcommand(1);
  std::string resources, logFile;
  app.add_option("--resources", resources, "resource folder (default: the game's own)");

  auto* play = app.add_subcommand("play", "play a level file headless and print its event trace");
  std::string level, actions, config;
  uint64_t seed = 1;
  int number = -1;
  double maxSeconds = 3600;
  play->add_option("--level", level, "level file")->required();
  play->add_option("--seed", seed, "random seed");
  play->add_option("--actions", actions, "JSON array of actions");
  play->add_option("--config", config, "JSON object of configuration values");
  play->add_option("--number", number, "level number the file is played as (0: its result is kept nowhere)")
      ->check(CLI::Range(0, 3000));
  play->add_option("--max-seconds", maxSeconds, "game time after which a run counts as stuck");
  play->add_option("--log", logFile, "write the developer log to this file");
  std::string dataDir;
  const char* dataDirHelp = "player files of the run (default: a temporary folder, removed at the end)";
  play->add_option("--data-dir", dataDir, dataDirHelp);

  auto* bot = app.add_subcommand("bot", "play a level many times and print a JSON summary");
  int botLevel = 1, runs = 10;
  uint64_t botSeed = 1;
  std::string policy = "greedy", botLevelFile;
  bot->add_option("--level", botLevel, "level number (0: the level without a stored result)")
      ->required()
      ->check(CLI::Range(0, 3000));
  bot->add_option("--runs", runs, "games to play")->check(CLI::Range(1, 100000));
  bot->add_option("--seed", botSeed, "seed of the first game (the others follow)");
  bot->add_option("--policy", policy, "random or greedy")->check(CLI::IsMember({"random", "greedy"}));
  bot->add_option("--level-file", botLevelFile, "play this file as the level instead of the shipped one");
  bot->add_option("--data-dir", dataDir, dataDirHelp);
  bool perGame = false, untilWin = false;
  bot->add_flag("--games", perGame, "list every game in the summary (seed, won, moves left, score, stars)");
  bot->add_flag("--until-win", untilWin, "stop at the first game won");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return Fail(e.what());
  }
  if (!resources.empty()) engine::Resources::SetRoot(resources);
  RunDataDirectory data;
  if (std::string error; !data.Use(dataDir, error)) return Fail(error);

  std::FILE* log = nullptr;
  if (!logFile.empty()) {
    log = std::fopen(logFile.c_str(), "w");
    if (!log) return Fail("cannot write the log file " + logFile);
    engine::Log::SetSink([log](engine::Log::Level, std::string_view line) {
      std::fprintf(log, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
  }

  if (*bot) {
    BotOptions b;
    b.number = botLevel;
    b.runs = runs;
    b.seed = botSeed;
    b.levelFile = botLevelFile;
    b.policy = policy == "random" ? BotOptions::Policy::Random : BotOptions::Policy::Greedy;
    b.perGame = perGame;
    b.untilWin = untilWin;
    BotSummary summary = RunBot(b);
    if (!summary.error.empty()) return Fail(summary.error);
    std::cout << summary.ToJson(b).dump() << "\n";
    return 0;
  }

  ScenarioOptions options;
  options.level = level;
  options.seed = seed;
  options.number = number;
  options.maxGameSeconds = maxSeconds;
  if (!actions.empty()) {
    auto text = engine::ReadFile(actions);
    if (!text) return Fail("cannot read the actions file " + actions);
    std::string error;
    auto parsed = ParseScenarioActions(*text, error);
    if (!parsed) return Fail(actions + ": " + error);
    options.actions = std::move(*parsed);
  }
  if (!config.empty()) {
    auto text = engine::ReadFile(config);
    if (!text) return Fail("cannot read the config file " + config);
    options.configJson = *text;
  }
  std::ios::sync_with_stdio(false);
  ScenarioResult r = RunScenario(options, std::cout);
  std::cout.flush();
  if (log) std::fclose(log);
  if (r.exitStatus == 2) return Fail(r.error);
  if (r.exitStatus != 0) {
    std::fprintf(stderr, "tellimoor-sim: %s\n", r.error.c_str());
    return r.exitStatus;
  }
  return 0;
}
