/*
 * Turns a key into a file name and moves pixels between memory and that file, with plain POSIX
 * calls. Store packs header and rows into one buffer, writes it under a temporary name and renames
 * it; Load accepts a file only after its length, header and pixel checksum agree with the key.
 * Both sides depend on the same header layout and hash, so a change to either needs a new kFormat.
 * Failures are never reported as errors: Load returns false and Store simply leaves no new entry.
 */
#include "engine/backend/sdl/RasterCache.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

namespace engine::sdl {
namespace {

// Bumped whenever what an entry holds, or how a picture is rasterised by our side, changes.
constexpr uint32_t kFormat = 1;
// Eight characters with no terminating zero, so it is copied and compared by sizeof, not as a
// string.
constexpr char kMagic[8] = {'T', 'M', 'R', 'A', 'S', 'T', 'E', 'R'};

struct Header {
  char magic[8];
  uint32_t format;
  uint32_t rasteriser;  // the SDL_image version that rasterised the pixels
  uint64_t contentHash;
  uint64_t contentLength;
  uint32_t width, height;
  uint64_t checksum;  // of the pixels
};
// The struct goes to disk as raw bytes and Load computes the expected file length from its size,
// so padding or a changed field must not slip in unnoticed: 8 + 4 + 4 + 8 + 8 + 4 + 4 + 8 = 48.
static_assert(sizeof(Header) == 48);

// Packs the linked library's version, not the one compiled against, into one number: 2.6.3 gives
// 0x020603.
uint32_t RasteriserVersion() {
  const SDL_version* v = IMG_Linked_Version();
  return (static_cast<uint32_t>(v->major) << 16) | (static_cast<uint32_t>(v->minor) << 8) | v->patch;
}

uint64_t Mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

// A 64-bit hash that reads eight bytes a step: a full-screen picture's megabytes are checked in
// well under a millisecond. Not for adversaries, only for telling content apart and catching
// damage.
uint64_t Hash(const void* data, std::size_t size, uint64_t seed) {
  const auto* p = static_cast<const unsigned char*>(data);
  uint64_t a = seed ^ 0x9E3779B97F4A7C15ull, b = ~seed;
  std::size_t i = 0;
  for (; i + 16 <= size; i += 16) {
    uint64_t x, y;
    std::memcpy(&x, p + i, 8);
    std::memcpy(&y, p + i + 8, 8);
    a = (a ^ x) * 0x87C37B91114253D5ull;
    a = (a << 31) | (a >> 33);
    b = (b ^ y) * 0x4CF5AD432745937Full;
    b = (b << 29) | (b >> 35);
  }
  // Up to 15 bytes remain, folded in one at a time; the modulo keeps the shift below 64, beyond
  // which it would be undefined. For 20 bytes, one step takes 16 and the last four land at shifts
  // 0, 8, 16 and 24.
  uint64_t tail = 0;
  for (int shift = 0; i < size; ++i, shift += 8) tail ^= static_cast<uint64_t>(p[i]) << (shift % 64);
  return Mix(a ^ Mix(b + tail) ^ size);
}

// The whole of `size` bytes read or written, through as many calls as the kernel takes.
template <class Buffer, class Call>
bool Whole(int fd, Buffer* at, std::size_t size, Call call) {
  while (size > 0) {
    const ssize_t n = call(fd, at, size);
    // Zero from read means the file ended early, so it counts as failure just as an error does; a
    // short count only advances the position.
    if (n <= 0) return false;
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, void* into, std::size_t size) {
  return Whole(fd, static_cast<char*>(into), size,
               [](int f, char* p, std::size_t n) { return ::read(f, p, n); });
}

bool WriteAll(int fd, const void* from, std::size_t size) {
  return Whole(fd, static_cast<const char*>(from), size,
               [](int f, const char* p, std::size_t n) { return ::write(f, p, n); });
}

}  // namespace

RasterCache::RasterCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

RasterCache::Key RasterCache::KeyOf(std::string_view content, int width, int height) {
  return {Hash(content.data(), content.size(), 0), content.size(), width, height};
}

// The content length is not in the name, so contents with equal hashes and sizes share a file and
// Load tells them apart by the header.
std::filesystem::path RasterCache::FileOf(const Key& key) const {
  char name[64];
  std::snprintf(name, sizeof name, "%016llx-%dx%d.raster", static_cast<unsigned long long>(key.contentHash),
                key.width, key.height);
  return folder_ / name;
}

bool RasterCache::Load(const Key& key, std::vector<uint32_t>& pixels) const {
  if (key.width <= 0 || key.height <= 0) return false;
  const int fd = ::open(FileOf(key).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const std::size_t count = static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height);
  struct stat st {};
  Header h{};
  // The order matters: the length is checked first, so a 2x3 picture must be exactly 48 + 24 = 72
  // bytes, and pixels stays untouched until the header matches.
  bool ok = ::fstat(fd, &st) == 0 && static_cast<std::size_t>(st.st_size) == sizeof h + count * 4 &&
            ReadAll(fd, &h, sizeof h) && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 &&
            h.format == kFormat && h.rasteriser == RasteriserVersion() && h.contentHash == key.contentHash &&
            h.contentLength == key.contentLength && h.width == static_cast<uint32_t>(key.width) &&
            h.height == static_cast<uint32_t>(key.height);
  if (ok) {
    pixels.resize(count);
    // A failure here leaves pixels already overwritten, so callers may use them only when the
    // result is true.
    ok = ReadAll(fd, pixels.data(), count * 4) &&
         Hash(pixels.data(), count * 4, key.contentHash) == h.checksum;
  }
  ::close(fd);
  return ok;
}

void RasterCache::Store(const Key& key, const void* pixels, int pitch) const {
  if (key.width <= 0 || key.height <= 0) return;
  const std::size_t row = static_cast<std::size_t>(key.width) * 4;
  std::string bytes(sizeof(Header) + row * static_cast<std::size_t>(key.height), '\0');
  // Rows are packed without the source's padding: at width 3 and pitch 16, row 2 is read from byte
  // 32 and written at 48 + 24 = 72.
  for (int y = 0; y < key.height; ++y)
    std::memcpy(bytes.data() + sizeof(Header) + row * static_cast<std::size_t>(y),
                static_cast<const char*>(pixels) + static_cast<std::ptrdiff_t>(pitch) * y, row);
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.format = kFormat;
  h.rasteriser = RasteriserVersion();
  h.contentHash = key.contentHash;
  h.contentLength = key.contentLength;
  h.width = static_cast<uint32_t>(key.width);
  h.height = static_cast<uint32_t>(key.height);
  h.checksum = Hash(bytes.data() + sizeof h, bytes.size() - sizeof h, key.contentHash);
  std::memcpy(bytes.data(), &h, sizeof h);

  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  // Shared by all instances; with the process id it keeps simultaneous writers, threads or
  // processes, off each other's temporary file.
  static std::atomic<unsigned> serial{0};
  const std::filesystem::path target = FileOf(key);
  const std::filesystem::path temporary =
      target.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;  // a cache that cannot be written is only slower
  const bool written = WriteAll(fd, bytes.data(), bytes.size());
  // Closed even after a failed write, and its result counts because a write error may surface only
  // here.
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temporary.c_str(), target.c_str()) != 0) ::unlink(temporary.c_str());
}

}  // namespace engine::sdl
