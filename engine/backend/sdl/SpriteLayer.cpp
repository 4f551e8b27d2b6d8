#include "engine/backend/sdl/SpriteLayer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/SoftwareBlend.h"
#include "engine/backend/sdl/TextureCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/render/SortingLayers.h"

namespace engine::sdl {
namespace {

Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

bool SamePosition(int l1, int o1, int l2, int o2) {
  return l1 == l2 && o1 == o2;
}
bool Before(int l1, int o1, int l2, int o2) {
  return l1 < l2 || (l1 == l2 && o1 < o2);
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{};
  if (!SDL_IntersectRect(&a, &b, &out)) return SDL_Rect{0, 0, 0, 0};
  return out;
}

// The parts of `a` outside `b`, at most four, appended to `out`.
template <class R>
void Subtract(const R& a, const R& b, std::vector<R>& out) {
  const int ax2 = a.x + a.w, ay2 = a.y + a.h, bx2 = b.x + b.w, by2 = b.y + b.h;
  if (b.x >= ax2 || bx2 <= a.x || b.y >= ay2 || by2 <= a.y) {
    out.push_back(a);
    return;
  }
  const int top = std::max(a.y, b.y), bottom = std::min(ay2, by2);
  if (b.y > a.y) out.push_back({a.x, a.y, a.w, b.y - a.y});
  if (by2 < ay2) out.push_back({a.x, by2, a.w, ay2 - by2});
  if (b.x > a.x) out.push_back({a.x, top, b.x - a.x, bottom - top});
  if (bx2 < ax2) out.push_back({bx2, top, ax2 - bx2, bottom - top});
}

template <class R>
R Overlap(const R& a, const R& b) {
  const int x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  return {x, y, std::min(a.x + a.w, b.x + b.w) - x, std::min(a.y + a.h, b.y + b.h) - y};
}

// Upright sprites land on whole pixels, each edge rounded on its own so neighbouring tiles share
// their edge pixels: rounding the corner and the size separately leaves a one-pixel gap (or
// overlap) between them. A raster of the drawn size is then a plain copy, and crisp.
SDL_Rect UprightPixels(Vec2 centre, Vec2 size) {
  const int l = static_cast<int>(std::lround(centre.x - size.x * 0.5f));
  const int t = static_cast<int>(std::lround(centre.y - size.y * 0.5f));
  return {l, t, static_cast<int>(std::lround(centre.x + size.x * 0.5f)) - l,
          static_cast<int>(std::lround(centre.y + size.y * 0.5f)) - t};
}

// A picture whose aspect is not quite its box's, or whose box is no whole number of pixels, comes
// out a pixel larger: it is copied at its own size, over its neighbour.
void FitToRaster(SDL_Rect& dst, const TextureCache::Entry& e) {
  if (e.width - dst.w >= 0 && e.width - dst.w <= 1 && e.height - dst.h >= 0 && e.height - dst.h <= 1) {
    dst.w = e.width;
    dst.h = e.height;
  }
}

bool Upright(float angle) {
  return std::fmod(std::abs(angle), 360.0f) <= 0.001f;
}

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}

}  // namespace

Projection Projection::Of(const Camera& camera, int viewWidth, int viewHeight) {
  Projection p;
  const float half = camera.orthographicSize > 0 ? camera.orthographicSize : 1.0f;
  p.pixelsPerUnit = static_cast<float>(viewHeight) / (2.0f * half);
  const Vec3 at = camera.Object().Position();
  p.centreX = at.x;
  p.centreY = at.y;
  p.halfWidth = viewWidth * 0.5f;
  p.halfHeight = viewHeight * 0.5f;
  return p;
}

SpriteLayer::SpriteLayer() = default;
SpriteLayer::~SpriteLayer() {
  ReleaseTargets();
  ReleaseTurned();
}

void SpriteLayer::ReleaseTurned() {
  for (auto& t : turned_) SDL_DestroyTexture(t.copy);
  turned_.clear();
}

void SpriteLayer::ReleaseTargets() {
  if (scratch_) SDL_DestroyTexture(scratch_);
  scratch_ = nullptr;
  for (auto& m : maskCache_) {
    SDL_DestroyTexture(m.cover);
    SDL_DestroyTexture(m.uncover);
  }
  maskCache_.clear();
  targetWidth_ = targetHeight_ = 0;
}

bool SpriteLayer::Place(const Projection& p, const GameObject& o, std::string_view sprite, Vec2 size,
                        bool flipX, bool flipY, Placed& out) const {
  const Vec3 scale = o.LossyScale();
  out.sprite = sprite;
  out.centre = p.ToView(o.Position());
  out.size = {std::abs(size.x * scale.x) * p.pixelsPerUnit, std::abs(size.y * scale.y) * p.pixelsPerUnit};
  out.angle = -o.Rotation();  // world angles turn anticlockwise with y up; the screen's y points down
  out.flipX = flipX != (size.x * scale.x < 0);
  out.flipY = flipY != (size.y * scale.y < 0);
  if (out.size.x < 0.01f || out.size.y < 0.01f) return false;
  float hx = out.size.x * 0.5f, hy = out.size.y * 0.5f;
  if (std::fmod(std::abs(out.angle), 360.0f) > 0.001f) {
    const float r = std::sqrt(hx * hx + hy * hy);
    hx = hy = r;
  }
  out.left = out.centre.x - hx;
  out.right = out.centre.x + hx;
  out.top = out.centre.y - hy;
  out.bottom = out.centre.y + hy;
  return out.right >= 0 && out.bottom >= 0 && out.left <= 2 * p.halfWidth && out.top <= 2 * p.halfHeight;
}

void SpriteLayer::Collect(FrameContext& frame) {
  // The world's lists of renderers and masks, not a walk over every object: a map holds thousands
  // of interface objects and a few dozen sprites. The order they are found in does not matter,
  // since every sprite's place in the drawing order is its own (layer, order, creation).
  const auto live = [](const Component* c) {
    return !c->IsDestroyed() && c->Enabled() && !c->Object().IsDestroyed() && c->Object().ActiveInHierarchy();
  };
  const Projection& p = *frame.camera;
  for (Component* c : frame.world->ComponentsOf<SpriteRenderer>()) {
    if (!live(c)) continue;
    const auto* r = static_cast<const SpriteRenderer*>(c);
    if (r->sprite.empty() || r->color.a <= 0) continue;
    Placed s;
    if (!Place(p, r->Object(), r->sprite, r->size, r->flipX, r->flipY, s)) {
      ++stats_.culled;
      continue;
    }
    s.color = r->color;
    s.layer = r->SortingLayerIndex();
    s.order = r->sortingOrder;
    s.serial = r->Handle().generation;
    s.interaction = r->maskInteraction;
    sprites_.push_back(s);
  }
  for (Component* c : frame.world->ComponentsOf<SpriteMask>()) {
    if (!live(c)) continue;
    const auto* m = static_cast<const SpriteMask*>(c);
    if (m->sprite.empty()) continue;
    MaskPlace mp;
    Place(p, m->Object(), m->sprite, m->size, false, false, mp.place);
    mp.place.serial = m->Handle().generation;
    const TextureCache::Entry* e = frame.textures->Get(std::string(m->sprite), mp.place.size.x,
                                                       mp.place.size.y, TextureCache::Variant::Silhouette);
    const float turn = std::fmod(std::abs(mp.place.angle), 180.0f);
    mp.rectangle = e && e->opaque && (turn < 0.01f || turn > 179.99f);
    const Vec2 centre = mp.place.centre, h = mp.place.size * 0.5f;
    const int x0 = static_cast<int>(std::lround(centre.x - h.x)),
              y0 = static_cast<int>(std::lround(centre.y - h.y));
    mp.pixels = {x0, y0, static_cast<int>(std::lround(centre.x + h.x)) - x0,
                 static_cast<int>(std::lround(centre.y + h.y)) - y0};
    mp.customRange = m->isCustomRange;
    mp.backLayer = SortingLayers::Index(m->backSortingLayerName);
    mp.backOrder = m->backSortingOrder;
    mp.frontLayer = SortingLayers::Index(m->frontSortingLayerName);
    mp.frontOrder = m->frontSortingOrder;
    masks_.push_back(mp);
  }
}

void SpriteLayer::Draw(FrameContext& frame) {
  stats_ = {};
  ++frames_;
  sprites_.clear();
  masks_.clear();
  // Copies not drawn last frame are done with (a burst over leaves its last turns behind otherwise).
  std::erase_if(copies_, [&](const PlacedCopy& c) { return c.lastUse + 1 < frames_; });
  if (!frame.camera || !frame.world) return;
  Collect(frame);
  CountSameTurns();
  stats_.masks = static_cast<int>(masks_.size());
  std::sort(sprites_.begin(), sprites_.end(), [](const Placed& a, const Placed& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.serial < b.serial;
  });
  // Masks in a stable order, so the same masks give the same signature every frame.
  std::sort(masks_.begin(), masks_.end(),
            [](const MaskPlace& a, const MaskPlace& b) { return a.place.serial < b.place.serial; });

  if (!frame.viewCleared) {
    if (!CoversView(frame)) frame.ClearView();
    frame.viewCleared = true;
  }

  std::vector<int> applicable, runMasks;
  std::size_t i = 0;
  while (i < sprites_.size()) {
    const Placed& s = sprites_[i];
    if (s.interaction == MaskInteraction::None) {
      DrawSprite(frame, s);
      ++i;
      continue;
    }
    auto masksFor = [&](const Placed& sp, std::vector<int>& out) {
      out.clear();
      for (int k = 0; k < static_cast<int>(masks_.size()); ++k) {
        const MaskPlace& m = masks_[static_cast<std::size_t>(k)];
        // A custom range covers sorting positions after `back` up to and including `front`.
        if (m.customRange && !(Before(m.backLayer, m.backOrder, sp.layer, sp.order) &&
                               (Before(sp.layer, sp.order, m.frontLayer, m.frontOrder) ||
                                SamePosition(sp.layer, sp.order, m.frontLayer, m.frontOrder))))
          continue;
        out.push_back(k);
      }
    };
    masksFor(s, runMasks);
    std::size_t end = i + 1;
    while (end < sprites_.size() && sprites_[end].interaction == s.interaction) {
      masksFor(sprites_[end], applicable);
      if (applicable != runMasks) break;
      ++end;
    }
    DrawMaskedRun(frame, i, end, runMasks);
    i = end;
  }
}

bool SpriteLayer::CoversView(FrameContext& frame) {
  // The sprites drawn first, each upright, unmasked, fully opaque and so copied without blending,
  // that together leave nothing of the view uncovered: nothing of what it held before shows
  // through (a map's background is two segments, neither of which covers the view alone).
  pieces_.assign(1, Rect{0, 0, frame.viewWidth, frame.viewHeight});
  constexpr std::size_t kLooked = 8;
  for (std::size_t k = 0; k < sprites_.size() && k < kLooked && !pieces_.empty(); ++k) {
    const Placed& s = sprites_[k];
    if (s.interaction != MaskInteraction::None || !Upright(s.angle) || s.flipX || s.flipY || s.color.a < 1)
      return false;
    SDL_Rect dst = UprightPixels(s.centre, s.size);
    const TextureCache::Entry* e = UprightRaster(frame, s, dst);
    if (!e || !e->opaque) return false;
    FitToRaster(dst, *e);
    scratchRects_.clear();
    for (const Rect& p : pieces_) Subtract(p, Rect{dst.x, dst.y, dst.w, dst.h}, scratchRects_);
    std::erase_if(scratchRects_, [](const Rect& r) { return r.Empty(); });
    pieces_.swap(scratchRects_);
  }
  return pieces_.empty();
}

const TextureCache::Entry* SpriteLayer::UprightRaster(FrameContext& frame, const Placed& s,
                                                      const SDL_Rect& dst) {
  return frame.textures->Get(std::string(s.sprite), TextureCache::UprightSide(dst.w, s.size.x),
                             TextureCache::UprightSide(dst.h, s.size.y), TextureCache::Variant::Normal, true);
}

void SpriteLayer::DrawSprite(FrameContext& frame, const Placed& s) {
  const auto prepare = [&](const TextureCache::Entry* e) {
    SDL_SetTextureColorMod(e->texture, Channel(s.color.r), Channel(s.color.g), Channel(s.color.b));
    SDL_SetTextureAlphaMod(e->texture, Channel(s.color.a));
    // Opaque pixels need no blending, which is most of a copy's cost without a GPU.
    SDL_SetTextureBlendMode(e->texture,
                            e->opaque && s.color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  };
  const int flip = (s.flipX ? SDL_FLIP_HORIZONTAL : 0) | (s.flipY ? SDL_FLIP_VERTICAL : 0);
  const Modulation tint{Channel(s.color.r), Channel(s.color.g), Channel(s.color.b), Channel(s.color.a)};
  if (Upright(s.angle) && flip == 0) {
    // The raster of the rounded box, so the copy is a plain one (a scaled copy of a full-screen
    // picture costs several times as much without a GPU).
    SDL_Rect dst = UprightPixels(s.centre, s.size);
    const TextureCache::Entry* e = UprightRaster(frame, s, dst);
    if (!e) return;
    FitToRaster(dst, *e);
    const bool untinted = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    // A raster of another size (a sprite changing size draws from the nearest one it has, a
    // picture drawn at another aspect than its own is squeezed) is mapped over the sprite's own
    // box; but for a narrow one, whose rows are too short to pay for setting each one up, which
    // SDL scales as cheaply.
    constexpr int kNarrow = 16;
    const bool exact = dst.w == e->width && dst.h == e->height;
    const bool ours =
        frame.blendOnCpu && e->cpu &&
        (exact
             ? BlendIntoTarget(frame.renderer, *e->cpu, {0, 0, e->width, e->height}, dst.x, dst.y, tint)
             : dst.w >= kNarrow && DrawPlacedIntoTarget(frame.renderer, *e->cpu,
                                                        {s.centre.x, s.centre.y, s.size.x, s.size.y}, tint));
    if (!ours &&
        (e->opaque || !untinted || !CopyWithOpaqueCore(frame.renderer, *e, dst, frame.view == nullptr))) {
      prepare(e);
      SDL_Texture* texture = e->texture;
      if (e->opaque && s.color.a >= 1) {
        texture = e->Unblended(frame.view == nullptr);
        SDL_SetTextureColorMod(texture, Channel(s.color.r), Channel(s.color.g), Channel(s.color.b));
      }
      SDL_RenderCopy(frame.renderer, texture, nullptr, &dst);
    }
  } else {
    const TextureCache::Entry* e =
        frame.textures->Get(std::string(s.sprite), s.size.x, s.size.y, TextureCache::Variant::Normal, true);
    if (!e) return;
    if (!(frame.blendOnCpu && e->cpu && DrawPlacedOnCpu(frame, s, *e, tint))) {
      prepare(e);
      const SDL_FRect dst{s.centre.x - s.size.x * 0.5f, s.centre.y - s.size.y * 0.5f, s.size.x, s.size.y};
      const bool blended = !(e->opaque && s.color.a >= 1);
      if (!(frame.software && blended &&
            DrawTurnedFromCopy(frame, s.sprite, e->texture, dst, s.angle, flip, tint)))
        SDL_RenderCopyExF(frame.renderer, e->texture, nullptr, &dst, s.angle, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    }
  }
  ++stats_.sprites;
}

// The software renderer turns a picture by building a new, turned copy of it for every draw, and
// then blends that copy where it goes: a rainbow's burst of eighty-one effects turning together
// built eighty-one identical copies a frame, nearly all of the frame's time. The turned copy is
// made once here, by the renderer's own turning (drawn without blending onto transparent pixels,
// which leaves exactly the turned pixels), and every draw of the same turn blends it, with the
// draw's own tint, as the renderer blends its own copy: the picture is the same to the pixel.
// A turned copy lands where the draw's whole-pixel box puts it, so a later draw at another box
// position lands the same copy as far off as its box is.
bool SpriteLayer::DrawTurnedFromCopy(FrameContext& frame, std::string_view sprite, SDL_Texture* texture,
                                     const SDL_FRect& dst, float angle, int flip, Modulation tint) {
  // The whole-pixel box the renderer itself takes from the float one.
  const SDL_Rect box{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                     static_cast<int>(dst.h)};
  if (box.w <= 0 || box.h <= 0) return false;
  // Draws at negative positions are left to the renderer: it rounds those towards zero.
  const int margin = static_cast<int>(std::ceil(std::hypot(dst.w, dst.h) * 0.5f)) + 2;
  if (box.x - margin < 0 || box.y - margin < 0) return false;
  const double turn = static_cast<double>(angle);
  TurnedCopy* copy = nullptr;
  for (auto& t : turned_)
    if (t.copy && t.source == texture && t.sprite == sprite && t.width == box.w && t.height == box.h &&
        t.flip == flip && t.angle == turn)
      copy = &t;
  SDL_Renderer* r = frame.renderer;
  if (!copy) {
    // Only a turn drawn again this frame is worth a copy: the first draw of a turn goes straight
    // through, the second makes the copy.
    bool seen = false;
    for (auto& t : turned_)
      if (t.copy == nullptr && t.lastUse == frames_ && t.source == texture && t.sprite == sprite &&
          t.width == box.w && t.height == box.h && t.flip == flip && t.angle == turn) {
        seen = true;
        copy = &t;
      }
    if (!seen) {
      std::erase_if(turned_, [&](const TurnedCopy& t) {
        if (t.lastUse + 1 >= frames_) return false;
        SDL_DestroyTexture(t.copy);
        return true;
      });
      if (turned_.size() >= 16) return false;
      turned_.push_back(
          {std::string(sprite), texture, box.w, box.h, flip, turn, nullptr, 0, {}, {}, frames_});
      return false;
    }
    const int w = box.w + 2 * margin, h = box.h + 2 * margin;
    copy->copy = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy->copy) return false;
    copy->margin = margin;
    SDL_Texture* target = SDL_GetRenderTarget(r);
    SDL_Rect clip{};
    SDL_RenderGetClipRect(r, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(r);
    Uint8 cr = 255, cg = 255, cb = 255, ca = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(texture, &cr, &cg, &cb);
    SDL_GetTextureAlphaMod(texture, &ca);
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_SetRenderTarget(r, copy->copy);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    const SDL_FRect at{static_cast<float>(margin), static_cast<float>(margin), dst.w, dst.h};
    SDL_RenderCopyExF(r, texture, nullptr, &at, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    // Only the part with something in it is blended at every draw.
    std::vector<uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                     static_cast<std::size_t>(x)] >>
              24) {
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
          }
    }
    copy->inked = x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    if (frame.blendOnCpu && x1 >= 0)
      copy->pixels = CpuPicture(pixels.data() + static_cast<std::size_t>(y0) * static_cast<std::size_t>(w) +
                                    static_cast<std::size_t>(x0),
                                w * 4, copy->inked.w, copy->inked.h);
    SDL_SetTextureColorMod(texture, cr, cg, cb);
    SDL_SetTextureAlphaMod(texture, ca);
    SDL_SetTextureBlendMode(texture, mode);
    SDL_SetRenderTarget(r, target);
    SDL_RenderSetClipRect(r, clipped ? &clip : nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    // A copy whose pixels reach its border may have lost some: the renderer's own draw then.
    if (x1 >= 0 && (x0 == 0 || y0 == 0 || x1 == w - 1 || y1 == h - 1)) {
      SDL_DestroyTexture(copy->copy);
      copy->copy = nullptr;
      copy->source = nullptr;
      return false;
    }
  }
  copy->lastUse = frames_;
  if (copy->inked.w <= 0) return true;  // nothing but transparent pixels
  const SDL_Rect to{box.x - copy->margin + copy->inked.x, box.y - copy->margin + copy->inked.y, copy->inked.w,
                    copy->inked.h};
  if (frame.blendOnCpu && copy->pixels.width == to.w &&
      BlendIntoTarget(r, copy->pixels, {0, 0, to.w, to.h}, to.x, to.y, tint))
    return true;
  SDL_SetTextureColorMod(copy->copy, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(copy->copy, tint.a);
  SDL_SetTextureBlendMode(copy->copy, SDL_BLENDMODE_BLEND);
  SDL_RenderCopy(r, copy->copy, &copy->inked, &to);
  return true;
}

bool SpriteLayer::DrawPlacedOnCpu(FrameContext& frame, const Placed& s, const TextureCache::Entry& e,
                                  Modulation tint) {
  const Placement at{s.centre.x, s.centre.y, s.size.x, s.size.y, s.angle, s.flipX, s.flipY};
  PlacedCopy* copy = nullptr;
  for (auto& c : copies_)
    if (c.source == e.cpu && c.width == at.width && c.height == at.height && c.angle == at.angle &&
        c.flipX == at.flipX && c.flipY == at.flipY)
      copy = &c;
  // A copy is kept only of a picture of some hundreds of pixels a side at the most (a megabyte).
  constexpr float kMostCopied = 360.0f * 360.0f;
  if (at.width * at.height > kMostCopied) return DrawPlacedIntoTarget(frame.renderer, *e.cpu, at, tint);
  const bool again = s.sameTurn > 1 || (copy && copy->lastUse + 1 == frames_);
  if (!copy && copies_.size() < kCopiesKept) {
    copies_.push_back({e.cpu, at.width, at.height, at.angle, at.flipX, at.flipY, {}, frames_});
    copy = &copies_.back();
  }
  if (!copy || !again) {
    if (copy) copy->lastUse = frames_;
    return DrawPlacedIntoTarget(frame.renderer, *e.cpu, at, tint);
  }
  copy->lastUse = frames_;
  // Placed about the centre's nearest whole pixel, and blended about each draw's own: a draw
  // lands within a pixel of where it would straight from the raster.
  const float x = std::round(at.centreX), y = std::round(at.centreY);
  if (copy->pixels.pixels.width == 0) {
    Placement local = at;
    local.centreX -= x;
    local.centreY -= y;
    copy->pixels = PlacePicture(*e.cpu, local);
    if (copy->pixels.pixels.width == 0) return DrawPlacedIntoTarget(frame.renderer, *e.cpu, at, tint);
  }
  const CpuPicture& p = copy->pixels.pixels;
  return BlendIntoTarget(frame.renderer, p, {0, 0, p.width, p.height}, static_cast<int>(x) + copy->pixels.x,
                         static_cast<int>(y) + copy->pixels.y, tint);
}

// How many of the frame's turned or flipped sprites share each one's turn, size and picture.
void SpriteLayer::CountSameTurns() {
  const auto same = [](const Placed& a, const Placed& b) {
    return a.sprite == b.sprite && a.size.x == b.size.x && a.size.y == b.size.y && a.angle == b.angle &&
           a.flipX == b.flipX && a.flipY == b.flipY;
  };
  for (std::size_t i = 0; i < sprites_.size(); ++i) {
    const Placed& a = sprites_[i];
    if ((Upright(a.angle) && !a.flipX && !a.flipY) || a.sameTurn > 0) continue;
    int count = 0;
    for (std::size_t k = i; k < sprites_.size(); ++k) count += same(a, sprites_[k]);
    for (std::size_t k = i; k < sprites_.size(); ++k)
      if (same(a, sprites_[k])) sprites_[k].sameTurn = count;
  }
}

bool SpriteLayer::EnsureScratch(FrameContext& frame) {
  if (scratch_ && targetWidth_ == frame.viewWidth && targetHeight_ == frame.viewHeight &&
      targetOwner_ == frame.renderer)
    return true;
  ReleaseTargets();
  scratch_ = SDL_CreateTexture(frame.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                               frame.viewWidth, frame.viewHeight);
  if (!scratch_) return false;
  targetWidth_ = frame.viewWidth;
  targetHeight_ = frame.viewHeight;
  targetOwner_ = frame.renderer;
  return true;
}

SpriteLayer::MaskTextures* SpriteLayer::Masks(FrameContext& frame, const std::vector<int>& masks) {
  uint64_t sig = Mix(static_cast<uint64_t>(frame.viewWidth), static_cast<uint64_t>(frame.viewHeight));
  for (int k : masks) {
    const Placed& m = masks_[static_cast<std::size_t>(k)].place;
    sig = Mix(sig, std::hash<std::string_view>{}(m.sprite));
    for (float v : {m.centre.x, m.centre.y, m.size.x, m.size.y, m.angle})
      sig = Mix(sig, static_cast<uint64_t>(static_cast<int64_t>(std::lround(v * 16.0f))));
  }
  for (auto& c : maskCache_)
    if (c.signature == sig) {
      c.lastUse = frames_;
      return &c;
    }
  MaskTextures* slot = nullptr;
  if (maskCache_.size() < 2) {
    maskCache_.push_back({});
    slot = &maskCache_.back();
    slot->cover = SDL_CreateTexture(frame.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    frame.viewWidth, frame.viewHeight);
    slot->uncover = SDL_CreateTexture(frame.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      frame.viewWidth, frame.viewHeight);
  } else {
    slot = &*std::min_element(
        maskCache_.begin(), maskCache_.end(),
        [](const MaskTextures& a, const MaskTextures& b) { return a.lastUse < b.lastUse; });
  }
  if (!slot->cover || !slot->uncover) return nullptr;
  slot->signature = sig;
  slot->lastUse = frames_;
  ++stats_.maskBuilds;
  for (SDL_Texture* target : {slot->cover, slot->uncover}) {
    const bool cover = target == slot->cover;
    SDL_SetRenderTarget(frame.renderer, target);
    const Uint8 bg = cover ? 0 : 255;
    SDL_SetRenderDrawBlendMode(frame.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(frame.renderer, bg, bg, bg, 255);
    SDL_RenderClear(frame.renderer);
    for (int k : masks) {
      const Placed& m = masks_[static_cast<std::size_t>(k)].place;
      const TextureCache::Entry* e =
          frame.textures->Get(std::string(m.sprite), m.size.x, m.size.y, TextureCache::Variant::Silhouette);
      if (!e) continue;
      const Uint8 tone = cover ? 255 : 0;
      SDL_SetTextureColorMod(e->texture, tone, tone, tone);
      SDL_SetTextureAlphaMod(e->texture, 255);
      const SDL_FRect dst{m.centre.x - m.size.x * 0.5f, m.centre.y - m.size.y * 0.5f, m.size.x, m.size.y};
      SDL_RenderCopyExF(frame.renderer, e->texture, nullptr, &dst, m.angle, nullptr, SDL_FLIP_NONE);
    }
  }
  for (SDL_Texture* t : {slot->cover, slot->uncover}) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_MOD);
  SDL_SetRenderTarget(frame.renderer, frame.view);
  return slot;
}

void SpriteLayer::DrawMaskedRun(FrameContext& frame, std::size_t begin, std::size_t end,
                                const std::vector<int>& masks) {
  const bool inside = sprites_[begin].interaction == MaskInteraction::VisibleInsideMask;
  if (masks.empty()) {
    // Nothing masks these sprites: inside-mask ones are hidden everywhere, outside-mask ones nowhere.
    if (!inside)
      for (std::size_t k = begin; k < end; ++k) DrawSprite(frame, sprites_[k]);
    return;
  }
  // Work only where the run can show: its sprites' bounds, and for inside-mask sprites the masks'.
  auto bounds = [](const Placed& p) {
    const int l = static_cast<int>(std::floor(p.left)), t = static_cast<int>(std::floor(p.top));
    return SDL_Rect{l, t, static_cast<int>(std::ceil(p.right)) - l + 1,
                    static_cast<int>(std::ceil(p.bottom)) - t + 1};
  };
  SDL_Rect spritesBox = bounds(sprites_[begin]);
  for (std::size_t k = begin + 1; k < end; ++k) {
    const SDL_Rect b = bounds(sprites_[k]);
    SDL_UnionRect(&spritesBox, &b, &spritesBox);
  }
  SDL_Rect region = Intersect(spritesBox, SDL_Rect{0, 0, frame.viewWidth, frame.viewHeight});
  if (inside) {
    SDL_Rect maskBox = bounds(masks_[static_cast<std::size_t>(masks.front())].place);
    for (int k : masks) {
      const SDL_Rect b = bounds(masks_[static_cast<std::size_t>(k)].place);
      SDL_UnionRect(&maskBox, &b, &maskBox);
    }
    region = Intersect(region, maskBox);
  }
  if (region.w <= 0 || region.h <= 0) return;
  if (std::all_of(masks.begin(), masks.end(),
                  [this](int k) { return masks_[static_cast<std::size_t>(k)].rectangle; })) {
    DrawClippedRun(frame, begin, end, masks);
    return;
  }
  if (!EnsureScratch(frame)) return;
  MaskTextures* m = Masks(frame, masks);
  if (!m) return;
  SDL_Texture* keep = inside ? m->cover : m->uncover;
  SDL_Texture* clear = inside ? m->uncover : m->cover;
  SDL_Renderer* r = frame.renderer;
  ++stats_.maskedRuns;

  if (frame.view) {
    SDL_SetRenderTarget(r, scratch_);
    SDL_SetTextureBlendMode(frame.view, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, frame.view, &region, &region);
  } else {
    // Drawing into the window, which is no texture to copy from: its pixels are read back.
    readBack_.resize(static_cast<std::size_t>(region.w) * static_cast<std::size_t>(region.h));
    SDL_RenderReadPixels(r, &region, SDL_PIXELFORMAT_ARGB8888, readBack_.data(), region.w * 4);
    SDL_UpdateTexture(scratch_, &region, readBack_.data(), region.w * 4);
    SDL_SetRenderTarget(r, scratch_);
  }
  SDL_RenderSetClipRect(r, &region);
  for (std::size_t k = begin; k < end; ++k) DrawSprite(frame, sprites_[k]);
  SDL_RenderSetClipRect(r, nullptr);
  SDL_RenderCopy(r, keep, &region, &region);

  SDL_SetRenderTarget(r, frame.view);
  SDL_RenderCopy(r, clear, &region, &region);
  SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_ADD);
  SDL_RenderCopy(r, scratch_, &region, &region);
  SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_NONE);
}

void SpriteLayer::DrawClippedRun(FrameContext& frame, std::size_t begin, std::size_t end,
                                 const std::vector<int>& masks) {
  const bool inside = sprites_[begin].interaction == MaskInteraction::VisibleInsideMask;
  const Rect view{0, 0, frame.viewWidth, frame.viewHeight};
  for (std::size_t k = begin; k < end; ++k) {
    const Placed& sp = sprites_[k];
    const int l = static_cast<int>(std::floor(sp.left)) - 1, t = static_cast<int>(std::floor(sp.top)) - 1;
    const Rect bounds = Overlap(Rect{l, t, static_cast<int>(std::ceil(sp.right)) + 1 - l,
                                     static_cast<int>(std::ceil(sp.bottom)) + 1 - t},
                                view);
    if (bounds.Empty()) continue;
    pieces_.clear();
    if (inside) {
      for (int m : masks) {
        const Rect covered = Overlap(bounds, masks_[static_cast<std::size_t>(m)].pixels);
        if (covered.Empty()) continue;
        // Only the part no earlier piece has: overlapping masks must not draw a sprite twice.
        fragments_.assign(1, covered);
        for (const Rect& done : pieces_) {
          scratchRects_.clear();
          for (const Rect& f : fragments_) Subtract(f, done, scratchRects_);
          fragments_.swap(scratchRects_);
        }
        pieces_.insert(pieces_.end(), fragments_.begin(), fragments_.end());
      }
    } else {
      pieces_.assign(1, bounds);
      for (int m : masks) {
        scratchRects_.clear();
        for (const Rect& f : pieces_) Subtract(f, masks_[static_cast<std::size_t>(m)].pixels, scratchRects_);
        pieces_.swap(scratchRects_);
      }
    }
    for (const Rect& p : pieces_) {
      if (p.Empty()) continue;
      const SDL_Rect clip{p.x, p.y, p.w, p.h};
      SDL_RenderSetClipRect(frame.renderer, &clip);
      DrawSprite(frame, sp);
      ++stats_.clippedDraws;
    }
  }
  SDL_RenderSetClipRect(frame.renderer, nullptr);
}

}  // namespace engine::sdl
