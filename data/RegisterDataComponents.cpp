/*
 * Registers the two player-data components with the engine's registry, each under its own class
 * name.
 */
#include "data/RegisterDataComponents.h"

#include "data/ClientGameController.h"
#include "data/GameData.h"
#include "engine/core/ComponentRegistry.h"

void RegisterDataComponents() {
  engine::ComponentRegistry::Register<GameData>("GameData");
  engine::ComponentRegistry::Register<ClientGameController>("ClientGameController");
}
