#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Opens an external address (a store page, the feedback mail) in the desktop's own program.
//
// Only http, https and mailto addresses are opened: addresses come partly from the server's app
// list, and a "file:" or custom-scheme address handed to the desktop could start any program. The
// opener is started directly with the address as one argument (no shell), so nothing in the
// address is ever interpreted as a command.
class UrlOpener {
 public:
  // Starts the opener for `url` and returns whether it started; does not wait for it. A refused
  // address or a failed start logs one line and returns false.
  static bool Open(std::string_view url);

  // The argument list Open would start for `url` (the opener command, then the address), or
  // nothing when the address is refused.
  static std::optional<std::vector<std::string>> CommandFor(std::string_view url);

  // The opener command and its leading arguments; default {"xdg-open"}, looked up in PATH.
  // Tests point it at a script; an empty command restores the default.
  static void SetCommand(std::vector<std::string> command);
};

}  // namespace engine
