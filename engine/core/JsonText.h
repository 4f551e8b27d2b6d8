#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Documents nested deeper than this are refused before parsing: copying, dumping and destroying a
// JSON value recurse once per level, and a file of a million brackets would overflow the stack.
constexpr int kMaxJsonDepth = 64;

// Parses a whole document read from a file. Any failure (bad syntax, a number too large for a
// double, nesting beyond kMaxJsonDepth) gives nullopt and one short line in `error`.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error);

// A short form of a value for an error line: scalars as written (long texts cut), arrays and
// objects by their size only, so a huge or deep value is never copied or dumped whole.
std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxChars = 40);

// A message cut to `maxChars` characters on one line (a parser message may quote a whole token).
std::string ShortLine(std::string_view message, std::size_t maxChars = 200);

}  // namespace engine
