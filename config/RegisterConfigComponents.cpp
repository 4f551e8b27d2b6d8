/*
 * Links the name "ConfigGameManager" to its class in the engine's component registry.
 */
#include "config/RegisterConfigComponents.h"

#include "config/ConfigGameManager.h"
#include "engine/core/ComponentRegistry.h"

void RegisterConfigComponents() {
  engine::ComponentRegistry::Register<ConfigGameManager>("ConfigGameManager");
}
