#pragma once
#include <filesystem>
#include <string>

class Board;
namespace engine {
class World;
}

// What the play scene needs before it opens: the start-up services, the level and the
// configuration overrides. Shared by the window, the simulator and the bot.
struct PlaySetup {
  std::filesystem::path levelFile;  // a level file, or empty to load the resource "Levels/<number>"
  // The level number played: -1 from the file name, else 1; 0 is the level without a stored
  // result (the resource "Levels/0" when no file is given), whose result is kept nowhere.
  int number = -1;
  std::string configJson;             // overrides of configuration values (a JSON object), may be empty
  std::string scene = "3.PlayScene";  // "PlaySceneBoardOnly": the board without its interface
  std::string serverUrl;              // the servers' base address instead of the settings' (may be empty)
};

// The start-up services every way into the game needs: the game's components registered, the
// configuration and the services scenes, the configuration overrides and start options of
// `configJson` (may be empty) applied, the player's profile loaded or created. False with `error`
// set (one line) on bad input. The online services start with them: the game-server client's
// start-up sequence (the player created on the server or refreshed) and the app list's fetch;
// `serverUrl`, when given, replaces the base address of every server the settings name.
bool OpenStartupServices(engine::World& world, const std::string& configJson, std::string& error,
                         const std::string& serverUrl = {});

// Builds the start-up services and the level into `world`, then loads the play scene (registering
// the game's components first). Returns its board, or null with `error` set (one line) on bad input.
Board* OpenPlayScene(engine::World& world, const PlaySetup& setup, std::string& error);

// The second half of OpenPlayScene, for a world whose start-up services are already built (the
// bot's next game): loads the level and the play scene, replacing the scene that was open.
Board* OpenLevelAndPlayScene(engine::World& world, const PlaySetup& setup, std::string& error);

// The level number a file name carries ("12.json" -> 12), else 1.
int LevelNumberFromFileName(const std::filesystem::path& file);
