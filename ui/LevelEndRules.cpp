#include "ui/LevelEndRules.h"

#include "config/ConfigGameManager.h"
#include "engine/platform/Preferences.h"

void SetAutoPopupAfter(int level) {
  ConfigGameManager* config = engine::Find<ConfigGameManager>();
  if (!config) return;
  const int next = level + 1;
  if (next > ConfigGameManager::MAX_LEVEL) {
    // After the last level there is no next popup; the map stays on the last level.
    config->autoPopup = 0;
    engine::Preferences::SetInt("LAST-CLICK-LEVEL", ConfigGameManager::MAX_LEVEL);
  } else if (next == 501 || next == 1001 || next == 1501 || next == 2001 || next == 2501) {
    // The first level of a world is reached through the world's own map.
    config->autoPopup = 0;
  } else {
    config->autoPopup = next;
    engine::Preferences::SetInt("LAST-CLICK-LEVEL", next);
  }
}
