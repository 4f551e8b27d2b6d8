#pragma once
#include <SDL_rect.h>

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine::sdl {

class RasterCache;
struct CpuPicture;

// Sprite textures by resource path ("Sprites/Cookies/blue", an .svg or a .png under the resource
// folder). SVG sprites are rasterised at the whole-pixel size they are drawn at, so they stay
// sharp at any window size and on high-density screens, and a sprite drawn at its raster's size is
// a plain copy (scaling is what costs most on the software renderer). Rasterising takes about a
// millisecond or two a sprite (reading its file, most of it), so it is kept out of the frames where
// a sprite changes size: a sprite asked for at a size it has no raster of is drawn scaled from the
// nearest raster it has (the smallest at least as large, else the largest) while that one is near
// enough (grown by at most kMostGrown, shrunk to no less than 1 / kMostShrunk), and gets a raster
// of its own once the size has stayed the same for kSettleFrames frames, unless the nearest one is
// so close (kCloseGrown, kCloseShrunk) or the size so small (kTiny pixels or less) that its own
// would show nothing more. A scale tween thus makes one only now and then until it ends. A raster
// that is too far off, or settled, is made while the frame's time budget for them lasts (so one
// at most in a frame that has rasterised nothing else); the nearest one stands in meanwhile. A
// sprite seen for the first time is always rasterised, up to a second, larger budget a frame (a
// new screen's pictures on a first start, with nothing on disk yet, show within a few frames);
// past it, new sprites wait for the next frame, so a burst of first appearances spreads over a few
// frames instead of stalling one. Effects appear in the middle of play: their pictures are made
// ahead, in quiet frames (PictureWarmUp). Mask silhouettes never
// wait, and are rasterised at their size while the frame's budget lasts. PNG sprites load once at
// their own size and are scaled when drawn.
//
// With a raster cache on disk (SetDiskCache), an SVG raster made by an earlier run is read back
// instead of rasterised again, and every new one is written there for the next run. Reading one
// back takes a fraction of rasterising it, so it has a budget of its own a frame
// (kDiskSecondsPerFrame): a scene opened again shows whole in its first frame.
//
// Textures not used for a while are dropped once the cache holds more than its budget. A path
// that does not load logs one warning and draws nothing.
class TextureCache {
 public:
  enum class Variant { Normal, Silhouette };  // silhouette: white with the sprite's alpha (masks)

  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // texture pixels
    bool opaque = false;        // every pixel fully opaque: drawn without blending, masks as rectangles
    // The largest rectangle of wholly opaque pixels of a raster that is not opaque throughout
    // (the inside of a round button), when it is a good part of it; empty otherwise.
    int coreX = 0, coreY = 0, coreW = 0, coreH = 0;
    SDL_Texture* solid = nullptr;  // the raster in the window's pixel format (see SetSolidFormat)
    // The texture for a copy without blending: the solid one when drawing into the window.
    SDL_Texture* Unblended(bool intoWindow) const { return intoWindow && solid ? solid : texture; }
    // The raster's pixels on the processor, when kept (SetKeepPixels).
    std::shared_ptr<const CpuPicture> cpu;
  };

  static constexpr int kSettleFrames = 3;
  static constexpr double kMostGrown = 1.2, kMostShrunk = 2.0;
  // Near enough to stand in for good: no raster of its own is made.
  static constexpr double kCloseGrown = 1.02, kCloseShrunk = 1.25;
  static constexpr int kTiny = 16;  // pixels a side
  static constexpr double kDiskSecondsPerFrame = 0.004;

  explicit TextureCache(SDL_Renderer* renderer, std::size_t budgetBytes = 96u << 20,
                        double rasterSecondsPerFrame = 0.004, double newSpriteSecondsPerFrame = 0.006);
  ~TextureCache();
  // Rasters kept on disk in `folder` from run to run; an empty path turns that off.
  void SetDiskCache(const std::filesystem::path& folder);
  // The software renderer copies a picture into the window without blending by a plain memory
  // copy only when both have the same pixel format, and converts every pixel otherwise (the
  // window has no alpha channel): opaque rasters get a second texture in the window's `format`
  // for those copies. SDL_PIXELFORMAT_UNKNOWN (0) for none.
  void SetSolidFormat(uint32_t format) { solidFormat_ = format; }
  // The software renderer's pictures are blended by our own code (BlendIntoTarget), which reads
  // them on the processor: every raster keeps its pixels there beside the texture (an opaque one's
  // untinted draw is a plain copy of them).
  void SetKeepPixels(bool keep) { keepPixels_ = keep; }
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // A texture for drawing `sprite` over `width` x `height` pixels, ideally of exactly that size
  // (rounded); null when the sprite is missing, or new and this frame's time for it is spent.
  // `sampled`: the caller draws a raster of another size by sampling it (the sprite layer), so a
  // near one stands in while the size changes and a close one (kCloseGrown, kCloseShrunk) serves
  // for good; other callers copy it scaled, blurred, and get a raster of each size they ask for.
  const Entry* Get(const std::string& sprite, float width, float height, Variant variant = Variant::Normal,
                   bool sampled = false);
  // The raster side for an upright box side of `exact` pixels that came out `rounded` where it
  // lands. A side of no whole number of pixels comes out a pixel longer or shorter depending on
  // where it lands between pixels, so a picture scrolling by would ask for two rasters (a few
  // milliseconds each for a detailed picture) of the same picture: it gets the longer one wherever
  // it lands, copied at its own size. A side of whole pixels gets exactly its own.
  static float UprightSide(int rounded, float exact);
  // The sprite's own aspect (width / height), 1 when unknown.
  float Aspect(const std::string& sprite);

  // Marks the start of a frame: textures used in the current frame are never evicted.
  void BeginFrame();
  void Clear();
  std::size_t Bytes() const { return bytes_; }
  std::size_t Count() const { return textures_.size(); }
  // Rasterisations done so far (tests check that reuse happens).
  uint64_t Rasterisations() const { return rasterisations_; }
  // Rasters read back from the disk cache instead.
  uint64_t DiskLoads() const { return diskLoads_; }
  // New sprites put off to a later frame so far.
  uint64_t Deferred() const { return deferred_; }

 private:
  struct Source {
    bool loaded = false, missing = false, svg = false;
    std::string bytes;                          // file content (SVG text or encoded PNG)
    float width = 0, height = 0;                // intrinsic size
    std::vector<std::pair<int, int>> sizes[2];  // rasters held, per variant
  };
  struct Key {
    std::string sprite;
    int width, height;
    Variant variant;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  // A size asked for without a raster of its own: since which frame, without a break.
  struct Wanted {
    uint64_t since = 0, last = 0;
  };
  struct Slot {
    Entry entry;
    uint64_t lastFrame = 0;
    std::list<Key>::iterator lru;
  };

  static std::size_t EntryBytes(const Entry& e);
  Source& LoadSource(const std::string& sprite);
  SDL_Surface* Rasterise(const std::string& sprite, Source& src, int width, int height);
  SDL_Surface* Raster(const std::string& sprite, Source& src, int width, int height, bool rasterise,
                      bool& fromDisk);
  // The raster to draw `key` from for now when it has none of its own, or null to make one now.
  const Entry* StandIn(const std::string& sprite, Source& src, const Key& key);
  const Entry* Nearest(const std::string& sprite, Source& src, Variant variant, int width, int height);
  const Entry* Use(const Key& key);
  void Evict();

  SDL_Renderer* renderer_;
  uint32_t solidFormat_ = 0;
  bool keepPixels_ = false;
  std::size_t budget_;
  std::size_t bytes_ = 0;
  uint64_t frame_ = 1;
  uint64_t rasterisations_ = 0;
  double rasterBudget_, newSpriteBudget_;
  uint64_t deferred_ = 0;
  uint64_t diskLoads_ = 0;
  std::unique_ptr<RasterCache> disk_;
  std::vector<uint32_t> diskPixels_;  // the last raster read back; a surface borrows it
  double rasterSpent_ = 0;            // this frame, rasterising
  double diskSpent_ = 0;              // this frame, reading rasters back from disk
  // A first raster was made this frame. One always is, however much of the frame's time the
  // sprites that change size took: a screen of new pictures over a pulsing button would otherwise
  // wait for ever on a slow or busy machine.
  bool newRastered_ = false;
  std::unordered_map<std::string, Source> sources_;
  std::unordered_map<Key, Slot, KeyHash> textures_;
  std::unordered_map<Key, Wanted, KeyHash> wanted_;
  std::list<Key> lru_;  // most recently used first
};

// Copies `e` unscaled and untinted over `dst` (its own size) with its opaque core copied without
// blending and only the rest blended: the same pixels as one blended copy, since blending a wholly
// opaque pixel leaves that pixel, at a fraction of the cost without a GPU. False, with nothing
// drawn, for a raster without a core.
bool CopyWithOpaqueCore(SDL_Renderer* renderer, const TextureCache::Entry& e, const SDL_Rect& dst,
                        bool intoWindow);

// The width and height an SVG document declares (its width/height attributes in pixels, else its
// viewBox); nullopt when it declares neither.
std::optional<std::pair<float, float>> SvgDeclaredSize(std::string_view svg);

}  // namespace engine::sdl
