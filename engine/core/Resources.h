#pragma once
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Game resources by path relative to the resource folder, without extension ("Levels/12",
// "Prefabs/Board"). The folder is, in order: the one set by SetRoot, $TELLIMOOR_RESOURCES,
// "resources" beside the executable or in ../share/tellimoor, then the source tree's.
class Resources {
 public:
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();

  // The file for a resource path, trying the extensions in order. Paths that leave the resource
  // folder (absolute, or with "..") are refused.
  static std::optional<std::filesystem::path> Locate(std::string_view path,
                                                     std::initializer_list<std::string_view> extensions);
  static bool Exists(std::string_view path);
  // From now on `path` is found as `target` (a picture replaced by a variant for the screen); an
  // empty target removes the alias. Affects what is loaded afterwards, not what is already held.
  static void SetAlias(std::string path, std::string target);
  static void ClearAliases();
  // From now on `path` is the picture in `file`, a file outside the resource folder (a picture
  // downloaded into the data directory); an empty file removes it.
  static void SetFile(std::string path, std::filesystem::path file);
  // A text resource (.json, .txt, .xml, .bytes, .csv).
  static std::optional<std::string> LoadText(std::string_view path);
  static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path,
                                                       std::initializer_list<std::string_view> extensions);
};

// Whole-file helpers used by the resource loader and the platform layer. Only regular files are
// read: a FIFO would block and /dev/zero never ends.
std::optional<std::string> ReadFile(const std::filesystem::path& file);
// A file given on a command line: a regular file of at most `maxBytes`, or nullopt and one line in
// `error` saying what the path is instead ("<path> is a folder, not a file", ...).
std::optional<std::string> ReadInputFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                         std::string& error);
// 1-based line and column of a byte offset in a text.
std::pair<int, int> LineAndColumn(std::string_view text, std::size_t offset);

}  // namespace engine
