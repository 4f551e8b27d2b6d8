/*
 * Splits url-encoded text into named fields and decodes them. Parse cuts at "&" and at the first
 * "=" while the text is still encoded, then has Decode undo the escapes of each half, so an
 * escaped "&" or "=" stays part of its name or value. Parse also uses Find to detect repeats.
 */
#include "server/http/FormFields.h"

namespace server {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> FormFields::Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // Both digits must be there: in "a%2" the sign is at 1, and 1 + 2 reaches the size 3, so it
      // is refused.
      if (i + 2 >= text.size()) return std::nullopt;
      int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      // "%2B" gives 2 * 16 + 11 = 43, a plus sign, which is not turned into a space.
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<FormFields> FormFields::Parse(std::string_view text, std::string& error,
                                            std::size_t maxFields) {
  FormFields form;
  std::size_t pos = 0;
  // Without a further "&", end is the text's size and pos becomes one more, which ends the loop.
  // An empty text thus gives a form without fields.
  while (pos <= text.size()) {
    std::size_t end = text.find('&', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view part = text.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty()) continue;  // "a=1&&b=2" and a trailing "&" are harmless
    std::size_t eq = part.find('=');
    auto name = Decode(part.substr(0, eq));
    auto value = Decode(eq == std::string_view::npos ? std::string_view() : part.substr(eq + 1));
    if (!name || !value) {
      error = "broken escape in the form";
      return std::nullopt;
    }
    if (name->empty()) {
      error = "form field without a name";
      return std::nullopt;
    }
    // Names are compared after decoding, so "a=1&%61=2" names a twice.
    if (form.Find(*name)) {
      error = "field " + *name + " is repeated";
      return std::nullopt;
    }
    if (form.fields_.size() == maxFields) {
      error = "too many form fields";
      return std::nullopt;
    }
    form.fields_.emplace_back(std::move(*name), std::move(*value));
  }
  return form;
}

// The pointer leads into fields_, so it must not outlive the form.
const std::string* FormFields::Find(std::string_view name) const {
  for (const auto& [key, value] : fields_)
    if (key == name) return &value;
  return nullptr;
}

}  // namespace server
