/*
 * Reads screen sizes and safe-area insets from text and words the messages about them. Both
 * parsers cut the text with Split and convert the pieces with Number, and they fill the error only
 * when they return nothing. Parsing checks each value by itself; whether insets leave room on a
 * given screen is a separate question for SafeAreaFits, which needs both results.
 */
#include "engine/core/Screen.h"

#include <charconv>
#include <vector>

namespace engine {
namespace {

// Larger than any display made, small enough that width times height cannot overflow.
constexpr int kMaxPixels = 16384;

std::optional<int> Number(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be consumed, so "720px" fails, as do spaces, a leading plus and values too
  // large for an int. A minus sign is accepted, which is why the callers check the lower bound.
  if (text.empty() || ec != std::errc() || at != end) return std::nullopt;
  return value;
}

std::vector<std::string_view> Split(std::string_view text, char by) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t at = text.find(by, start);
    // Empty pieces are kept, so "80,,0" gives three parts and an empty text gives one. The parts
    // point into the caller's text and must not outlive it.
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

std::optional<ScreenSize> ParseScreenSize(std::string_view text, std::string& error) {
  const auto parts = Split(text, 'x');
  std::optional<int> w, h;
  if (parts.size() == 2) {
    w = Number(parts[0]);
    h = Number(parts[1]);
  }
  if (!w || !h || *w < 1 || *h < 1 || *w > kMaxPixels || *h > kMaxPixels) {
    error = "\"" + std::string(text) + "\" is not a size: give WIDTHxHEIGHT in pixels, each 1 to " +
            std::to_string(kMaxPixels) + " (720x1280)";
    return std::nullopt;
  }
  return ScreenSize{*w, *h};
}

std::optional<SafeAreaInsets> ParseSafeArea(std::string_view text, std::string& error) {
  const auto parts = Split(text, ',');
  std::vector<int> values;
  for (std::string_view p : parts)
    if (auto v = Number(p); v && *v >= 0 && *v <= kMaxPixels) values.push_back(*v);
  // Unusable values were skipped above, so a bad one shows as a short list. The parts are counted
  // too, because "80,60,0,0,z" has four good values but five parts.
  if (parts.size() != 4 || values.size() != 4) {
    error = "\"" + std::string(text) +
            "\" is not a safe area: give TOP,BOTTOM,LEFT,RIGHT insets in pixels, each 0 or more (80,60,0,0)";
    return std::nullopt;
  }
  return SafeAreaInsets{values[0], values[1], values[2], values[3]};
}

bool SafeAreaFits(const SafeAreaInsets& insets, ScreenSize size, std::string& error) {
  // Strictly less, so at least one pixel stays free each way: on a height of 1280, insets of 640
  // and 640 are refused.
  if (insets.top + insets.bottom < size.height && insets.left + insets.right < size.width) return true;
  error = "the safe area " + std::to_string(insets.top) + "," + std::to_string(insets.bottom) + "," +
          std::to_string(insets.left) + "," + std::to_string(insets.right) + " covers the whole " +
          std::to_string(size.width) + "x" + std::to_string(size.height) + " screen";
  return false;
}

std::string DescribeScreen(const Screen& s) {
  return "screen " + std::to_string(s.width) + "x" + std::to_string(s.height) + ", safe area top " +
         std::to_string(s.safeInsets.top) + " bottom " + std::to_string(s.safeInsets.bottom) + " left " +
         std::to_string(s.safeInsets.left) + " right " + std::to_string(s.safeInsets.right);
}

}  // namespace engine
