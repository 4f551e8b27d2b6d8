/*
 * Converts one JSON value into a bool, number, string, vector or colour, with one overload for
 * each target type. An overload checks type and shape before it assigns, so `out` is untouched
 * whenever the result is false. ReadSetting turns that false into a warning and keeps the old
 * value, and the std::vector template calls these overloads once per element.
 */
#include "engine/core/JsonSettings.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

bool ReadJsonValue(const nlohmann::json& j, bool& out) {
  if (!j.is_boolean()) return false;
  out = j.get<bool>();
  return true;
}
bool ReadJsonValue(const nlohmann::json& j, int& out) {
  // A value outside the int range is refused, not wrapped (-2147483649 would become INT_MAX).
  if (!j.is_number_integer()) return false;
  // Large unsigned values are compared as uint64_t first: 18446744073709551615 read as int64_t
  // would turn into -1 and pass the range check below.
  if (j.is_number_unsigned()) {
    if (j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
  } else if (j.get<int64_t>() < std::numeric_limits<int>::min() ||
             j.get<int64_t>() > std::numeric_limits<int>::max()) {
    return false;
  }
  out = static_cast<int>(j.get<int64_t>());
  return true;
}
// The range test is written negated so that NaN, for which `<=` is false, is refused too.
bool ReadJsonValue(const nlohmann::json& j, float& out) {
  // Beyond the float range the value would become infinite.
  if (!j.is_number() || !(std::fabs(j.get<double>()) <= std::numeric_limits<float>::max())) return false;
  out = j.get<float>();
  return true;
}
bool ReadJsonValue(const nlohmann::json& j, double& out) {
  if (!j.is_number()) return false;
  out = j.get<double>();
  return true;
}
bool ReadJsonValue(const nlohmann::json& j, std::string& out) {
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  return true;
}
bool ReadJsonValue(const nlohmann::json& j, Vec2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  return true;
}
bool ReadJsonValue(const nlohmann::json& j, Vec3& out) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
  for (const auto& v : j)
    if (!v.is_number()) return false;
  // Two numbers are enough: [3, 4] gives (3, 4, 0).
  out = {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.0f};
  return true;
}
bool ReadJsonValue(const nlohmann::json& j, Color& out) {
  // [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Reads two hex digits starting at `at`, so "ff" is 15 * 16 + 15 = 255; -1 marks a character
    // that is not a hex digit.
    auto hex = [&](std::size_t at) -> int {
      int v = 0;
      for (std::size_t k = at; k < at + 2; ++k) {
        char c = s[k];
        v *= 16;
        if (c >= '0' && c <= '9')
          v += c - '0';
        else if (c >= 'a' && c <= 'f')
          v += c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
          v += c - 'A' + 10;
        else
          return -1;
      }
      return v;
    };
    // The offsets skip the '#'. Without an alpha pair, alpha is 255 and so ends up as 1.0;
    // "#ff8000" gives about (1, 0.502, 0, 1).
    int r = hex(1), g = hex(3), b = hex(5), a = s.size() == 9 ? hex(7) : 255;
    if (r < 0 || g < 0 || b < 0 || a < 0) return false;
    out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return true;
  }
  if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
  for (const auto& v : j)
    if (!v.is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
  return true;
}

}  // namespace engine
