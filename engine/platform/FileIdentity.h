#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>

namespace engine {

// Which file a path names at one moment, and how it looked then: two equal identities mean the
// file was neither replaced (a save through AtomicWriteFile makes a new file) nor written in place
// in between, as far as the file system's clock can tell. Lets a caller trust a file it wrote or
// checked earlier without reading it again.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const FileIdentity&) const = default;
};

// Nothing when there is no such file (or it cannot be looked at).
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& file);

}  // namespace engine
