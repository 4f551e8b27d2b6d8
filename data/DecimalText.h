#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers and switches as the profile files and the booster text hold them: decimal with an
// optional sign and surrounding blanks; "True"/"False" in any case. Anything else, or a number
// outside the type's range, gives nothing.
std::optional<std::int32_t> ParseInt32(std::string_view text);
std::optional<std::uint8_t> ParseByte(std::string_view text);
std::optional<bool> ParseBoolean(std::string_view text);
inline const char* BooleanText(bool value) {
  return value ? "True" : "False";
}
