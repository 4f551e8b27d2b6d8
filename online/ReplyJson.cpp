/*
 * Reads values out of server replies without throwing on a wrong type: each reader checks the JSON
 * kind first and returns an empty optional for what it cannot take. The member readers look the
 * key up and then convert, IntMember through Int.
 */
#include "online/ReplyJson.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace reply {

// Empty text is not JSON either, so it is logged and refused too.
std::optional<nlohmann::json> Parse(std::string_view text, std::string_view what) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    std::string excerpt(text.substr(0, 60));
    engine::Log::Warning(std::string(what) + ": the reply is not JSON (\"" + excerpt + "\")");
    return std::nullopt;
  }
  return j;
}

std::optional<std::int32_t> Int(const nlohmann::json& v) {
  if (v.is_number_integer()) {
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      // The parser stores non-negative integers as unsigned, so this is the usual branch.
      // 3000000000 is refused here instead of wrapping to a negative number.
      if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
      return static_cast<std::int32_t>(u);
    }
    const auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
      return std::nullopt;
    return static_cast<std::int32_t>(i);
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // 3.0 is taken as 3 and 3.5 is refused. NaN fails too, as it never equals itself.
    if (std::floor(d) != d || d < std::numeric_limits<std::int32_t>::min() ||
        d > std::numeric_limits<std::int32_t>::max())
      return std::nullopt;
    return static_cast<std::int32_t>(d);
  }
  if (v.is_string()) {
    std::string_view s = v.get_ref<const std::string&>();
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // from_chars must use up the whole text: " 12 " gives 12 after the trimming, while "12a",
    // "3.0" and "+5" give nothing.
    std::int32_t out = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return out;
  }
  return std::nullopt;
}

std::optional<std::int32_t> IntMember(const nlohmann::json& o, std::string_view key) {
  if (!o.is_object()) return std::nullopt;
  auto it = o.find(key);
  if (it == o.end()) return std::nullopt;
  return Int(*it);
}

std::optional<std::string> TextMember(const nlohmann::json& o, std::string_view key) {
  if (!o.is_object()) return std::nullopt;
  auto it = o.find(key);
  if (it == o.end()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number()) return it->dump();
  return std::nullopt;
}

std::optional<double> Number(const nlohmann::json& v) {
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    double d = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
    // from_chars also reads "inf" and "nan", which the last test refuses. Spaces are not trimmed
    // here, unlike in Int.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(d))
      return std::nullopt;
    return d;
  }
  return std::nullopt;
}

}  // namespace reply
