/*
 * Keeps an app list and its version number as two preference entries written together, and tells
 * whether an offered version is newer. The shipped list is stored through the same writer as a
 * fetched one.
 */
#include "online/DataManager.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Preferences.h"

namespace {

constexpr const char* kVersion = "Version";
constexpr const char* kList = "DataListApp";

}  // namespace

const std::string& DataManager::strDefaultData() {
  // Loaded on the first call and then kept; a missing resource gives a valid list without rows, so
  // it still parses.
  static const std::string list = [] {
    auto text = engine::Resources::LoadText("Online/DefaultAppList");
    if (!text) {
      engine::Log::Error(
          "the shipped app list (Online/DefaultAppList) is missing; the more-games panel is empty");
      return std::string(R"({"data":[]})");
    }
    return *text;
  }();
  return list;
}

void DataManager::SaveDefaultDataListApp() {
  SaveServerData2Client(fDefaultVersion, strDefaultData());
}

void DataManager::SaveServerData2Client(float version, const std::string& list) {
  engine::Preferences::SetFloat(kVersion, version);
  engine::Preferences::SetString(kList, list);
}

bool DataManager::CompareVersionApp(float version) {
  // Strictly less: with 2.9 stored, 2.9 is not newer but 3.0 is.
  return engine::Preferences::GetFloat(kVersion, 1.0f) < version;
}

float DataManager::GetClientVersion() {
  // An empty cache reads as 0 here, not as the 1 CompareVersionApp assumes.
  return engine::Preferences::GetFloat(kVersion, 0.0f);
}

std::string DataManager::GetClientDataListApp() {
  return engine::Preferences::GetString(kList, "");
}
