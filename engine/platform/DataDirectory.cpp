#include "engine/platform/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  std::filesystem::path override;
  std::filesystem::path lastHandedOut;  // created (or tried) already
};

State& GetState() {
  static State state;
  return state;
}

const char* Env(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

std::filesystem::path HomeFolder() {
  if (const char* home = Env("HOME")) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return {};
}

std::filesystem::path Choose(const std::filesystem::path& override) {
  if (!override.empty()) return override;
  if (const char* dir = Env("TELLIMOOR_DATA_DIR")) return dir;
  if (const char* xdg = Env("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "tellimoor";
  const auto home = HomeFolder();
  if (!home.empty()) return home / ".local" / "share" / "tellimoor";
  // No home at all (a stripped service account): keep the files beside the working folder.
  return ".tellimoor";
}

}  // namespace

void DataDirectory::SetOverride(std::filesystem::path folder) {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  s.override = std::move(folder);
}

std::filesystem::path DataDirectory::Path() {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::absolute(Choose(s.override), ec).lexically_normal();
  if (ec) folder = Choose(s.override);
  if (folder.filename().empty() && folder.has_relative_path())
    folder = folder.parent_path();  // "a/b/" -> "a/b"
  if (folder != s.lastHandedOut) {
    s.lastHandedOut = folder;
    std::filesystem::create_directories(folder, ec);
    // Logged once per folder; every save into it reports its own failure as well.
    if (ec) Log::Error("data directory " + folder.string() + " cannot be created: " + ec.message());
  }
  return folder;
}

}  // namespace engine
