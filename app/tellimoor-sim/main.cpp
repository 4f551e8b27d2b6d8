/*
 * Runs the game without a window from a command line, as one of three subcommands: play runs one
 * level file, bot plays a level many times and prints a JSON summary, run drives the whole game by
 * a script. main hands over to Run, which parses the options, checks the input files, points the
 * player files at a folder, opens the log and then branches. Traces and summaries go to standard
 * output, and error lines go to standard error. The player folder must be set before a game
 * starts, and the log is closed before the result of a play or run is judged.
 */
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceInfo.h"
#include "setup/GameSetup.h"
#include "setup/PlaySetup.h"
#include "sim/Bot.h"
#include "sim/GameRunner.h"
#include "sim/ScenarioRunner.h"

namespace {
// Prints the one error line and yields 2, so a caller can write return Fail(...) as its exit
// status.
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
  // A copy would own the same temporary folder, and the first of the two to go would delete it
  // under the other.
  RunDataDirectory(const RunDataDirectory&) = delete;
  RunDataDirectory& operator=(const RunDataDirectory&) = delete;
  ~RunDataDirectory() {
    std::error_code ec;
    // Only a folder made by Use is named here, so one given by the user stays on disk. The
    // error_code overload keeps a failed removal from throwing out of the destructor.
    if (!temporary_.empty()) std::filesystem::remove_all(temporary_, ec);
  }

  // Points the engine's data directory at the chosen folder and returns true, or sets error and
  // returns false. It has to succeed before any game code touches the player files.
  bool Use(const std::string& given, std::string& error) {
    if (!given.empty()) {
      if (!Usable(given, error)) return false;
      engine::DataDirectory::SetOverride(given);
      return true;
    }
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "tellimoor-sim-XXXXXX").string();
    // ec is tested first, since the folder name means nothing when the temporary directory could
    // not be found. mkdtemp then creates the folder and writes its real name over the X characters
    // in pattern, which is why pattern is stored below.
    if (ec || !::mkdtemp(pattern.data())) {
      error = "cannot make a temporary data directory (give one with --data-dir)";
      return false;
    }
    temporary_ = pattern;
    engine::DataDirectory::SetOverride(temporary_);
    return true;
  }

 private:
  // A run whose results could not be saved must say so before it plays, not end with nothing kept.
  static bool Usable(const std::string& given, std::string& error) {
    std::error_code ec;
    // The result is left unread because is_directory decides on the next line: a folder that
    // already existed and one just made both pass, while a plain file of that name is refused.
    std::filesystem::create_directories(given, ec);
    if (!std::filesystem::is_directory(given, ec)) {
      error = "the data directory " + given + " is not a folder and cannot be made one";
      return false;
    }
    std::string probe = (std::filesystem::path(given) / ".tellimoor-sim-probe-XXXXXX").string();
    // Creating a real file tests what permission bits alone cannot tell, such as a read-only file
    // system. mkstemp picks an unused name, so no file already in the folder is overwritten.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
      error = "the data directory " + given + " cannot be written to";
      return false;
    }
    ::close(fd);
    std::filesystem::remove(probe, ec);
    return true;
  }

  std::filesystem::path temporary_;
};
// Level, action and configuration files are a few kilobytes; anything this large is not one.
constexpr std::uintmax_t kMaxInputBytes = 64u << 20;

// A failed write to the log (a full disk, /dev/full) shows only when the buffer is flushed.
bool CloseLog(std::FILE* log) {
  // No --log was given, which counts as success.
  if (!log) return true;
  engine::Log::SetSink({});  // nothing may write to the file once it is closed
  // fflush reports what was still in the buffer; ferror also catches a write that failed earlier
  // in the run, when the buffer filled up and was emptied on the way.
  const bool written = std::fflush(log) == 0 && !std::ferror(log);
  // fclose stands on the left so that it runs even when written is false; the other way round, the
  // short circuit would leave the file open.
  return std::fclose(log) == 0 && written;
}

// The device's screen a subcommand plays on: --window WxH and --safe-area top,bottom,left,right,
// the same options and checks as the window program's.
struct ScreenChoice {
  engine::ScreenSize size{720, 1280};
  engine::SafeAreaInsets safeArea;
};

// An option whose text `parse` turns into `target`; text it refuses is the option's error line.
template <class T>
void AddParsedOption(CLI::App* sub, const char* name,
                     std::optional<T> (*parse)(std::string_view, std::string&), T& target, const char* help) {
  // target is held by reference and filled during app.parse, so it must outlive the parse. When
  // the option is absent it keeps its default.
  sub->add_option_function<std::string>(
         name,
         [parse, &target](const std::string& text) {
           std::string error;
           // The check below runs before this callback, so refused text does not get this far; the
           // test only guards the dereference.
           if (auto value = parse(text, error)) target = *value;
         },
         help)
      ->check([parse](const std::string& text) {
        // For CLI11 an empty string means the text is accepted, and anything else becomes the
        // message of the parse error.
        std::string error;
        return parse(text, error) ? std::string() : error;
      });
}

void AddScreenOptions(CLI::App* sub, ScreenChoice& choice) {
  AddParsedOption(sub, "--window", &engine::ParseScreenSize, choice.size,
                  "screen size in pixels, WIDTHxHEIGHT (default 720x1280)");
  AddParsedOption(sub, "--safe-area", &engine::ParseSafeArea, choice.safeArea,
                  "insets of the screen's covered edges in pixels, TOP,BOTTOM,LEFT,RIGHT (default none)");
}

// Declared ahead so that main can stand before the long body, which follows in a second block of
// the same unnamed namespace.
int Run(int argc, char** argv);

// The text of an input file named on the command line, or nullopt with `error` set.
std::optional<std::string> ReadNamedFile(const std::string& file, const char* what, std::string& error) {
  // The limit is 64 << 20, or 67,108,864 bytes. On failure the reader's own reason is kept and put
  // behind the kind of file it concerns.
  auto text = engine::ReadInputFile(file, kMaxInputBytes, error);
  if (!text) error = std::string("cannot read the ") + what + " file: " + error;
  return text;
}

// Gathers the options of the run subcommand and plays the game. Unusable input returns 2 before
// RunGame starts, and so does a log that could not be written after it; otherwise the status is
// the game's own.
int RunWholeGame(uint64_t seed, const std::string& actions, const std::string& config, bool offline,
                 const std::string& server, double maxSeconds, const ScreenChoice& screen, std::FILE* log,
                 const std::string& logFile) {
  GameRunOptions options;
  if (!server.empty()) {
    std::string error;
    // The address is not checked while the options are parsed, so a malformed one is reported
    // here.
    auto url = ParseServerUrl(server, error);
    if (!url) return Fail(error);
    options.serverUrl = *url;
    // A server named on the command line is one to talk to, whatever the interfaces say.
    engine::DeviceInfo::SetNetworkAssumed(true);
  }
  options.screen = screen.size;
  options.safeArea = screen.safeArea;
  options.seed = seed;
  options.maxGameSeconds = maxSeconds;
  std::string error;
  if (!actions.empty()) {
    auto text = ReadNamedFile(actions, "actions", error);
    if (!text) return Fail(error);
    auto parsed = ParseGameActions(*text, error);
    if (!parsed) return Fail(actions + ": " + error);
    options.actions = std::move(*parsed);
  }
  if (!config.empty()) {
    auto text = ReadNamedFile(config, "config", error);
    if (!text) return Fail(error);
    // Text of nothing but spaces, tabs and line ends, such as a lone newline, has no first other
    // character and counts as empty.
    if (text->find_first_not_of(" \t\r\n") == std::string::npos)
      return Fail("the config file " + config + " is empty");
    options.configJson = *text;
  }
  if (offline) engine::DeviceInfo::SetOfflineMode(true);
  // Lets std::cout buffer on its own, apart from stdio. It has to come before the first output, as
  // the effect of a later call is up to the implementation.
  std::ios::sync_with_stdio(false);
  GameRunResult r = RunGame(options, std::cout);
  // Flushed first, so the whole trace is out before an error line reaches standard error.
  std::cout.flush();
  // Comes before the exit status is looked at: a log that could not be saved fails even a run that
  // went well.
  if (!CloseLog(log)) return Fail("cannot write the log file " + logFile);
  if (r.exitStatus == 2) return Fail(r.error);
  if (r.exitStatus != 0) {
    std::fprintf(stderr, "tellimoor-sim: %s\n", r.error.c_str());
    return r.exitStatus;
  }
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  // Whatever a reader throws ends in the one error line, never in an abort.
  try {
    // Because the exception is caught here, the stack unwinds first and Run's temporary data
    // folder is removed on this path too.
    return Run(argc, argv);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}

namespace {
int Run(int argc, char** argv) {
  CLI::App app{"TELLIMOOR headless simulator"};
  // Exactly one subcommand is taken, so those that share dataDir, logFile and screen cannot
  // overwrite each other's values.
  app.require_subcommand(1);
  std::string resources, logFile;
  app.add_option("--resources", resources, "resource folder (default: the game's own)");

  auto* play = app.add_subcommand("play", "play a level file headless and print its event trace");
  std::string level, actions, config;
  uint64_t seed = 1;
  // Lies outside the accepted 0 to 3000, so RunScenario can tell a missing --number from a given
  // 0.
  int number = -1;
  double maxSeconds = 3600;
  play->add_option("--level", level, "level file")->required();
  play->add_option("--seed", seed, "random seed");
  play->add_option("--actions", actions, "JSON array of actions");
  play->add_option("--config", config, "JSON object of configuration values");
  play->add_option("--number", number, "level number the file is played as (0: its result is kept nowhere)")
      ->check(CLI::Range(0, 3000));
  play->add_option("--max-seconds", maxSeconds, "game time after which a run counts as stuck")
      ->check(CLI::Range(0.0, 1e6));
  play->add_option("--log", logFile, "write the developer log to this file");
  ScreenChoice screen;
  AddScreenOptions(play, screen);
  std::string dataDir;
  const char* dataDirHelp = "player files of the run (default: a temporary folder, removed at the end)";
  play->add_option("--data-dir", dataDir, dataDirHelp);

  auto* bot = app.add_subcommand("bot", "play a level many times and print a JSON summary");
  int botLevel = 1, runs = 10;
  uint64_t botSeed = 1;
  std::string policy = "greedy", botLevelFile;
  auto* botLevelOption =
      bot->add_option("--level", botLevel,
                      "level number (0: the level without a stored result; with --level-file, "
                      "default the number its name carries, else 1)")
          ->check(CLI::Range(0, 3000));
  bot->add_option("--runs", runs, "games to play")->check(CLI::Range(1, 100000));
  bot->add_option("--seed", botSeed, "seed of the first game (the others follow)");
  bot->add_option("--policy", policy, "random or greedy")->check(CLI::IsMember({"random", "greedy"}));
  bot->add_option("--level-file", botLevelFile, "play this file as the level instead of the shipped one");
  bot->add_option("--data-dir", dataDir, dataDirHelp);
  bool perGame = false, untilWin = false;
  bot->add_flag("--games", perGame, "list every game in the summary (seed, won, moves left, score, stars)");
  bot->add_flag("--until-win", untilWin, "stop at the first game won");
  AddScreenOptions(bot, screen);

  auto* run =
      app.add_subcommand("run", "play the whole game headless from its first scene, driven by a script");
  uint64_t runSeed = 1;
  std::string runActions, runConfig;
  bool offline = false;
  double runMaxSeconds = 3600;
  run->add_option("--data-dir", dataDir, dataDirHelp);
  run->add_option("--seed", runSeed, "random seed");
  run->add_option("--actions", runActions, "JSON array of actions (buttons, levels, waits, board actions)");
  run->add_option("--config", runConfig, "JSON object of configuration values and start options");
  run->add_flag("--offline", offline, "a device without network");
  std::string server;
  run->add_option("--server", server,
                  "base address of the game, score and account servers (default: the settings')");
  run->add_option("--log", logFile, "write the developer log to this file");
  run->add_option("--max-seconds", runMaxSeconds, "game time after which a run counts as stuck")
      ->check(CLI::Range(0.0, 1e6));
  AddScreenOptions(run, screen);

  try {
    // CallForHelp derives from ParseError and must be caught first, or --help would end as an
    // error line.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return Fail(e.what());
  }
  // Waits until parsing is done, since it needs both values and the two options may come in either
  // order.
  if (std::string error; !engine::SafeAreaFits(screen.safeArea, screen.size, error)) return Fail(error);
  if (!resources.empty()) engine::Resources::SetRoot(resources);
  // Input files are looked at before anything runs: a folder, a device or a FIFO is refused.
  for (const std::string* file : {&level, &botLevelFile})
    if (std::string error; !file->empty() && !engine::ReadInputFile(*file, kMaxInputBytes, error))
      return Fail("cannot read the level file: " + error);
  // Lives until Run returns, so the folder outlasts the game on every path below.
  RunDataDirectory data;
  if (std::string error; !data.Use(dataDir, error)) return Fail(error);

  std::FILE* log = nullptr;
  if (!logFile.empty()) {
    log = std::fopen(logFile.c_str(), "w");
    if (!log) return Fail("cannot write the log file " + logFile);
    // A string_view need not end in a zero byte, so its length goes along as the precision.
    engine::Log::SetSink([log](engine::Log::Level, std::string_view line) {
      std::fprintf(log, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
  }

  // Branches off before offline mode is forced below, because a whole game may use the network
  // unless --offline is given.
  if (*run)
    return RunWholeGame(runSeed, runActions, runConfig, offline, server, runMaxSeconds, screen, log, logFile);
  // A level played or balanced on its own is a tool's run: it creates no player on any server.
  engine::DeviceInfo::SetOfflineMode(true);

  if (*bot) {
    if (botLevelFile.empty() && botLevelOption->count() == 0)
      return Fail("bot: --level or --level-file is required");
    BotOptions b;
    // A level file is played as the level its name carries ("12.json"), as `play` plays it.
    b.number = botLevelOption->count() > 0 ? botLevel : LevelNumberFromFileName(botLevelFile);
    b.runs = runs;
    b.seed = botSeed;
    b.levelFile = botLevelFile;
    // The option's check lets only random and greedy through, so anything else here is greedy.
    b.policy = policy == "random" ? BotOptions::Policy::Random : BotOptions::Policy::Greedy;
    b.perGame = perGame;
    b.untilWin = untilWin;
    b.screen = screen.size;
    b.safeArea = screen.safeArea;
    BotSummary summary = RunBot(b);
    if (!summary.error.empty()) return Fail(summary.error);
    std::cout << summary.ToJson(b).dump() << "\n";
    return 0;
  }

  // With run and bot handled above, the subcommand left is play.
  ScenarioOptions options;
  options.level = level;
  options.seed = seed;
  options.number = number;
  options.maxGameSeconds = maxSeconds;
  options.screen = screen.size;
  options.safeArea = screen.safeArea;
  if (!actions.empty()) {
    std::string error;
    auto text = engine::ReadInputFile(actions, kMaxInputBytes, error);
    if (!text) return Fail("cannot read the actions file: " + error);
    auto parsed = ParseScenarioActions(*text, error);
    if (!parsed) return Fail(actions + ": " + error);
    options.actions = std::move(*parsed);
  }
  if (!config.empty()) {
    std::string error;
    auto text = engine::ReadInputFile(config, kMaxInputBytes, error);
    if (!text) return Fail("cannot read the config file: " + error);
    if (text->find_first_not_of(" \t\r\n") == std::string::npos)
      return Fail("the config file " + config + " is empty");
    options.configJson = *text;
  }
  std::ios::sync_with_stdio(false);
  ScenarioResult r = RunScenario(options, std::cout);
  std::cout.flush();
  if (!CloseLog(log)) return Fail("cannot write the log file " + logFile);
  if (r.exitStatus == 2) return Fail(r.error);
  if (r.exitStatus != 0) {
    std::fprintf(stderr, "tellimoor-sim: %s\n", r.error.c_str());
    return r.exitStatus;
  }
  return 0;
}
}  // namespace
