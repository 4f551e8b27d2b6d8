/*
 * Turns the command line, settings file and environment into one ServerSettings. The kOptions
 * table pairs option names with struct members, and ParseSettings registers each entry with the
 * parser, adds one option per remote configuration key, parses, and then fills in the defaults
 * that depend on other values. ExpectedKeycode and SqlitePath derive their results from the
 * finished settings on each call.
 */
#include "server/ServerSettings.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <type_traits>
#include <variant>

#include "server/platform/RemoteConfigValues.h"
#include "server/util/Crypto.h"

namespace server {

std::map<std::string, std::string> DefaultRemoteConfig() {
  std::map<std::string, std::string> values;
  for (const auto& [key, value] : kRemoteConfigDefaults) values[key] = value;
  return values;
}

std::string ServerSettings::ExpectedKeycode() const {
  // Base64 pads with up to two '=' signs, which the loop below strips: "YQ==" becomes "YQ".
  std::string code = Base64Encode(gamePackage + keycodeText);
  while (!code.empty() && code.back() == '=') code.pop_back();
  return code;
}

std::string ServerSettings::SqlitePath() const {
  // The 7 is the length of "sqlite:", so "sqlite:scores.db" gives "scores.db". Any other value, a
  // PostgreSQL one included, yields the file in dataDir, so the caller must have chosen SQLite
  // already.
  if (database.rfind("sqlite:", 0) == 0) return database.substr(7);
  return (std::filesystem::path(dataDir) / "tellimoor.sqlite").string();
}

namespace {

std::string DefaultDataDir() {
  // A variable that is set but empty counts as unset. With neither variable usable, the folder is
  // relative to the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/tellimoor-server";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/tellimoor-server";
  return "tellimoor-server-data";
}

// "data-dir" becomes TELLIMOOR_SERVER_DATA_DIR. The cast to unsigned char is needed because
// toupper is undefined for negative values.
std::string EnvName(const std::string& option) {
  std::string name = "TELLIMOOR_SERVER_";
  for (char c : option)
    name += c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// Every option but the remote configuration values, in the order --help lists them.
using Field = std::variant<std::string ServerSettings::*, int ServerSettings::*, double ServerSettings::*,
                           std::size_t ServerSettings::*, std::chrono::seconds ServerSettings::*>;
// One row of the option table. The member pointer lets the table exist without a settings object;
// a setting of a new type needs that type added to Field as well.
struct Option {
  const char* name;
  Field field;
  const char* help;
};
const Option kOptions[] = {
    {"listen", &ServerSettings::listen, "address and port to serve on, ADDR:PORT or [V6ADDR]:PORT"},
    {"data-dir", &ServerSettings::dataDir,
     "folder of the SQLite database (default $XDG_DATA_HOME/tellimoor-server)"},
    {"database", &ServerSettings::database,
     "postgresql://... for PostgreSQL, sqlite:PATH for another SQLite file"},
    {"public-url", &ServerSettings::publicUrl, "base address placed in the links the server hands out"},
    {"request-log", &ServerSettings::requestLog,
     "where the JSON request log goes: - (standard output), off, or a file"},
    {"threads", &ServerSettings::threads, "worker threads (0: one per core)"},
    {"db-connections", &ServerSettings::dbConnections, "database connections (0: one per thread)"},
    {"sqlite-synchronous", &ServerSettings::sqliteSynchronous, "SQLite synchronous mode: NORMAL or FULL"},
    {"sqlite-wal-pages", &ServerSettings::sqliteWalPages,
     "SQLite WAL pages past which the WAL starts afresh; at twice this the writer waits for it"},
    {"max-body", &ServerSettings::maxBodyBytes, "largest request body in bytes"},
    {"rate-limit", &ServerSettings::rateLimit,
     "requests per second allowed per client address (0: no limit)"},
    {"rate-burst", &ServerSettings::rateBurst, "requests a client address may send at once above the rate"},
    {"shutdown-grace", &ServerSettings::shutdownGrace,
     "seconds in-flight requests get to finish after SIGTERM"},
    {"game-directory", &ServerSettings::gameDirectory, "path segment before the game-server endpoints"},
    {"game-package", &ServerSettings::gamePackage, "the game's package identifier, part of its key code"},
    {"keycode-text", &ServerSettings::keycodeText, "the fixed text of the game's key code"},
    {"score-secret", &ServerSettings::scoreSecret,
     "secret shared with the game for score hashes (never logged)"},
    {"new-player-coins", &ServerSettings::newPlayerCoins, "coins of a player created from a device id alone"},
    {"avatar-count", &ServerSettings::avatarCount, "number of avatar pictures offered"},
    {"app-list-version", &ServerSettings::appListVersion, "version number of the app list"},
    {"apps-file", &ServerSettings::appsFile, "JSON file with the app list (an object with a \"data\" array)"},
};

}  // namespace

SettingsOutcome ParseSettings(int argc, const char* const* argv) {
  SettingsOutcome out;
  ServerSettings& s = out.settings;
  CLI::App app{"tellimoor-server: the game server, score server and platform services of TELLIMOOR"};
  app.set_config("--settings", "", "settings file (TOML or INI; keys are the long option names)");
  // The parser keeps a reference to the field and writes to it during parse, so the field must
  // stay in place until then. The default shown in the help is the value held at registration.
  auto add = [&](const std::string& name, auto& field, const std::string& help) {
    return app.add_option("--" + name, field, help)->envname(EnvName(name))->capture_default_str();
  };
  for (const auto& option : kOptions) {
    std::visit(
        [&](auto member) {
          auto& field = s.*member;
          // Durations go through a callback that takes a whole number, so --shutdown-grace 30
          // stores 30 seconds. The default text is set by hand because no field is bound to the
          // option.
          if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::chrono::seconds>) {
            // Given as a count of seconds.
            app.add_option_function<int>(
                   std::string("--") + option.name,
                   [&field](const int& n) { field = std::chrono::seconds(n); }, option.help)
                ->envname(EnvName(option.name))
                ->default_str(std::to_string(field.count()));
          } else {
            add(option.name, field, option.help);
          }
        },
        option.field);
  }
  // This has to follow the loop, since get_option throws for a name not yet registered.
  app.get_option("--sqlite-synchronous")->check(CLI::IsMember({"NORMAL", "FULL"}));
  for (const auto& [key, value] : kRemoteConfigDefaults) {
    // Indexing the map creates a missing key, and later insertions leave references to std::map
    // elements valid, so each bound field stays good.
    add("remote-" + key, s.remoteConfig[key], "remote configuration value " + key);
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A request for help also arrives as a ParseError, with exit code 0. Callers must therefore
    // test whether exitCode is set, not whether it is nonzero.
    out.exitCode = app.exit(e);
    return out;
  }
  // These defaults wait until after parsing, so that an empty value from any source is filled too
  // and the public address follows the final listen value. Trailing slashes are then removed, so a
  // path can be appended with its own.
  if (s.dataDir.empty()) s.dataDir = DefaultDataDir();
  if (s.publicUrl.empty()) s.publicUrl = "http://" + s.listen;
  while (!s.publicUrl.empty() && s.publicUrl.back() == '/') s.publicUrl.pop_back();
  return out;
}

}  // namespace server
