/*
 * One stat call supplies all four fields; the time is folded into nanoseconds, so 2 s and 5 ns
 * become 2000000005, and a failed call gives nothing.
 */
#include "engine/platform/FileIdentity.h"

#include <sys/stat.h>

namespace engine {

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                      static_cast<std::int64_t>(st.st_size),
                      static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

}  // namespace engine
