#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "board/scenario/ScenarioRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {
int Fail(const std::string& line) {
  std::fprintf(stderr, "tellimoor-sim: %s\n", line.c_str());
  return 2;
}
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
  play->add_option("--number", number, "level number the file is played as");
  play->add_option("--max-seconds", maxSeconds, "game time after which a run counts as stuck");
  play->add_option("--log", logFile, "write the developer log to this file");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return Fail(e.what());
  }
  if (!resources.empty()) engine::Resources::SetRoot(resources);

  std::FILE* log = nullptr;
  if (!logFile.empty()) {
    log = std::fopen(logFile.c_str(), "w");
    if (!log) return Fail("cannot write the log file " + logFile);
    engine::Log::SetSink([log](engine::Log::Level, std::string_view line) {
      std::fprintf(log, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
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
