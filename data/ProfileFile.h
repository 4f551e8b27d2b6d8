#pragma once
#include <filesystem>
#include <functional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

// How a profile file is kept safe on disk.
//
// Saving: the new content replaces the file atomically (engine::AtomicWriteFile), and the version
// it replaces becomes "<file>.bak" (engine::AtomicLinkFile: a hard link, so keeping it costs no
// copy). A process killed at any moment leaves the old or the new file in place and a readable
// backup. A file that is about to be replaced is only made the backup when it is known to be good
// (this process wrote or read it, or it deciphers and parses); a damaged one is set aside instead
// and the older backup stays.
//
// Reading: a file that does not decipher, parse or hold what its reader needs is never thrown
// away. It is renamed "<file>.damaged-<time>", the backup is tried the same way and, when good,
// copied back in its place. A missing file is treated the same way: its backup, when there is
// one, is tried and copied back. A file restored from its backup gives one log line saying what
// was wrong; one that is lost (damaged or missing, and the backup no help) is left to the caller,
// who knows what the record does without it and says so in one line with the note it is given.

std::filesystem::path BackupPathOf(const std::filesystem::path& file);

// Writes `bytes` as `file` as described above; bytes this process wrote last to a file still as it
// left it are not written again (the file and its backup stay). False (with `error`) when the new content
// could not be written; the file is then as it was.
bool ReplaceKeepingBackup(const std::filesystem::path& file, std::string_view bytes,
                          std::string* error = nullptr);

enum class ProfileReadOutcome {
  Missing,             // no such file and no backup (or only one already reported as no help)
  Read,                // the file was good
  RestoredFromBackup,  // the file was damaged (and set aside) or missing; the backup was good and is back
  Lost,                // the file was damaged (and set aside) or missing, and the backup no help
};

struct ProfileReadResult {
  ProfileReadOutcome outcome = ProfileReadOutcome::Missing;
  // With Lost: the start of the caller's log line, what was wrong with the file and its backup.
  std::string note;
};

// Takes what it needs from a document and returns "", or says what is missing or wrong. It may be
// called twice (file, then backup) and must keep nothing from a call that fails.
using ProfileDocumentReader = std::function<std::string(const pugi::xml_document&)>;

ProfileReadResult ReadProfileFile(const std::filesystem::path& file, bool encrypted,
                                  const ProfileDocumentReader& reader);

// True when the outcome gave the reader a document.
inline bool WasRead(ProfileReadOutcome outcome) {
  return outcome == ProfileReadOutcome::Read || outcome == ProfileReadOutcome::RestoredFromBackup;
}
