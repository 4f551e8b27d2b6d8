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

// Makes `copy` another name of `file` as it is now, replacing what `copy` was with the same care:
// a hard link under a temporary name next to `copy` is renamed over it and the folder is flushed,
// so a kill at any moment leaves the old copy or the new one, and keeping the copy costs no bytes.
// A later AtomicWriteFile of `file` puts a new file in its place and leaves `copy` as it was. Where
// no hard link can be made (some file systems) the bytes are copied with AtomicWriteFile instead.
// On failure `copy` is untouched, false is returned and `error` (when given) says why. Temporary
// files are named and cleared up as AtomicWriteFile's are ("<copy>.tmp-<pid>-<n>").
bool AtomicLinkFile(const std::filesystem::path& file, const std::filesystem::path& copy,
                    std::string* error = nullptr);

// Moves a file whose content cannot be used out of the way, to "<file>.damaged-<UTC time>" (with a
// counter when that name is taken), so that starting afresh never destroys what may still be
// rescued by hand. Returns the new path, or nothing when the rename failed.
std::optional<std::filesystem::path> SetAsideDamagedFile(const std::filesystem::path& file);

}  // namespace engine
