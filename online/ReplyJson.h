#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// Reading the game server's replies, whose numbers come as JSON numbers or as strings ("12").
namespace reply {

// The reply text as JSON, or nothing (logged with `what`) when it is not JSON at all.
std::optional<nlohmann::json> Parse(std::string_view text, std::string_view what);

// A whole number in 32 bits, written as a number or as decimal text; nothing otherwise.
std::optional<std::int32_t> Int(const nlohmann::json& value);
// The member as above; nothing when it is missing or not a whole number.
std::optional<std::int32_t> IntMember(const nlohmann::json& object, std::string_view key);
// The member as text: a string as it is, a number written out; nothing when missing or another kind.
std::optional<std::string> TextMember(const nlohmann::json& object, std::string_view key);
// A float written as a number or as text.
std::optional<double> Number(const nlohmann::json& value);

}  // namespace reply
