#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

// The fields of an url-encoded form or query text, in the order sent.
class FormFields {
 public:
  // Parses "a=1&b=x%20y" ("+" also reads as a space). Refuses, with the reason in `error`, a broken
  // escape, a field named twice, an empty name, or more than `maxFields` fields.
  static std::optional<FormFields> Parse(std::string_view text, std::string& error,
                                         std::size_t maxFields = 64);
  // Decodes one url-encoded text; nullopt on a broken escape.
  static std::optional<std::string> Decode(std::string_view text);

  // The value, or nullptr when the field is missing.
  const std::string* Find(std::string_view name) const;
  std::size_t Size() const { return fields_.size(); }

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace server
