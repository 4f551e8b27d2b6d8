// Rasters kept on disk between windows, as between two runs of the game: a later window draws
// exactly what the first one rasterised, and an entry that is damaged, or from another version or
// another picture, is never drawn but rasterised again and rewritten.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/backend/sdl/RasterCache.h"
#include "tests/engine/sdl/SdlTestScene.h"

namespace {

namespace fs = std::filesystem;
using sdltest::Near;
using sdltest::Rgb;

class RasterCacheDrawing : public sdltest::SdlScene {
 protected:
  engine::sdl::SdlRuntime::Options RuntimeOptions() override {
    auto o = SdlScene::RuntimeOptions();
    o.rasterCache = Folder();
    return o;
  }
  fs::path Folder() const { return dir_.Path() / "cache" / "rasters"; }

  // Pictures at sizes that do not divide their own, one turned and one seen through a round mask
  // (its silhouette comes from the same raster file).
  void Build() {
    Sprite("halves", {-2, 2, 0}, {3.3f, 2.1f});
    Sprite("disc", {2, 2, 0}, {2.35f, 2.35f});
    Sprite("halves", {-2, -2, 0}, {1.7f, 1.7f})->Object().SetRotation(30);
    Sprite("green", {2, -2, 0}, {2, 2}, "Default", 0, engine::MaskInteraction::VisibleInsideMask);
    Mask({2, -2, 0}, {2.2f, 2.2f}, "disc");
  }

  std::vector<fs::path> Entries() const {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Folder(), ec)) out.push_back(e.path());
    return out;
  }
};

TEST_F(RasterCacheDrawing, ALaterWindowDrawsFromDiskExactlyWhatTheFirstRasterised) {
  Build();
  const engine::sdl::Image first = Shot();
  EXPECT_GT(rt_->Textures().Rasterisations(), 0u);
  EXPECT_EQ(rt_->Textures().DiskLoads(), 0u);
  const std::size_t entries = Entries().size();
  EXPECT_EQ(entries, rt_->Textures().Rasterisations()) << "one file a raster, no temporary file left";

  Reopen();
  Build();
  const engine::sdl::Image second = Shot();
  EXPECT_EQ(rt_->Textures().Rasterisations(), 0u);
  EXPECT_EQ(rt_->Textures().DiskLoads(), entries);
  ASSERT_EQ(second.pixels.size(), first.pixels.size());
  EXPECT_TRUE(second.pixels == first.pixels) << "pixel for pixel";

  // The picture's file changes (a new version of the game's art): its old rasters are not its own.
  dir_.Write("Sprites/disc.svg",
             R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
             R"(<circle cx="50" cy="50" r="50" fill="#ff0000"/></svg>)");
  Reopen();
  Build();
  const engine::sdl::Image changed = Shot();
  EXPECT_EQ(rt_->Textures().Rasterisations(), 2u) << "the new disc and its silhouette's size";
  EXPECT_TRUE(Near(At(changed, 2, 2), Rgb{255, 0, 0}));
  EXPECT_TRUE(Near(At(first, 2, 2), Rgb{255, 255, 255}));
}

TEST_F(RasterCacheDrawing, AnEntryThatCannotBeTrustedIsRasterisedAgainAndRewritten) {
  Sprite("disc", {0, 0, 0}, {2.35f, 2.35f});
  const engine::sdl::Image reference = Shot();
  ASSERT_EQ(Entries().size(), 1u);
  const fs::path entry = Entries().front();
  std::string good;
  {
    std::ifstream in(entry, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(good.size(), 48u);
  // Another picture's entry, for a file that names the wrong content.
  Sprite("halves", {0, 5, 0}, {2.35f, 2.35f});
  Shot();
  std::string other;
  for (const auto& e : Entries())
    if (e != entry) {
      std::ifstream in(e, std::ios::binary);
      other.assign(std::istreambuf_iterator<char>(in), {});
    }
  ASSERT_FALSE(other.empty());

  const auto flip = [](std::size_t at) {
    return [at](std::string& s) { s[at] = static_cast<char>(s[at] ^ 0x5A); };
  };
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
  };
  const Case cases[] = {
      {"cut short by a byte", [](std::string& s) { s.pop_back(); }},
      {"empty", [](std::string& s) { s.clear(); }},
      {"one pixel altered", flip(good.size() / 2)},
      {"the last pixel altered", flip(good.size() - 1)},
      {"not an entry at all", flip(0)},
      {"another format version", flip(8)},
      {"another rasteriser version", flip(12)},
      {"another content hash", flip(16)},
      {"another content length", flip(24)},
      {"another picture's entry under this name", [&other](std::string& s) { s = other; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = good;
    c.damage(bytes);
    std::ofstream(entry, std::ios::binary | std::ios::trunc) << bytes;
    Reopen();
    Sprite("disc", {0, 0, 0}, {2.35f, 2.35f});
    const engine::sdl::Image drawn = Shot();
    EXPECT_EQ(rt_->Textures().DiskLoads(), 0u);
    EXPECT_EQ(rt_->Textures().Rasterisations(), 1u);
    EXPECT_TRUE(drawn.pixels == reference.pixels) << "drawn as rasterised, never from the damaged entry";

    Reopen();
    Sprite("disc", {0, 0, 0}, {2.35f, 2.35f});
    EXPECT_TRUE(Shot().pixels == reference.pixels);
    EXPECT_EQ(rt_->Textures().DiskLoads(), 1u) << "the entry was rewritten whole";
    EXPECT_EQ(rt_->Textures().Rasterisations(), 0u);
  }
}

}  // namespace
