#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace engine::sdl {

// Rasterised SVG pictures kept on disk from one run of the game to the next, so a start does not
// rasterise again what an earlier one already did (most of a first map's load). An entry is named
// by a hash of the picture file's content and the size in pixels, and holds its pixels (ARGB,
// row after row) behind a header that repeats the whole key (content hash and length, size), the
// format version, the rasteriser's version and a checksum of the pixels. Anything that does not
// match (a truncated or altered file, another version of the game or of the rasteriser, a hash
// collision) is not used: the picture is rasterised again and the entry rewritten.
//
// Entries are written to a temporary name and renamed into place, without a flush: a crash may
// lose an entry, and a half-written one fails its checksum. Two games sharing the folder at once
// write whole entries only.
class RasterCache {
 public:
  struct Key {
    uint64_t contentHash = 0;
    uint64_t contentLength = 0;
    int width = 0, height = 0;
  };

  explicit RasterCache(std::filesystem::path folder);

  // The key of `content` (an SVG file's bytes) rasterised at width x height.
  static Key KeyOf(std::string_view content, int width, int height);
  // The entry's pixels (width * height ARGB values), or false when there is none to be trusted.
  bool Load(const Key& key, std::vector<uint32_t>& pixels) const;
  // Writes the entry for `pixels` (width * height values, `pitch` bytes from a row to the next).
  void Store(const Key& key, const void* pixels, int pitch) const;

  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path FileOf(const Key& key) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace engine::sdl
