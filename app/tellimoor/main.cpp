#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "board/scenario/ScenarioRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

// The game. Until the window backend lands, it plays the chosen level headless and prints what
// happens on the board, one event per line.
int main(int argc, char** argv) {
  CLI::App app{"TELLIMOOR"};
  int level = 1;
  uint64_t seed = 1;
  std::string resources, dataDir;
  bool offline = false;
  app.add_option("--level", level, "level number to play")->check(CLI::Range(0, 3000));
  app.add_option("--seed", seed, "random seed");
  app.add_option("--resources", resources, "resource folder");
  app.add_option("--data-dir", dataDir, "folder of the player's files (default: XDG data directory)");
  app.add_flag("--offline", offline, "play without network");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "tellimoor: %s\n", e.what());
    return 2;
  }
  if (!resources.empty()) engine::Resources::SetRoot(resources);
  auto file = engine::Resources::Locate("Levels/" + std::to_string(level), {".json", ".txt"});
  if (!file) {
    std::fprintf(stderr, "tellimoor: no level %d in %s\n", level, engine::Resources::Root().c_str());
    return 2;
  }
  engine::Log::SetEcho(false);
  ScenarioOptions options;
  options.level = *file;
  options.seed = seed;
  options.number = level;
  options.maxGameSeconds = 60;
  std::cout << "TELLIMOOR: level " << level << " (headless)\n";
  ScenarioResult r = RunScenario(options, std::cout);
  if (r.exitStatus != 0) {
    std::fprintf(stderr, "tellimoor: %s\n", r.error.c_str());
    return r.exitStatus;
  }
  std::cout << "ready for the first swap after " << r.gameSeconds << " s of game time (" << r.frames
            << " frames); moves left " << r.moveLeft << "\n";
  return 0;
}
