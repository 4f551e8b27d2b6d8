#pragma once
#include <string>

// The cache of the studio's app list in the preferences: the version number of the list held, the
// list as it came, and whether the shipped default list has been put there yet.
class DataManager {
 public:
  static constexpr float fDefaultVersion = 2.9f;
  // The list shipped with the game: the studio's other games, 17 rows, 4 of them promoted.
  static const std::string& strDefaultData();

  static void SaveDefaultDataListApp();
  static void SaveServerData2Client(float version, const std::string& list);
  // Whether the cached list (version 1 when there is none) is older than `version`.
  static bool CompareVersionApp(float version);
  static float GetClientVersion();
  static std::string GetClientDataListApp();
};
