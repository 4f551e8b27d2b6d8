#include "data/ProfileFile.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "data/DataEncryptor.h"
#include "data/XMLParser.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/FileIdentity.h"

namespace {

using engine::FileIdentity;
using engine::IdentityOf;

// What a file looked like when this process last knew it to be good. A file that still looks the
// same need not be read again before it becomes the backup, which keeps a save to one write.
struct KnownGood {
  std::mutex mutex;
  std::map<std::string, FileIdentity> files;
  // What this process last wrote to each file: a save of the same bytes to a file that still
  // looks as it was left is not written again (no new file, no fsync, the backup unchanged).
  std::map<std::string, std::string> written;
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

void MarkWritten(const std::filesystem::path& file, std::string_view bytes) {
  KnownGood& k = Known();
  std::lock_guard lock(k.mutex);
  k.written[file.string()] = std::string(bytes);
}

// True when `file` holds exactly `bytes` now. What this process wrote itself is known without
// reading; any other file (one an earlier run wrote) is read, which costs far less than a write.
bool HoldsAlready(const std::filesystem::path& file, std::string_view bytes) {
  auto id = IdentityOf(file);
  if (!id || id->size != static_cast<std::int64_t>(bytes.size())) return false;
  {
    KnownGood& k = Known();
    std::lock_guard lock(k.mutex);
    auto good = k.files.find(file.string());
    auto last = k.written.find(file.string());
    if (good != k.files.end() && good->second == *id && last != k.written.end()) return last->second == bytes;
  }
  const auto onDisk = engine::ReadFile(file);
  if (!onDisk || *onDisk != bytes) return false;
  MarkGood(file);
  MarkWritten(file, bytes);
  return true;
}

bool IsKnownGood(const std::filesystem::path& file) {
  auto id = IdentityOf(file);
  KnownGood& k = Known();
  std::lock_guard lock(k.mutex);
  auto it = k.files.find(file.string());
  return id && it != k.files.end() && it->second == *id;
}

// Backups found to be no help, as they were then: a file lost once is not reported again (by a
// second read in the same run) while its backup stays the same.
std::map<std::string, FileIdentity>& ReportedBad() {
  static std::map<std::string, FileIdentity> files;
  return files;
}

void ReportBad(const std::filesystem::path& backup) {
  auto id = IdentityOf(backup);
  KnownGood& k = Known();
  std::lock_guard lock(k.mutex);
  if (id) ReportedBad()[backup.string()] = *id;
}

bool IsReportedBad(const std::filesystem::path& backup) {
  auto id = IdentityOf(backup);
  KnownGood& k = Known();
  std::lock_guard lock(k.mutex);
  auto it = ReportedBad().find(backup.string());
  return id && it != ReportedBad().end() && it->second == *id;
}

// Why an entry of the profile folder that is there is not a file, or "".
std::string NotAFile(const std::filesystem::path& entry) {
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(entry, ec);
  if (ec || std::filesystem::is_regular_file(status)) return {};
  return std::filesystem::is_directory(status) ? "it is a folder, not a file" : "it is not a file";
}

// A backup that is not a file could never be replaced by the next save's hard link.
void SetAsideIfNotAFile(const std::filesystem::path& backup) {
  const std::string why = NotAFile(backup);
  if (why.empty()) return;
  if (auto aside = engine::SetAsideDamagedFile(backup))
    engine::Log::Warning("profile: " + backup.filename().string() + " is damaged (" + why + "); kept as " +
                         aside->filename().string());
}

// A good file's backup is looked at too: a damaged one would be no help the day the file is lost.
// It is said once (while it stays the same), and the next save replaces it.
// A backup this process made from a good file and that still looks as it did is not read again.
void CheckBackup(const std::filesystem::path& backup, bool encrypted) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(backup, ec)) || IsReportedBad(backup) ||
      IsKnownGood(backup))
    return;
  if (!NotAFile(backup).empty()) return SetAsideIfNotAFile(backup);
  std::string why;
  const auto bytes = engine::ReadFile(backup);
  if (!bytes)
    why = "it cannot be read";
  else if (XMLParser::ParseContent(*bytes, encrypted, &why))
    return;
  engine::Log::Warning("profile: " + backup.filename().string() + " is damaged (" + why +
                       "); the next save replaces it");
  ReportBad(backup);
}

// The document of each profile file as this process last read it good, with the bytes it came
// from: the same bytes read again under the same key decipher and parse to the same document.
struct ParsedFile {
  std::string bytes;
  bool encrypted = false;
  std::string key;
  std::shared_ptr<const pugi::xml_document> document;
};

std::map<std::string, ParsedFile>& Parsed() {
  static std::map<std::string, ParsedFile> files;
  return files;
}

std::shared_ptr<const pugi::xml_document> ParsedBefore(const std::filesystem::path& file,
                                                       std::string_view bytes, bool encrypted) {
  KnownGood& k = Known();
  std::lock_guard lock(k.mutex);
  auto it = Parsed().find(file.string());
  if (it == Parsed().end() || it->second.encrypted != encrypted || it->second.bytes != bytes ||
      it->second.key != DataEncryptor::KeyNumber())
    return nullptr;
  return it->second.document;
}

void KeepParsed(const std::filesystem::path& file, std::string bytes, bool encrypted,
                std::shared_ptr<const pugi::xml_document> document) {
  KnownGood& k = Known();
  std::lock_guard lock(k.mutex);
  Parsed()[file.string()] = {std::move(bytes), encrypted, DataEncryptor::KeyNumber(), std::move(document)};
}

}  // namespace

std::filesystem::path BackupPathOf(const std::filesystem::path& file) {
  return file.string() + ".bak";
}

bool ReplaceKeepingBackup(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
  std::error_code ec;
  // The same content again changes nothing, unless the backup needs the repair a save brings.
  const std::filesystem::path backup = BackupPathOf(file);
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(backup, ec)) &&
      !IsReportedBad(backup) && HoldsAlready(file, bytes))
    return true;
  SetAsideIfNotAFile(BackupPathOf(file));
  if (std::filesystem::is_regular_file(file, ec)) {
    std::string why;
    if (IsKnownGood(file) || XMLParser::ParseFile(file, true, &why)) {
      // The version replaced stays as the backup: a hard link, so keeping it costs no copy.
      std::string linkError;
      if (engine::AtomicLinkFile(file, backup, &linkError))
        MarkGood(backup);  // the same file as the good one, under its second name
      else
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
  MarkWritten(file, bytes);
  return true;
}

ProfileReadResult ReadProfileFile(const std::filesystem::path& file, bool encrypted,
                                  const ProfileDocumentReader& reader) {
  std::error_code ec;
  const std::filesystem::path backup = BackupPathOf(file);
  const std::string name = file.filename().string();
  std::string line;
  bool aside = false;
  if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
    std::string why = NotAFile(file);
    std::optional<std::string> bytes;
    if (!why.empty()) {
      // Set aside like any damaged file below.
    } else if (bytes = engine::ReadFile(file); !bytes) {
      why = "cannot be read";
    } else if (const auto parsed = ParsedBefore(file, *bytes, encrypted); parsed && reader(*parsed).empty()) {
      MarkGood(file);
      CheckBackup(backup, encrypted);
      return {ProfileReadOutcome::Read, {}};
    } else if (std::shared_ptr<const pugi::xml_document> doc =
                   XMLParser::ParseContent(*bytes, encrypted, &why)) {
      why = reader(*doc);
      if (why.empty()) {
        KeepParsed(file, std::move(*bytes), encrypted, std::move(doc));
        MarkGood(file);
        CheckBackup(backup, encrypted);
        return {ProfileReadOutcome::Read, {}};
      }
    }
    line = "profile: " + name + " is damaged (" + why + ")";
    const auto asideAs = engine::SetAsideDamagedFile(file);
    aside = asideAs.has_value();
    line += aside ? "; kept as " + asideAs->filename().string() : "; it could not be moved aside";
  } else {
    // Nothing else removes a profile file, so its backup is the player's last good state.
    if (!std::filesystem::exists(backup, ec) || IsReportedBad(backup))
      return {ProfileReadOutcome::Missing, {}};
    line = "profile: " + name + " is missing";
    aside = true;  // nothing is in the way of the copy
  }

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
        return {ProfileReadOutcome::RestoredFromBackup, {}};
      }
    }
    ReportBad(backup);
  }
  return {ProfileReadOutcome::Lost, line + "; the backup is no help (" + backupWhy + ")"};
}
