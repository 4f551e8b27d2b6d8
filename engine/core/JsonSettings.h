#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

// Reading one component setting from a prefab or scene file. A missing key keeps the current
// value silently; a value of the wrong type keeps it and logs one line naming the key.
bool ReadJsonValue(const nlohmann::json& j, bool& out);
bool ReadJsonValue(const nlohmann::json& j, int& out);
bool ReadJsonValue(const nlohmann::json& j, float& out);
bool ReadJsonValue(const nlohmann::json& j, double& out);
bool ReadJsonValue(const nlohmann::json& j, std::string& out);
bool ReadJsonValue(const nlohmann::json& j, Vec2& out);
bool ReadJsonValue(const nlohmann::json& j, Vec3& out);
bool ReadJsonValue(const nlohmann::json& j, Color& out);

template <class T>
bool ReadJsonValue(const nlohmann::json& j, std::vector<T>& out) {
  if (!j.is_array()) return false;
  std::vector<T> values(j.size());
  for (std::size_t i = 0; i < j.size(); ++i)
    if (!ReadJsonValue(j[i], values[i])) return false;
  out = std::move(values);
  return true;
}

template <class T>
bool ReadSetting(const nlohmann::json& settings, std::string_view key, T& out) {
  if (!settings.is_object()) return false;
  auto it = settings.find(key);
  if (it == settings.end()) return false;
  T value = out;
  if (!ReadJsonValue(*it, value)) {
    Log::Warning("setting '" + std::string(key) + "' has the wrong type or is out of range (" +
                 std::string(it->type_name()) + "); keeping its default");
    return false;
  }
  out = std::move(value);
  return true;
}

}  // namespace engine
