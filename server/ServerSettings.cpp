#include "server/ServerSettings.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "server/platform/RemoteConfigValues.h"
#include "server/util/Crypto.h"

namespace server {

std::map<std::string, std::string> DefaultRemoteConfig() {
  std::map<std::string, std::string> values;
  for (const auto& [key, value] : kRemoteConfigDefaults) values[key] = value;
  return values;
}

std::string ServerSettings::ExpectedKeycode() const {
  std::string code = Base64Encode(gamePackage + keycodeText);
  while (!code.empty() && code.back() == '=') code.pop_back();
  return code;
}

std::string ServerSettings::SqlitePath() const {
  if (database.rfind("sqlite:", 0) == 0) return database.substr(7);
  return (std::filesystem::path(dataDir) / "tellimoor.sqlite").string();
}

namespace {

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/tellimoor-server";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/tellimoor-server";
  return "tellimoor-server-data";
}

std::string EnvName(const std::string& option) {
  std::string name = "TELLIMOOR_SERVER_";
  for (char c : option)
    name += c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

SettingsOutcome ParseSettings(int argc, const char* const* argv) {
  SettingsOutcome out;
  ServerSettings& s = out.settings;
  CLI::App app{"tellimoor-server: the game server, score server and platform services of TELLIMOOR"};
  app.set_config("--settings", "", "settings file (TOML or INI; keys are the long option names)");
  auto add = [&](const std::string& name, auto& field, const std::string& help) {
    return app.add_option("--" + name, field, help)->envname(EnvName(name))->capture_default_str();
  };
  add("listen", s.listen, "address and port to serve on, ADDR:PORT or [V6ADDR]:PORT");
  add("data-dir", s.dataDir, "folder of the SQLite database (default $XDG_DATA_HOME/tellimoor-server)");
  add("database", s.database, "postgresql://... for PostgreSQL, sqlite:PATH for another SQLite file");
  add("public-url", s.publicUrl, "base address placed in the links the server hands out");
  add("request-log", s.requestLog, "where the JSON request log goes: - (standard output), off, or a file");
  add("threads", s.threads, "worker threads (0: one per core)");
  add("db-connections", s.dbConnections, "database connections (0: one per thread)");
  add("sqlite-synchronous", s.sqliteSynchronous, "SQLite synchronous mode: NORMAL or FULL")
      ->check(CLI::IsMember({"NORMAL", "FULL"}));
  add("max-body", s.maxBodyBytes, "largest request body in bytes");
  add("rate-limit", s.rateLimit, "requests per second allowed per client address (0: no limit)");
  add("rate-burst", s.rateBurst, "requests a client address may send at once above the rate");
  int grace = static_cast<int>(s.shutdownGrace.count());
  add("shutdown-grace", grace, "seconds in-flight requests get to finish after SIGTERM");
  add("game-directory", s.gameDirectory, "path segment before the game-server endpoints");
  add("game-package", s.gamePackage, "the game's package identifier, part of its key code");
  add("keycode-text", s.keycodeText, "the fixed text of the game's key code");
  add("score-secret", s.scoreSecret, "secret shared with the game for score hashes (never logged)");
  add("new-player-coins", s.newPlayerCoins, "coins of a player created from a device id alone");
  add("avatar-count", s.avatarCount, "number of avatar pictures offered");
  add("app-list-version", s.appListVersion, "version number of the app list");
  add("apps-file", s.appsFile, "JSON file with the app list (an object with a \"data\" array)");
  for (const auto& [key, value] : kRemoteConfigDefaults) {
    add("remote-" + key, s.remoteConfig[key], "remote configuration value " + key);
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    out.exitCode = app.exit(e);
    return out;
  }
  s.shutdownGrace = std::chrono::seconds(grace);
  if (s.dataDir.empty()) s.dataDir = DefaultDataDir();
  if (s.publicUrl.empty()) s.publicUrl = "http://" + s.listen;
  while (!s.publicUrl.empty() && s.publicUrl.back() == '/') s.publicUrl.pop_back();
  return out;
}

}  // namespace server
