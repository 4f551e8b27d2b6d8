/*
 * Turns resource paths into files and reads them whole. Locate is the centre: it consults the
 * registered files, then the aliases, then the root folder, and the loaders pass what it finds to
 * ReadFile. The root and both tables are shared by the whole program, so a call to SetRoot,
 * SetFile or SetAlias affects only lookups made after it. ReadInputFile does the actual reading
 * for resources and for files named by a user, and is where file type and size are checked.
 */
#include "engine/core/Resources.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {
namespace {

std::filesystem::path& RootStorage() {
  // A function-local static is built on first use, so the root can be set even during the start-up
  // of other static objects.
  static std::filesystem::path root;
  return root;
}

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path{} : exe.parent_path();
}

// After the program's own option (SetRoot) and $TELLIMOOR_RESOURCES: a folder beside the program,
// then the installed one relative to it (bin/../share/tellimoor, so an installed game moved to
// another prefix still finds its own), and last the source tree a development build came from.
std::filesystem::path FindDefaultRoot() {
  // An empty variable counts as unset. A set one is taken as it is, without looking for the
  // folder.
  if (const char* env = std::getenv("TELLIMOOR_RESOURCES"); env && *env) return env;
  const auto exe = ExecutableDir();
#ifdef TELLIMOOR_INSTALLED_RESOURCES
  // Joining with an absolute path drops the left side, so the macro may hold either a path
  // relative to the executable or an absolute one.
  const std::filesystem::path installed = exe / TELLIMOOR_INSTALLED_RESOURCES;
#else
  const std::filesystem::path installed = exe / ".." / "share" / "tellimoor";
#endif
  for (const auto& candidate : {exe / "resources", installed}) {
    std::error_code ec;
    // Requiring a Prefabs folder inside keeps an unrelated folder of the same name from being
    // chosen.
    if (std::filesystem::is_directory(candidate / "Prefabs", ec)) return candidate.lexically_normal();
  }
#ifdef TELLIMOOR_SOURCE_RESOURCES
  return TELLIMOOR_SOURCE_RESOURCES;
#else
  return "resources";
#endif
}

bool SafeRelative(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  // Compared part by part, so "a/../b" is refused while a name such as "a..b" passes.
  for (const auto& part : std::filesystem::path(path))
    if (part == "..") return false;
  return true;
}

std::map<std::string, std::string, std::less<>>& Aliases() {
  static std::map<std::string, std::string, std::less<>> aliases;
  return aliases;
}

std::map<std::string, std::filesystem::path, std::less<>>& Files() {
  static std::map<std::string, std::filesystem::path, std::less<>> files;
  return files;
}

}  // namespace

void Resources::SetFile(std::string path, std::filesystem::path file) {
  if (file.empty())
    Files().erase(path);
  else
    Files()[std::move(path)] = std::move(file);
}

void Resources::SetAlias(std::string path, std::string target) {
  // An alias to itself would change nothing, so it is removed like an empty one.
  if (target.empty() || target == path)
    Aliases().erase(path);
  else
    Aliases()[std::move(path)] = std::move(target);
}

void Resources::ClearAliases() {
  Aliases().clear();
}

void Resources::SetRoot(std::filesystem::path root) {
  RootStorage() = std::move(root);
}

const std::filesystem::path& Resources::Root() {
  auto& root = RootStorage();
  // The search runs once and its result is kept, so later changes to the environment are not
  // noticed. Setting an empty root makes the next call search again.
  if (root.empty()) root = FindDefaultRoot();
  return root;
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view path,
                                                       std::initializer_list<std::string_view> extensions) {
  std::error_code ec;
  // A registered file wins over aliases and resources, and the requested extensions are not
  // applied to it. If it has disappeared the lookup fails instead of falling back to the resource
  // folder.
  if (auto file = Files().find(path); file != Files().end())
    return std::filesystem::is_regular_file(file->second, ec) ? std::optional(file->second) : std::nullopt;
  // Aliases are followed one step, not in chains. The target replaces the path before the check
  // below, so it must stay inside the resource folder too.
  if (auto alias = Aliases().find(path); alias != Aliases().end()) path = alias->second;
  if (!SafeRelative(path)) return std::nullopt;
  for (std::string_view ext : extensions) {
    // The extension is appended rather than replaced, so a dot in the resource name survives:
    // "a.b" with ".png" becomes "a.b.png".
    std::filesystem::path file = Root() / (std::string(path) + std::string(ext));
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  return std::nullopt;
}

bool Resources::Exists(std::string_view path) {
  // Covers pictures and sounds as well as text, so a true result does not mean that LoadText will
  // find something.
  return Locate(path, {".json", ".txt", ".xml", ".bytes", ".csv", ".svg", ".png", ".ogg", ".wav"})
      .has_value();
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  auto file = Locate(path, {".json", ".txt", ".xml", ".bytes", ".csv"});
  if (!file) return std::nullopt;
  return ReadFile(*file);
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view path,
                                                         std::initializer_list<std::string_view> extensions) {
  auto file = Locate(path, extensions);
  if (!file) return std::nullopt;
  auto text = ReadFile(*file);
  if (!text) return std::nullopt;
  return std::vector<uint8_t>(text->begin(), text->end());
}

std::optional<std::string> ReadInputFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                         std::string& error) {
  std::error_code ec;
  // status follows symbolic links, so a link to a regular file is accepted. The type is settled
  // before the file is opened, because opening a FIFO could already block.
  const auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) {
    error = file.string() + " does not exist";
    return std::nullopt;
  }
  if (std::filesystem::is_directory(status)) {
    error = file.string() + " is a folder, not a file";
    return std::nullopt;
  }
  if (!std::filesystem::is_regular_file(status)) {
    error = file.string() + " is not a regular file";
    return std::nullopt;
  }
  const auto size = std::filesystem::file_size(file, ec);
  // Spares reading a file known to be too large. A failed size query is not an error here, since
  // the loop below enforces the same limit; a file of exactly maxBytes is accepted.
  if (!ec && size > maxBytes) {
    error = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + " cannot be read";
    return std::nullopt;
  }
  // The size is read again here: the file may have grown since it was looked at.
  std::string text;
  char buffer[65536];
  // The last, short read sets the stream's fail state but still delivers bytes, which gcount
  // reports. A file of 70000 bytes arrives as 65536 and then 4464; without the second condition
  // the tail would be lost.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > maxBytes) {
      error = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
      return std::nullopt;
    }
  }
  // Reaching the end also stops the loop, so only bad() tells a read error from a complete file.
  if (in.bad()) {
    error = file.string() + " cannot be read";
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  // Far beyond any resource or player file, so that no reader can be made to fill the memory.
  constexpr std::uintmax_t kMaxBytes = 1u << 30;
  std::string ignored;
  return ReadInputFile(file, kMaxBytes, ignored);
}

std::pair<int, int> LineAndColumn(std::string_view text, std::size_t offset) {
  int line = 1, column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

}  // namespace engine
