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
  std::string lastChosen;               // what lastHandedOut was made from, when that was absolute
};

// Where one kind of folder is looked for: its own variable, the XDG variable, the place under
// the home folder that XDG names as the default, and the last resort beside the working folder.
struct Places {
  const char* ownVariable;
  const char* xdgVariable;
  const char* underHome[2];
  const char* fallback;
  const char* what;  // for the log
};

constexpr Places kData{"TELLIMOOR_DATA_DIR", "XDG_DATA_HOME", {".local", "share"}, ".tellimoor", "data"};
constexpr Places kCache{
    "TELLIMOOR_CACHE_DIR", "XDG_CACHE_HOME", {".cache", nullptr}, ".tellimoor-cache", "cache"};

State& DataState() {
  static State state;
  return state;
}
State& CacheState() {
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

std::filesystem::path Choose(const Places& places, const std::filesystem::path& override) {
  if (!override.empty()) return override;
  if (const char* dir = Env(places.ownVariable)) return dir;
  if (const char* xdg = Env(places.xdgVariable); xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "tellimoor";
  auto home = HomeFolder();
  if (!home.empty()) {
    for (const char* part : places.underHome)
      if (part) home /= part;
    return home / "tellimoor";
  }
  // No home at all (a stripped service account): keep the files beside the working folder.
  return places.fallback;
}

void SetOverrideOf(State& s, std::filesystem::path folder) {
  std::lock_guard lock(s.mutex);
  s.override = std::move(folder);
}

std::filesystem::path PathOf(const Places& places, State& s) {
  std::lock_guard lock(s.mutex);
  // Asked for often (the reminders look every second of play): the folder is normalised again only
  // when what it is chosen from has changed.
  const std::filesystem::path chosen = Choose(places, s.override);
  if (chosen.is_absolute() && !s.lastHandedOut.empty() && chosen.native() == s.lastChosen)
    return s.lastHandedOut;
  s.lastChosen = chosen.is_absolute() ? chosen.native() : std::string{};
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::absolute(chosen, ec).lexically_normal();
  if (ec) folder = chosen;
  if (folder.filename().empty() && folder.has_relative_path())
    folder = folder.parent_path();  // "a/b/" -> "a/b"
  if (folder != s.lastHandedOut) {
    s.lastHandedOut = folder;
    std::filesystem::create_directories(folder, ec);
    // Logged once per folder; every save into it reports its own failure as well.
    if (ec)
      Log::Error(std::string(places.what) + " directory " + folder.string() +
                 " cannot be created: " + ec.message());
  }
  return folder;
}

}  // namespace

void DataDirectory::SetOverride(std::filesystem::path folder) {
  SetOverrideOf(DataState(), std::move(folder));
}

std::filesystem::path DataDirectory::Path() {
  return PathOf(kData, DataState());
}

void CacheDirectory::SetOverride(std::filesystem::path folder) {
  SetOverrideOf(CacheState(), std::move(folder));
}

std::filesystem::path CacheDirectory::Path() {
  return PathOf(kCache, CacheState());
}

}  // namespace engine
