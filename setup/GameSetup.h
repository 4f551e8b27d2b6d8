#pragma once
#include <string>

namespace engine {
class World;
}

// How the game starts as a player gets it: from the splash scene, with the services that live
// across every scene.
struct GameSetup {
  std::string configJson;  // configuration values and start options (a JSON object), may be empty
  std::string firstScene = "0.SplashScene";
};

// Registers the game's components, builds the start-up services (configuration, player data,
// audio, the level loader, the guide picture), applies the configuration, loads the player's
// profile and loads the first scene. False with `error` set (one line) on bad input.
bool OpenGame(engine::World& world, const GameSetup& setup, std::string& error);
