#pragma once
#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace server {

// Everything the server can be told, from the command line, a settings file (TOML or INI, keys named
// as the long options) and the environment (TELLIMOOR_SERVER_ and the option in capitals); the
// command line wins over the file, which wins over the environment (the order the option parser reads
// them in: an option the file sets is not looked up in the environment).
// The remote configuration keys with the values served when no setting changes them.
std::map<std::string, std::string> DefaultRemoteConfig();

struct ServerSettings {
  std::string listen = "127.0.0.1:8080";
  std::string dataDir;           // where the SQLite file and nothing else lives; created when missing
  std::string database;          // empty: SQLite in dataDir; "postgresql://..." or "sqlite:PATH"
  std::string publicUrl;         // base of the links the server hands out; empty: http:// + listen
  std::string requestLog = "-";  // "-" standard output, "off", or a file appended to
  int threads = 0;               // 0: one per core
  int dbConnections = 0;         // 0: one per thread
  std::string sqliteSynchronous = "NORMAL";
  // WAL pages (of 4 KB) past which SQLite's WAL starts afresh, with a pause of the writer of a few
  // milliseconds: at 40,000 pushes a second it grows by some 20,000 pages a second.
  int sqliteWalPages = 16000;

  std::size_t maxBodyBytes = 4 << 20;
  double rateLimit = 200;  // requests per second per address; 0 turns it off
  double rateBurst = 400;
  std::chrono::seconds shutdownGrace{10};

  std::string gameDirectory = "Tellimoor2020";
  // The key code is the package identifier and a fixed text of ours, in Base64 without padding.
  std::string gamePackage = "com.tellimoor.game";
  std::string keycodeText = "tellimoor-online-2020";
  // Shared with the game for the score server's hashes. Without it the score server refuses.
  std::string scoreSecret;

  int newPlayerCoins = 50;
  int avatarCount = 12;
  double appListVersion = 3.0;
  std::string appsFile;  // JSON app list replacing the built-in one
  std::map<std::string, std::string> remoteConfig = DefaultRemoteConfig();

  // The key code the game sends with every request.
  std::string ExpectedKeycode() const;
  std::string SqlitePath() const;
};

// Reads the settings; prints help or the error and gives the exit code when the program should stop.
struct SettingsOutcome {
  ServerSettings settings;
  std::optional<int> exitCode;
};
SettingsOutcome ParseSettings(int argc, const char* const* argv);

}  // namespace server
