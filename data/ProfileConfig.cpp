/*
 * Returns the live configuration object, or a default one built on first need.
 */
#include "data/ProfileConfig.h"

#include "config/ConfigGameManager.h"

const ConfigGameManager& ProfileConfig() {
  if (const ConfigGameManager* c = engine::Find<ConfigGameManager>()) return *c;
  static const ConfigGameManager defaults;
  return defaults;
}
