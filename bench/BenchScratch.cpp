#include "bench/BenchScratch.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/DataDirectory.h"

namespace bench {
namespace {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "tellimoor-bench-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) {
      // Nowhere to put the player files but the player's own folder: better not to run at all.
      std::fprintf(stderr, "tellimoor-bench: cannot make a temporary folder (%s)\n", pattern.c_str());
      std::exit(2);
    }
    path_ = pattern;
    engine::DataDirectory::SetOverride(path_ / "data");
    engine::CacheDirectory::SetOverride(path_ / "cache");
  }
  ~ScratchFolder() {
    engine::DataDirectory::SetOverride({});
    engine::CacheDirectory::SetOverride({});
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Made during start-up, so that even a benchmark that never asks for it plays in it.
[[maybe_unused]] const bool kMadeAtStart = (Scratch(), true);

}  // namespace

const std::filesystem::path& Scratch() {
  static const ScratchFolder folder;
  return folder.Path();
}

std::filesystem::path ScratchDataDirectory() {
  return Scratch() / "data";
}

std::filesystem::path ScratchRasterCache() {
  return Scratch() / "cache" / "rasters";
}

}  // namespace bench
