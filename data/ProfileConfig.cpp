#include "data/ProfileConfig.h"

#include "config/ConfigGameManager.h"

const ConfigGameManager& ProfileConfig() {
  if (ConfigGameManager::instance) return *ConfigGameManager::instance;
  static const ConfigGameManager defaults;
  return defaults;
}
