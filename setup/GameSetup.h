#pragma once
#include <optional>
#include <string>

namespace engine {
class World;
}

// How the game starts as a player gets it: from the splash scene, with the services that live
// across every scene.
struct GameSetup {
  std::string configJson;  // configuration values and start options (a JSON object), may be empty
  std::string firstScene = "0.SplashScene";
  std::string serverUrl;  // the servers' base address instead of the settings' (may be empty)
};

// Registers the game's components, builds the start-up services (configuration, player data,
// audio, the level loader, the guide picture), applies the configuration, loads the player's
// profile and loads the first scene. False with `error` set (one line) on bad input.
bool OpenGame(engine::World& world, const GameSetup& setup, std::string& error);

// A server base address from the command line: http or https, a host, optionally a port and a
// path; given back ending in "/". Nothing, with `error` set, for anything else.
std::optional<std::string> ParseServerUrl(const std::string& text, std::string& error);
