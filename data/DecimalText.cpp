/*
 * Reads whole numbers and switches strictly: after trimming, the entire text must fit the form.
 * ParseInt32 and ParseByte narrow the 64-bit result of ParseInteger, so a number too large is
 * refused rather than wrapped.
 */
#include "data/DecimalText.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace {

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The sign is taken off by hand because std::from_chars does not accept a leading "+".
std::optional<std::int64_t> ParseInteger(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // A digit must follow the sign at once, so "- 5" and "+-5" give nothing.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  std::uint64_t magnitude = 0;
  const auto [end, result] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (result != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  // This limit keeps the cast and the negation below from overflowing.
  if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
  const auto value = static_cast<std::int64_t>(magnitude);
  return negative ? -value : value;
}

}  // namespace

std::optional<std::int32_t> ParseInt32(std::string_view text) {
  const auto value = ParseInteger(text);
  if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
      *value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

std::optional<std::uint8_t> ParseByte(std::string_view text) {
  const auto value = ParseInteger(text);
  if (!value || *value < 0 || *value > 255) return std::nullopt;
  return static_cast<std::uint8_t>(*value);
}

std::optional<bool> ParseBoolean(std::string_view text) {
  text = Trim(text);
  // Setting bit 0x20 turns "T" into "t" and leaves lower case alone, so `b` must be given in lower
  // case.
  const auto equalsIgnoringCase = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if ((a[i] | 0x20) != b[i]) return false;
    return true;
  };
  if (equalsIgnoringCase(text, "true")) return true;
  if (equalsIgnoringCase(text, "false")) return false;
  return std::nullopt;
}
