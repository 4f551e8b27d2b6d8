#include "data/ProfileFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

#include "data/XMLParser.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/AtomicFile.h"

namespace {

// What a file looked like when this process last knew it to be good. A file that still looks the
// same need not be read again before it becomes the backup, which keeps a save to one write.
struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modifiedNs = 0;
  bool operator==(const Identity&) const = default;
};

std::optional<Identity> IdentityOf(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return std::nullopt;
  return Identity{st.st_dev, st.st_ino, st.st_size,
                  static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

struct KnownGood {
  std::mutex mutex;
  std::map<std::string, Identity> files;
};

KnownGood& Known() {
  static KnownGood known;
  return known;
}

void MarkGood(const std::filesystem::path& file) {
  auto id = IdentityOf(file);
  KnownGood& k = Known();
  std::lock_guard lock(k.mutex);
  if (id)
    k.files[file.string()] = *id;
  else
    k.files.erase(file.string());
}

bool IsKnownGood(const std::filesystem::path& file) {
  auto id = IdentityOf(file);
  KnownGood& k = Known();
  std::lock_guard lock(k.mutex);
  auto it = k.files.find(file.string());
  return id && it != k.files.end() && it->second == *id;
}

// Makes the backup the file as it is now, atomically: link under a staging name, then rename over
// the backup. Without hard links (some file systems) the bytes are copied instead.
bool LinkAsBackup(const std::filesystem::path& file, std::string& error) {
  const std::filesystem::path backup = BackupPathOf(file);
  const std::filesystem::path staging = file.string() + ".bak-new";
  ::unlink(staging.c_str());  // left by a save that was killed here
  if (::link(file.c_str(), staging.c_str()) == 0) {
    if (::rename(staging.c_str(), backup.c_str()) == 0) return true;
    error = std::strerror(errno);
    ::unlink(staging.c_str());
    return false;
  }
  auto bytes = engine::ReadFile(file);
  if (!bytes) {
    error = "cannot read the file";
    return false;
  }
  return engine::AtomicWriteFile(backup, *bytes, &error);
}

}  // namespace

std::filesystem::path BackupPathOf(const std::filesystem::path& file) {
  return file.string() + ".bak";
}

bool ReplaceKeepingBackup(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) {
    std::string why;
    if (IsKnownGood(file) || XMLParser::ParseFile(file, true, &why)) {
      std::string linkError;
      if (!LinkAsBackup(file, linkError))
        engine::Log::Warning("profile: cannot keep a backup of " + file.filename().string() + " (" +
                             linkError + "); saving without one");
    } else if (auto aside = engine::SetAsideDamagedFile(file)) {
      engine::Log::Warning("profile: " + file.filename().string() + " was damaged before this save (" + why +
                           "); kept as " + aside->filename().string() + ", the backup stays as it was");
    } else {
      engine::Log::Error("profile: " + file.filename().string() + " was damaged before this save (" + why +
                         ") and could not be moved aside; it is replaced");
    }
  }
  if (!engine::AtomicWriteFile(file, bytes, error)) return false;
  MarkGood(file);
  return true;
}

ProfileReadOutcome ReadProfileFile(const std::filesystem::path& file, bool encrypted,
                                   const ProfileDocumentReader& reader) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return ProfileReadOutcome::Missing;
  std::string why;
  if (auto doc = XMLParser::ParseFile(file, encrypted, &why)) {
    why = reader(*doc);
    if (why.empty()) {
      MarkGood(file);
      return ProfileReadOutcome::Read;
    }
  }

  std::string line = "profile: " + file.filename().string() + " is damaged (" + why + ")";
  const auto aside = engine::SetAsideDamagedFile(file);
  line += aside ? "; kept as " + aside->filename().string() : "; it could not be moved aside";

  const std::filesystem::path backup = BackupPathOf(file);
  std::string backupWhy = "there is none";
  if (std::filesystem::exists(backup, ec)) {
    auto bytes = engine::ReadFile(backup);
    backupWhy = "it cannot be read";
    if (bytes) {
      if (auto doc = XMLParser::ParseContent(*bytes, encrypted, &backupWhy)) backupWhy = reader(*doc);
      if (backupWhy.empty()) {
        // Put the good copy back only once the damaged file is safely aside.
        if (aside) {
          std::string writeError;
          if (engine::AtomicWriteFile(file, *bytes, &writeError))
            MarkGood(file);
          else
            line += "; the backup could not be copied back (" + writeError + ")";
        }
        engine::Log::Warning(line + "; restored from the backup");
        return ProfileReadOutcome::RestoredFromBackup;
      }
    }
  }
  engine::Log::Error(line + "; the backup is no help (" + backupWhy + "); starting from a new record");
  return ProfileReadOutcome::Damaged;
}
