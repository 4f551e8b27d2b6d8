/*
 * Parses JSON text into a value or a one-line error, and shortens values and messages for log
 * lines. ParseJsonText measures the bracket depth first and calls the parser only when that is
 * within the limit; the text of an exception then passes through ShortLine. JsonExcerpt picks its
 * form by the value's type.
 */
#include "engine/core/JsonText.h"

#include <exception>

namespace engine {

namespace {

// The deepest bracket nesting of the text, outside strings; stops counting past `limit`.
int NestingDepth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      // A character after a backslash is skipped, so an escaped quote does not end the string and
      // brackets inside strings are not counted.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
      // One level past the limit settles the answer, so the rest of a huge text is not scanned.
      if (deepest > limit) return deepest;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A stray closing bracket must not push the depth below zero, or later opening ones would be
      // undercounted.
      --depth;
    }
  }
  return deepest;
}

// nlohmann's message without its "[json.exception.parse_error.101] " tag.
std::string WithoutTag(std::string what) {
  // The tag is cut only when the message starts with it; otherwise the text is returned as it
  // came.
  if (const auto close = what.find("] "); what.rfind("[json.", 0) == 0 && close != std::string::npos)
    what.erase(0, close + 2);
  return what;
}

// Damaged UTF-8 (or a text cut inside a character) is shown replaced, not thrown at.
std::string Dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string ShortLine(std::string_view message, std::size_t maxChars) {
  std::string line;
  for (const char c : message) {
    // The limit is tested before a character is added, so a text of exactly maxChars gets no dots:
    // with a limit of 3, "abc" stays and "abcd" becomes "abc...".
    if (line.size() >= maxChars) {
      line += "...";
      break;
    }
    line += c == '\n' || c == '\r' ? ' ' : c;
  }
  return line;
}

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error) {
  if (NestingDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
    error = "not valid JSON: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    error = "not valid JSON: " + ShortLine(WithoutTag(e.what()));
  } catch (const std::exception& e) {
    error = "not valid JSON: " + ShortLine(e.what());
  }
  return std::nullopt;
}

std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxChars) {
  switch (value.type()) {
    case nlohmann::json::value_t::array:
      return "an array of " + std::to_string(value.size()) + " entries";
    case nlohmann::json::value_t::object:
      return "an object of " + std::to_string(value.size()) + " members";
    case nlohmann::json::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      if (text.size() <= maxChars) return Dump(value);
      // The cut counts bytes and may split a UTF-8 character, which Dump then replaces. The dots
      // follow the closing quote.
      return Dump(nlohmann::json(text.substr(0, maxChars))) + "...";
    }
    default:
      return ShortLine(Dump(value), maxChars);
  }
}

}  // namespace engine
