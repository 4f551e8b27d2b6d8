#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/http/FormFields.h"

namespace server {

// Typed, bounded reads of a request's fields. The first bad or missing required field is kept as the
// reason for refusing the request; later reads after a failure return nothing.
class FormReader {
 public:
  explicit FormReader(const FormFields& form) : form_(form) {}

  bool Has(std::string_view name) const { return form_.Find(name) != nullptr; }
  std::optional<std::int64_t> Int(std::string_view name, std::int64_t min, std::int64_t max,
                                  bool required = true);
  // Valid UTF-8 of 1 to `maxBytes` bytes without control characters.
  std::optional<std::string> Text(std::string_view name, std::size_t maxBytes, bool required = true);
  // 1 to `maxBytes` of the characters in `allowed`.
  std::optional<std::string> Token(std::string_view name, std::size_t maxBytes, std::string_view allowed,
                                   bool required = true);
  // Eight non-negative counts joined by "v".
  std::optional<std::string> Boosters(std::string_view name, bool required = true);
  // The raw value, any length up to the body limit.
  std::optional<std::string> Raw(std::string_view name, bool required = true);

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  void Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
  }

  static bool IsCleanUtf8(std::string_view text);

 private:
  const std::string* Field(std::string_view name, bool required);

  const FormFields& form_;
  std::string error_;
};

}  // namespace server
