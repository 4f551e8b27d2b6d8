/*
 * Replaces, links and sets aside files so that a reader finds a whole file under the final name.
 * Both writers prepare a temporary name in the target's folder, rename it over the target and then
 * flush the folder; the link variant falls back to the byte writer when no hard link can be made.
 * Making a temporary name also sweeps out those whose process has ended. Failures come back as
 * return values, with errno turned into text where the caller asked for it.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>

#include "engine/core/Resources.h"
#include "engine/platform/DeviceClock.h"

namespace engine {
namespace {

std::string Describe(std::string_view what, const std::filesystem::path& path, int err) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// write may accept only part of the data, so the view shrinks by what was taken: of 10 bytes with
// 4 written, 6 remain for the next round. A call interrupted by a signal is simply repeated.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Temporary files of processes that no longer exist can only be leftovers of a kill mid-save.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& prefix) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    pid_t pid = 0;
    auto [end_pid, result] = std::from_chars(first, last, pid);
    // Only names with digits followed by a dash after the prefix qualify. For "save.tmp-412-0" the
    // parse yields 412 and stops at the dash; "save.tmp-412" or "save.tmp-x" is left alone.
    if (result != std::errc{} || end_pid == first || end_pid == last || *end_pid != '-') continue;
    // This process's own temporaries may belong to a save running on another thread. Zero and
    // negative values must not reach kill, where they address process groups.
    if (pid == ::getpid() || pid <= 0) continue;
    // Signal 0 delivers nothing and only tests for existence. ESRCH alone proves the process is
    // gone; EPERM means that it lives under another user, so its file stays.
    if (::kill(pid, 0) == -1 && errno == ESRCH) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // Some file systems cannot flush a folder (EINVAL); the rename is then as durable as they allow.
  ::fsync(fd);
  ::close(fd);
}

// A fresh temporary name beside `file`, after clearing the ones killed processes left there.
std::filesystem::path TemporaryFor(const std::filesystem::path& folder, const std::filesystem::path& file) {
  // Shared by all targets, so two threads saving the same file at once get different names.
  static std::atomic<unsigned> counter{0};
  const std::string prefix = file.filename().string() + ".tmp-";
  RemoveStaleTemporaries(folder, prefix);
  return folder / (prefix + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)));
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  // A bare name such as "a.txt" has an empty parent, which cannot be opened as a folder; "."
  // stands for the working folder.
  return file.parent_path().empty() ? "." : file.parent_path();
}

}  // namespace

bool AtomicWriteFile(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
  if (file.filename().empty()) {
    SetError(error, "cannot write " + file.string() + ": not a file name");
    return false;
  }
  const std::filesystem::path folder = FolderOf(file);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    SetError(error, "cannot create folder " + folder.string() + ": " + ec.message());
    return false;
  }

  const std::filesystem::path temp = TemporaryFor(folder, file);

  // O_EXCL makes the open fail if the name already exists, rather than writing into somebody
  // else's file.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    SetError(error, Describe("cannot create", temp, errno));
    return false;
  }
  auto fail = [&](std::string_view what, const std::filesystem::path& where) {
    // errno is read first, because unlink may overwrite it before the message is built.
    const int err = errno;
    ::unlink(temp.c_str());
    SetError(error, Describe(what, where, err));
    return false;
  };
  if (!WriteAll(fd, bytes)) {
    // close may change errno, so the cause of the failed write is kept and put back for the lambda
    // to read.
    const int err = errno;
    ::close(fd);
    errno = err;
    return fail("cannot write", temp);
  }
  // The content must reach the disk before the rename; otherwise a power loss could leave the new
  // name pointing at missing data.
  if (::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return fail("cannot flush", temp);
  }
  if (::close(fd) != 0) return fail("cannot close", temp);
  if (::rename(temp.c_str(), file.c_str()) != 0) return fail("cannot replace", file);
  SyncFolder(folder);
  return true;
}

bool AtomicLinkFile(const std::filesystem::path& file, const std::filesystem::path& copy,
                    std::string* error) {
  if (copy.filename().empty()) {
    SetError(error, "cannot write " + copy.string() + ": not a file name");
    return false;
  }
  const std::filesystem::path folder = FolderOf(copy);
  const std::filesystem::path temp = TemporaryFor(folder, copy);
  // The link goes to a temporary name because link refuses an existing target, while rename
  // replaces it in one step.
  if (::link(file.c_str(), temp.c_str()) == 0) {
    if (::rename(temp.c_str(), copy.c_str()) == 0) {
      SyncFolder(folder);
      return true;
    }
    const int err = errno;
    ::unlink(temp.c_str());
    SetError(error, Describe("cannot replace", copy, err));
    return false;
  }
  auto bytes = ReadFile(file);
  if (!bytes) {
    SetError(error, "cannot read " + file.string());
    return false;
  }
  return AtomicWriteFile(copy, *bytes, error);
}

std::optional<std::filesystem::path> SetAsideDamagedFile(const std::filesystem::path& file) {
  char stamp[32];
  const std::time_t now = std::chrono::system_clock::to_time_t(DeviceClock::Now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  const std::string base = file.string() + ".damaged-" + stamp;
  // The first try uses the bare stamp, later ones add "-2", "-3" and so on up to "-999", after
  // which the function gives up.
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path target = n == 1 ? base : base + "-" + std::to_string(n);
    std::error_code ec;
    if (std::filesystem::exists(target, ec)) continue;
    // link + unlink instead of rename: rename would silently replace a file that appeared meanwhile.
    if (::link(file.c_str(), target.c_str()) == 0) {
      ::unlink(file.c_str());
      return target;
    }
    if (errno != EEXIST) {
      // File systems without hard links: fall back to a plain rename.
      if (::rename(file.c_str(), target.c_str()) == 0) return target;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace engine
