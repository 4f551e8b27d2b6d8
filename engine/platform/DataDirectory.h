#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// The folder where the player's own files live (preferences, device identifier, profile files).
// Chosen, in order, from:
//   1. the folder set by the program (SetOverride; the command line option),
//   2. $TELLIMOOR_DATA_DIR (tests and side-by-side installs),
//   3. $XDG_DATA_HOME/tellimoor (only when XDG_DATA_HOME is absolute, as the XDG rules require),
//   4. ~/.local/share/tellimoor (home from $HOME, else the password database).
// The choice is made again on every call, so a test that changes the environment or the override
// is seen at once by everything built on this folder; a folder is created the first time it is
// handed out. Relative settings are made absolute against the working folder at that moment.
class DataDirectory {
 public:
  // An empty path removes the override.
  static void SetOverride(std::filesystem::path folder);
  static std::filesystem::path Path();
  static std::filesystem::path File(std::string_view name) { return Path() / name; }
};

// The folder for what the game can make again from its resources (rasterised pictures): losing
// it costs time, never progress. Chosen as the data directory is, from the program's override,
// $TELLIMOOR_CACHE_DIR, $XDG_CACHE_HOME/tellimoor (absolute only) and ~/.cache/tellimoor, and
// created when first handed out.
class CacheDirectory {
 public:
  static void SetOverride(std::filesystem::path folder);
  static std::filesystem::path Path();
};

}  // namespace engine
