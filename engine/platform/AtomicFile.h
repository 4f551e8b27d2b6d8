#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Replaces `file` with `bytes` so that a crash, a kill or a power loss at any moment leaves either
// the old content or the new one, never a mix: the bytes go to a temporary file in the same
// folder (a rename is only atomic within one file system), are flushed to the disk, the temporary
// file is renamed over the target, and the folder itself is flushed so the rename survives a power
// loss too. Missing parent folders are created. On failure the target is untouched, the temporary
// file is removed, false is returned and `error` (when given) says what failed and where.
//
// Temporary files are named "<file>.tmp-<pid>-<n>", so two processes saving the same file never
// write into each other's temporary file; ones left by a process that was killed mid-save are
// removed by the next save of the same file.
bool AtomicWriteFile(const std::filesystem::path& file, std::string_view bytes, std::string* error = nullptr);

// Moves a file whose content cannot be used out of the way, to "<file>.damaged-<UTC time>" (with a
// counter when that name is taken), so that starting afresh never destroys what may still be
// rescued by hand. Returns the new path, or nothing when the rename failed.
std::optional<std::filesystem::path> SetAsideDamagedFile(const std::filesystem::path& file);

}  // namespace engine
