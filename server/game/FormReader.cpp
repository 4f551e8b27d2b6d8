/*
 * Turns the text fields of a parsed form into checked values. The typed reads go through Field,
 * which looks the value up and reports a required one that is missing; a value that breaks its
 * rule is reported through Fail. Once an error stands, Field returns nothing, so a handler can
 * read its fields in a row and test Ok once before it uses them. An absent optional field also
 * gives nothing, but leaves Ok true.
 */
#include "server/game/FormReader.h"

#include <charconv>

namespace server {

const std::string* FormReader::Field(std::string_view name, bool required) {
  if (!Ok()) return nullptr;
  const std::string* value = form_.Find(name);
  if (!value && required) Fail("missing field " + std::string(name));
  return value;
}

std::optional<std::int64_t> FormReader::Int(std::string_view name, std::int64_t min, std::int64_t max,
                                            bool required) {
  const std::string* value = Field(name, required);
  if (!value) return std::nullopt;
  std::int64_t n = 0;
  auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), n);
  // The whole value must be digits with at most a leading minus: "12a", "+5" and " 5" are refused.
  // A number too large for 64 bits also sets ec, so it is reported as not an integer.
  if (value->empty() || ec != std::errc() || end != value->data() + value->size()) {
    Fail("field " + std::string(name) + " is not an integer");
    return std::nullopt;
  }
  if (n < min || n > max) {
    Fail("field " + std::string(name) + " is out of range");
    return std::nullopt;
  }
  return n;
}

bool FormReader::IsCleanUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) return false;
    // The top bits of the lead byte tell how many bytes follow. A continuation byte in this place
    // matches no case and gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) return false;
    // The mask keeps the payload bits of the lead byte. For C3 A9 it leaves 3, and the loop shifts
    // in 29 hex to give E9.
    std::uint32_t code = extra == 0 ? c : c & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) {
      if (i + static_cast<std::size_t>(k) >= text.size()) return false;
      auto cont = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((cont >> 6) != 2) return false;
      code = (code << 6) | (cont & 0x3f);
    }
    // Overlong forms, surrogates and code points past Unicode.
    static const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (code < least[extra] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) return false;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

std::optional<std::string> FormReader::Text(std::string_view name, std::size_t maxBytes, bool required) {
  const std::string* value = Field(name, required);
  if (!value) return std::nullopt;
  // The limit counts bytes, not characters, so accented letters use up more of it.
  if (value->empty() || value->size() > maxBytes || !IsCleanUtf8(*value)) {
    Fail("field " + std::string(name) + " must be 1 to " + std::to_string(maxBytes) + " bytes of text");
    return std::nullopt;
  }
  return *value;
}

std::optional<std::string> FormReader::Token(std::string_view name, std::size_t maxBytes,
                                             std::string_view allowed, bool required) {
  const std::string* value = Field(name, required);
  if (!value) return std::nullopt;
  if (value->empty() || value->size() > maxBytes || value->find_first_not_of(allowed) != std::string::npos) {
    Fail("field " + std::string(name) + " has characters or a length it cannot have");
    return std::nullopt;
  }
  return *value;
}

std::optional<std::string> FormReader::Boosters(std::string_view name, bool required) {
  const std::string* value = Field(name, required);
  if (!value) return std::nullopt;
  int counts = 0;
  std::size_t pos = 0;
  // Eight counts of ten digits and seven separators take 87 characters, so the limit leaves room
  // for the largest valid value.
  bool good = value->size() <= 96;
  // The loop also runs with pos at the very end, so "1v2v" yields an empty last part and is
  // refused.
  while (good && pos <= value->size()) {
    std::size_t end = value->find('v', pos);
    if (end == std::string::npos) end = value->size();
    std::int64_t n = -1;
    auto [ptr, ec] = std::from_chars(value->data() + pos, value->data() + end, n);
    good = end > pos && ec == std::errc() && ptr == value->data() + end && n >= 0 && n <= 2147483647;
    ++counts;
    pos = end + 1;
  }
  if (!good || counts != 8) {
    Fail("field " + std::string(name) + " must be eight counts joined by v");
    return std::nullopt;
  }
  return *value;
}

std::optional<std::string> FormReader::Raw(std::string_view name, bool required) {
  const std::string* value = Field(name, required);
  if (!value) return std::nullopt;
  return *value;
}

}  // namespace server
