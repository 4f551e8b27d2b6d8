#pragma once
#include <string>
#include <string_view>

#include "engine/platform/PreferenceStore.h"

namespace engine {

class World;

// The game's preferences: one PreferenceStore per process, in the data directory, reached from
// anywhere as Preferences::GetInt("LAST-CLICK-LEVEL", 0) and so on.
//
// The store follows DataDirectory: when the data directory changes (a test pointing it at a
// temporary folder), pending changes are saved to the old folder and the store is read afresh
// from the new one. The store is opened on first use.
//
// The runtime calls Attach(world) once; from then on every frame that changed a preference ends
// with a save. A program that stops outside the frame loop calls Save() before it exits.
class Preferences {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
  static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
    return Store().GetFloat(key, defaultValue);
  }
  static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
    return Store().GetString(key, defaultValue);
  }
  static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
  static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
  static void DeleteAll() { Store().DeleteAll(); }
  static bool Save() { return Store().Save(); }

  // End-of-frame saving for `world` (see PreferenceStore::SaveIfDirty).
  static void Attach(World& world);

  // The process's store, opened on (or moved to) the current data directory.
  static PreferenceStore& Store();
};

}  // namespace engine
