#pragma once
#include <SDL_rect.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/RenderLayer.h"
#include "engine/backend/sdl/SoftwareBlend.h"
#include "engine/backend/sdl/TextureCache.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
class GameObject;
}

namespace engine::sdl {

// Draws every active SpriteRenderer of the world through the main camera, sorted by sorting layer,
// then order, then creation. Sprites that interact with masks are drawn only inside (or outside)
// the union of the active SpriteMasks that apply to them.
//
// Masks that are opaque rectangles standing upright (the board's cells) are exact as clip
// rectangles: a masked sprite is drawn once per piece of its bounds that the masks cover (or, for
// outside-mask sprites, that they leave), pieces made disjoint so nothing is drawn twice.
// Masks of any other shape use nothing but the built-in blend modes, which every renderer has (the
// software one rejects custom modes). For a run of consecutive masked sprites, within its bounds:
//   A  = copy of the view;  draw the run's sprites onto A          -> A = view over sprites
//   A *= M     (MOD; M is white where masks cover, black elsewhere)
//   view *= 1 - M  (MOD with the inverse mask)
//   view += A  (ADD)
// which leaves the sprites over the view where the masks cover, and the view untouched elsewhere.
// M and its inverse are rebuilt only when the masks move.
class SpriteLayer : public RenderLayer {
 public:
  struct Stats {
    int sprites = 0;       // draws (a sprite clipped into several pieces counts once a piece)
    int culled = 0;        // outside the view
    int masks = 0;         // active masks
    int maskedRuns = 0;    // composite passes
    int maskBuilds = 0;    // mask textures (re)built this frame
    int clippedDraws = 0;  // masked sprites drawn through clip rectangles
  };

  SpriteLayer();
  ~SpriteLayer() override;
  void Draw(FrameContext& frame) override;
  const Stats& LastStats() const { return stats_; }

 private:
  struct Placed {
    std::string_view sprite;
    Color color;
    int layer = 0, order = 0;
    uint32_t serial = 0;
    MaskInteraction interaction = MaskInteraction::None;
    Vec2 centre, size;  // view pixels
    float angle = 0;    // degrees, clockwise on screen
    bool flipX = false, flipY = false;
    float left = 0, top = 0, right = 0, bottom = 0;  // bounds in view pixels
    int sameTurn = 0;  // turned or flipped: how many of the frame's sprites are drawn with its very turn
  };
  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
  };
  struct MaskPlace {
    Placed place;
    bool rectangle = false;  // an opaque upright rectangle: `pixels` is exactly what it covers
    Rect pixels;
    bool customRange = false;
    int backLayer = 0, backOrder = 0, frontLayer = 0, frontOrder = 0;
  };
  struct MaskTextures {
    uint64_t signature = 0;
    SDL_Texture* cover = nullptr;    // white where covered
    SDL_Texture* uncover = nullptr;  // the inverse
    uint64_t lastUse = 0;
  };

  void Collect(FrameContext& frame);
  bool Place(const Projection& p, const GameObject& o, std::string_view sprite, Vec2 size, bool flipX,
             bool flipY, Placed& out) const;
  bool CoversView(FrameContext& frame);
  // The raster of an upright sprite drawn over `dst`, as CoversView and DrawSprite both take it.
  const TextureCache::Entry* UprightRaster(FrameContext& frame, const Placed& s, const SDL_Rect& dst);
  bool DrawTurnedFromCopy(FrameContext& frame, std::string_view sprite, SDL_Texture* texture,
                          const SDL_FRect& dst, float angle, int flip, Modulation tint);
  void DrawSprite(FrameContext& frame, const Placed& s);
  bool DrawPlacedOnCpu(FrameContext& frame, const Placed& s, const TextureCache::Entry& e, Modulation tint);
  void CountSameTurns();
  void DrawMaskedRun(FrameContext& frame, std::size_t begin, std::size_t end, const std::vector<int>& masks);
  void DrawClippedRun(FrameContext& frame, std::size_t begin, std::size_t end, const std::vector<int>& masks);
  MaskTextures* Masks(FrameContext& frame, const std::vector<int>& masks);
  bool EnsureScratch(FrameContext& frame);
  void ReleaseTargets();
  void ReleaseTurned();

  std::vector<Placed> sprites_;
  std::vector<MaskPlace> masks_;
  std::vector<MaskTextures> maskCache_;
  // Turned pictures as the software renderer turns them, kept while the same turn is drawn again.
  struct TurnedCopy {
    // The texture and the sprite it is of: a texture let go and another made at its address
    // for another sprite is not taken for it.
    std::string sprite;
    SDL_Texture* source = nullptr;
    int width = 0, height = 0, flip = 0;
    double angle = 0;
    SDL_Texture* copy = nullptr;  // the turned pixels, with `margin` pixels round the drawn box
    int margin = 0;
    SDL_Rect inked{};   // the part of `copy` with any pixel not fully transparent
    CpuPicture pixels;  // that part on the processor, for our own blending
    uint64_t lastUse = 0;
  };
  std::vector<TurnedCopy> turned_;
  // Our own blending draws a turned sprite straight from its raster; a turn drawn several times in
  // a frame (a burst's dozen rings at once), or from one frame to the next (a picture standing
  // turned), is placed once into a picture of its own and blended from there.
  struct PlacedCopy {
    std::shared_ptr<const CpuPicture> source;  // held, so no other picture can come at its address
    float width = 0, height = 0;
    double angle = 0;
    bool flipX = false, flipY = false;
    PlacedPicture pixels;  // placed about the whole pixel nearest the centre; empty: drawn once so far
    uint64_t lastUse = 0;
  };
  // At most this many kept (a megabyte each at the most): past them a turn is drawn straight from
  // its raster.
  static constexpr std::size_t kCopiesKept = 64;
  std::vector<PlacedCopy> copies_;
  std::vector<Rect> pieces_, fragments_, scratchRects_;
  SDL_Texture* scratch_ = nullptr;
  std::vector<uint32_t> readBack_;  // the window's pixels under a masked run, when drawn into the window
  int targetWidth_ = 0, targetHeight_ = 0;
  SDL_Renderer* targetOwner_ = nullptr;
  uint64_t frames_ = 0;
  Stats stats_;
};

}  // namespace engine::sdl
