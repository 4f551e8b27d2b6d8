#include "engine/backend/sdl/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

#include "engine/backend/sdl/RasterCache.h"
#include "engine/backend/sdl/SoftwareBlend.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine::sdl {
namespace {

constexpr int kMaxRaster = 4096;
constexpr uint32_t kOpaqueAlpha = 0xF8;
constexpr uint32_t kOpaqueRingAlpha = 0x40;

// The value of attribute `name` inside the opening tag `tag`, or empty.
std::string_view Attribute(std::string_view tag, std::string_view name) {
  std::size_t at = 0;
  while ((at = tag.find(name, at)) != std::string_view::npos) {
    const bool boundary =
        at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t' || tag[at - 1] == '\r');
    std::size_t p = at + name.size();
    while (p < tag.size() && tag[p] == ' ') ++p;
    if (boundary && p < tag.size() && tag[p] == '=') {
      ++p;
      while (p < tag.size() && tag[p] == ' ') ++p;
      if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
        const char quote = tag[p];
        const std::size_t end = tag.find(quote, p + 1);
        if (end != std::string_view::npos) return tag.substr(p + 1, end - p - 1);
      }
      return {};
    }
    at = p;
  }
  return {};
}

// A plain length in user units or pixels; anything else (percentages, physical units) is not one.
std::optional<float> PixelLength(std::string_view v) {
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  float out = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  if (ec != std::errc{} || !(out > 0)) return std::nullopt;
  std::string_view unit(end, static_cast<std::size_t>(v.data() + v.size() - end));
  while (!unit.empty() && unit.back() == ' ') unit.remove_suffix(1);
  if (!unit.empty() && unit != "px") return std::nullopt;
  return out;
}

// The largest rectangle of pixels with alpha 255 (the histogram method: per row, each column's
// run of opaque pixels down to it, and the widest rectangle under that skyline).
SDL_Rect OpaqueCore(const SDL_Surface* argb) {
  const int w = argb->w, h = argb->h;
  std::vector<int> run(static_cast<std::size_t>(w) + 1, 0), stack;
  SDL_Rect best{0, 0, 0, 0};
  for (int y = 0; y < h; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < w; ++x) {
      int& r = run[static_cast<std::size_t>(x)];
      r = (row[x] >> 24) == 0xFF ? r + 1 : 0;
    }
    stack.clear();
    for (int x = 0; x <= w; ++x) {
      const int height = run[static_cast<std::size_t>(x)];  // run[w] stays 0: empties the stack
      while (!stack.empty() && run[static_cast<std::size_t>(stack.back())] >= height) {
        const int top = run[static_cast<std::size_t>(stack.back())];
        stack.pop_back();
        const int left = stack.empty() ? 0 : stack.back() + 1;
        if (top * (x - left) > best.w * best.h) best = {left, y - top + 1, x - left, top};
      }
      stack.push_back(x);
    }
  }
  return best;
}

}  // namespace

bool CopyWithOpaqueCore(SDL_Renderer* r, const TextureCache::Entry& e, const SDL_Rect& dst, bool intoWindow) {
  if (e.coreW <= 0 || e.coreH <= 0 || dst.w != e.width || dst.h != e.height) return false;
  const int right = e.coreX + e.coreW, bottom = e.coreY + e.coreH;
  SDL_Texture* core = e.Unblended(intoWindow);
  SDL_SetTextureBlendMode(core, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(core, 255, 255, 255);
  SDL_SetTextureAlphaMod(core, 255);
  const SDL_Rect inside{e.coreX, e.coreY, e.coreW, e.coreH};
  const SDL_Rect to{dst.x + e.coreX, dst.y + e.coreY, e.coreW, e.coreH};
  SDL_RenderCopy(r, core, &inside, &to);
  SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(e.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(e.texture, 255);
  // Above, below, then left and right of the core.
  const SDL_Rect around[4] = {{0, 0, e.width, e.coreY},
                              {0, bottom, e.width, e.height - bottom},
                              {0, e.coreY, e.coreX, e.coreH},
                              {right, e.coreY, e.width - right, e.coreH}};
  for (const SDL_Rect& part : around) {
    if (part.w <= 0 || part.h <= 0) continue;
    const SDL_Rect at{dst.x + part.x, dst.y + part.y, part.w, part.h};
    SDL_RenderCopy(r, e.texture, &part, &at);
  }
  return true;
}

std::optional<std::pair<float, float>> SvgDeclaredSize(std::string_view svg) {
  const std::size_t open = svg.find("<svg");
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t close = svg.find('>', open);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view tag = svg.substr(open, close - open);
  auto w = PixelLength(Attribute(tag, "width")), h = PixelLength(Attribute(tag, "height"));
  if (w && h) return std::pair{*w, *h};
  std::string_view box = Attribute(tag, "viewBox");
  float v[4] = {};
  for (float& x : v) {
    while (!box.empty() && (box.front() == ' ' || box.front() == ',')) box.remove_prefix(1);
    auto [end, ec] = std::from_chars(box.data(), box.data() + box.size(), x);
    if (ec != std::errc{}) return std::nullopt;
    box.remove_prefix(static_cast<std::size_t>(end - box.data()));
  }
  if (v[2] > 0 && v[3] > 0) return std::pair{v[2], v[3]};
  return std::nullopt;
}

std::size_t TextureCache::EntryBytes(const Entry& e) {
  return static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height) * (e.solid ? 8 : 4) +
         (e.cpu ? e.cpu->Bytes() : 0);
}

std::size_t TextureCache::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<std::string>{}(k.sprite);
  h ^= (static_cast<std::size_t>(k.width) * 0x9E3779B1u) + (static_cast<std::size_t>(k.height) << 20) +
       static_cast<std::size_t>(k.variant) + (h << 6) + (h >> 2);
  return h;
}

TextureCache::TextureCache(SDL_Renderer* renderer, std::size_t budgetBytes, double rasterSecondsPerFrame,
                           double newSpriteSecondsPerFrame)
    : renderer_(renderer),
      budget_(budgetBytes),
      rasterBudget_(rasterSecondsPerFrame),
      newSpriteBudget_(newSpriteSecondsPerFrame) {}

TextureCache::~TextureCache() {
  Clear();
}

void TextureCache::SetDiskCache(const std::filesystem::path& folder) {
  disk_ = folder.empty() ? nullptr : std::make_unique<RasterCache>(folder);
}

void TextureCache::Clear() {
  for (auto& [key, slot] : textures_) {
    SDL_DestroyTexture(slot.entry.texture);
    if (slot.entry.solid) SDL_DestroyTexture(slot.entry.solid);
  }
  textures_.clear();
  wanted_.clear();
  lru_.clear();
  bytes_ = 0;
  for (auto& [name, src] : sources_)
    for (auto& sizes : src.sizes) sizes.clear();
}

TextureCache::Source& TextureCache::LoadSource(const std::string& sprite) {
  Source& src = sources_[sprite];
  if (src.loaded) return src;
  src.loaded = true;
  auto file = Resources::Locate(sprite, {".svg", ".png"});
  auto bytes = file ? ReadFile(*file) : std::nullopt;
  if (!bytes) {
    src.missing = true;
    Log::Warning("sprite '" + sprite + "' not found under " + Resources::Root().string());
    return src;
  }
  src.bytes = std::move(*bytes);
  src.svg = file->extension() == ".svg";
  if (src.svg) {
    if (auto size = SvgDeclaredSize(src.bytes)) {
      src.width = size->first;
      src.height = size->second;
    } else {
      src.width = src.height = 100;  // nanosvg's own default when a document declares no size
    }
    return src;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(src.bytes.data(), static_cast<int>(src.bytes.size()));
  SDL_Surface* probe = IMG_Load_RW(rw, 1);
  if (!probe) {
    src.missing = true;
    Log::Warning("sprite '" + sprite + "' does not decode: " + IMG_GetError());
    return src;
  }
  src.width = static_cast<float>(probe->w);
  src.height = static_cast<float>(probe->h);
  SDL_FreeSurface(probe);
  return src;
}

float TextureCache::Aspect(const std::string& sprite) {
  Source& s = LoadSource(sprite);
  return s.missing || s.height <= 0 ? 1.0f : s.width / s.height;
}

SDL_Surface* TextureCache::Rasterise(const std::string& sprite, Source& src, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(src.bytes.data(), static_cast<int>(src.bytes.size()));
  SDL_Surface* s = src.svg ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_Load_RW(rw, 0);
  SDL_RWclose(rw);
  if (!s) {
    Log::Warning("sprite '" + sprite + "' does not decode: " + IMG_GetError());
    src.missing = true;
    return nullptr;
  }
  ++rasterisations_;
  return s;
}

// The sprite's pixels at exactly width x height (a PNG at its own size), ARGB: read back from the
// disk cache when an earlier run left them there, else rasterised (and left there for the next)
// when `rasterise` allows.
SDL_Surface* TextureCache::Raster(const std::string& sprite, Source& src, int width, int height,
                                  bool rasterise, bool& fromDisk) {
  RasterCache::Key diskKey;
  fromDisk = false;
  if (src.svg && disk_) {
    diskKey = RasterCache::KeyOf(src.bytes, width, height);
    if (disk_->Load(diskKey, diskPixels_)) {
      ++diskLoads_;
      fromDisk = true;
      return SDL_CreateRGBSurfaceWithFormatFrom(diskPixels_.data(), width, height, 32, width * 4,
                                                SDL_PIXELFORMAT_ARGB8888);
    }
  }
  if (!rasterise) return nullptr;
  SDL_Surface* surface = Rasterise(sprite, src, width, height);
  if (!surface) return nullptr;
  SDL_Surface* argb = nullptr;
  if (src.svg && (surface->w != width || surface->h != height)) {
    // The rasteriser rounds its size up, so a float's last bit can add an almost empty column or
    // row; keep exactly the size asked for, which is what gets drawn unscaled.
    argb = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (argb) {
      SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
      SDL_BlitSurface(surface, nullptr, argb, nullptr);
    }
  } else {
    argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  }
  SDL_FreeSurface(surface);
  if (argb && src.svg && disk_) {
    SDL_LockSurface(argb);
    disk_->Store(diskKey, argb->pixels, argb->pitch);
    SDL_UnlockSurface(argb);
  }
  return argb;
}

const TextureCache::Entry* TextureCache::Use(const Key& key) {
  auto it = textures_.find(key);
  if (it == textures_.end()) return nullptr;
  it->second.lastFrame = frame_;
  lru_.splice(lru_.begin(), lru_, it->second.lru);
  return &it->second.entry;
}

const TextureCache::Entry* TextureCache::Nearest(const std::string& sprite, Source& src, Variant variant,
                                                 int width, int height) {
  const auto& sizes = src.sizes[static_cast<int>(variant)];
  if (sizes.empty()) return nullptr;
  // The smallest raster at least as large as wanted (scaling down keeps it sharp), else the largest.
  const std::pair<int, int>* best = nullptr;
  for (const auto& s : sizes) {
    const bool covers = s.first >= width && s.second >= height;
    if (!best) {
      best = &s;
      continue;
    }
    const bool bestCovers = best->first >= width && best->second >= height;
    if (covers && (!bestCovers || s.first * s.second < best->first * best->second)) best = &s;
    if (!covers && !bestCovers && s.first * s.second > best->first * best->second) best = &s;
  }
  return Use(Key{sprite, best->first, best->second, variant});
}

const TextureCache::Entry* TextureCache::StandIn(const std::string& sprite, Source& src, const Key& key) {
  if (key.variant != Variant::Normal) return nullptr;
  Wanted& w = wanted_[key];
  if (w.last + 1 != frame_ && w.last != frame_) w.since = frame_;
  w.last = frame_;
  const Entry* e = Nearest(sprite, src, key.variant, key.width, key.height);
  if (!e) return nullptr;
  const double grown =
      std::max(static_cast<double>(key.width) / e->width, static_cast<double>(key.height) / e->height);
  const double shrunk =
      std::max(static_cast<double>(e->width) / key.width, static_cast<double>(e->height) / key.height);
  // Shrunk to a few pixels, a picture shows nothing a raster of its own would add; nor does one a
  // little smaller than its raster (an effect coming to rest near the size its pictures were made
  // at ahead), whose own raster, a big ring's, could take several milliseconds in the middle of
  // the burst.
  const bool tiny = key.width <= kTiny && key.height <= kTiny;
  if (tiny || (grown <= kCloseGrown && shrunk <= kCloseShrunk)) return e;
  if (frame_ - w.since + 1 >= static_cast<uint64_t>(kSettleFrames)) return nullptr;
  return grown <= kMostGrown && shrunk <= kMostShrunk ? e : nullptr;
}

void TextureCache::BeginFrame() {
  ++frame_;
  rasterSpent_ = diskSpent_ = 0;
  newRastered_ = false;
  // Sizes no longer asked for are forgotten now and then.
  if (frame_ % 64 == 0) std::erase_if(wanted_, [&](const auto& w) { return w.second.last + 1 < frame_; });
}

float TextureCache::UprightSide(int rounded, float exact) {
  const float whole = std::round(exact);
  if (std::abs(exact - whole) < 0.01f) return static_cast<float>(rounded);
  return std::max(static_cast<float>(rounded), std::ceil(std::abs(exact)));
}

const TextureCache::Entry* TextureCache::Get(const std::string& sprite, float width, float height,
                                             Variant variant, bool sampled) {
  Source& src = LoadSource(sprite);
  if (src.missing) return nullptr;
  Key key{sprite, 0, 0, variant};
  if (src.svg) {
    // Fill the wanted box in both directions: a sprite drawn at another aspect than its own is
    // squeezed in one direction, never stretched.
    const float scale = std::max(std::abs(width) / src.width, std::abs(height) / src.height);
    key.width = std::clamp(static_cast<int>(std::lround(src.width * scale)), 1, kMaxRaster);
    key.height = std::clamp(static_cast<int>(std::lround(src.height * scale)), 1, kMaxRaster);
  }
  if (const Entry* e = Use(key)) return e;
  const bool first = variant == Variant::Normal && src.sizes[0].empty();
  // What stands in while there is no time for a raster of its own; null: the sprite waits.
  const Entry* standIn = nullptr;
  bool rasterise = true;
  if (src.svg && !src.sizes[static_cast<int>(variant)].empty()) {
    // Only a sampled draw waits for the size to settle: a copy scaled from a stand-in blurs, and
    // an interface picture that stops changing size (a button popping in) is not drawn again at
    // rest, so it gets its own raster as soon as the frame's time allows.
    if (sampled)
      if (const Entry* e = StandIn(sprite, src, key)) return e;
    standIn = Nearest(sprite, src, variant, key.width, key.height);
    rasterise = rasterSpent_ < rasterBudget_;
  } else if (first) {
    rasterise = !newRastered_ || rasterSpent_ < newSpriteBudget_;
  }
  // A raster kept on disk is read back (a fraction of rasterising) while the frame's time for
  // reading lasts.
  if (!rasterise && (!src.svg || !disk_ || diskSpent_ >= kDiskSecondsPerFrame)) {
    if (!standIn) ++deferred_;
    return standIn;
  }

  const uint64_t started = SDL_GetPerformanceCounter();
  bool fromDisk = false;
  SDL_Surface* argb = Raster(sprite, src, key.width, key.height, rasterise, fromDisk);
  if (!argb && !rasterise) {
    if (!standIn) ++deferred_;
    return standIn;
  }
  if (!argb) return nullptr;
  if (first && !fromDisk) newRastered_ = true;
  wanted_.erase(key);
  bool opaque = true;
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      // Nearly opaque counts, and so does a picture whose outermost ring only is partly covered:
      // a picture drawn at a size its own does not divide evenly ends in a partial row or column,
      // which drawn without blending shows its own colour a shade more solid. A picture with a
      // transparent surround (a rounded panel, an icon) has clear pixels there and stays blended.
      const bool ring = x == 0 || y == 0 || x == argb->w - 1 || y == argb->h - 1;
      if ((row[x] >> 24) < (ring ? kOpaqueRingAlpha : kOpaqueAlpha)) opaque = false;
      if (variant == Variant::Silhouette) row[x] |= 0x00FFFFFFu;
    }
  }
  // A core worth its four extra copies: a good part of a picture of some size.
  SDL_Rect core{0, 0, 0, 0};
  if (!opaque && variant == Variant::Normal && argb->w * argb->h >= 32 * 32) {
    core = OpaqueCore(argb);
    if (core.w * core.h * 4 < argb->w * argb->h) core = {0, 0, 0, 0};
  }
  std::shared_ptr<const CpuPicture> cpu;
  if (keepPixels_ && variant == Variant::Normal)
    cpu = std::make_shared<const CpuPicture>(argb->pixels, argb->pitch, argb->w, argb->h);
  SDL_UnlockSurface(argb);
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, argb);
  SDL_Texture* solid = nullptr;
  if (tex && (opaque || core.w > 0) && variant == Variant::Normal && solidFormat_ != 0) {
    // The window's usual format has ARGB's bytes and ignores the alpha: no conversion for it.
    SDL_Surface* converted =
        solidFormat_ == SDL_PIXELFORMAT_RGB888 ? argb : SDL_ConvertSurfaceFormat(argb, solidFormat_, 0);
    if (converted) {
      solid =
          SDL_CreateTexture(renderer_, solidFormat_, SDL_TEXTUREACCESS_STATIC, converted->w, converted->h);
      if (solid && SDL_UpdateTexture(solid, nullptr, converted->pixels, converted->pitch) != 0) {
        SDL_DestroyTexture(solid);
        solid = nullptr;
      }
      if (solid) SDL_SetTextureBlendMode(solid, SDL_BLENDMODE_NONE);
      if (converted != argb) SDL_FreeSurface(converted);
    }
  }
  const int tw = argb->w, th = argb->h;
  SDL_FreeSurface(argb);
  (fromDisk ? diskSpent_ : rasterSpent_) += static_cast<double>(SDL_GetPerformanceCounter() - started) /
                                            static_cast<double>(SDL_GetPerformanceFrequency());
  if (!tex) {
    Log::Warning("sprite '" + sprite + "': no texture: " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  lru_.push_front(key);
  Slot& slot = textures_[key];
  slot.entry = {tex, tw, th, opaque, core.x, core.y, core.w, core.h, solid, std::move(cpu)};
  slot.lastFrame = frame_;
  slot.lru = lru_.begin();
  src.sizes[static_cast<int>(variant)].emplace_back(key.width, key.height);
  bytes_ += EntryBytes(slot.entry);
  Evict();
  return &slot.entry;
}

void TextureCache::Evict() {
  while (bytes_ > budget_ && !lru_.empty()) {
    auto it = textures_.find(lru_.back());
    if (it == textures_.end() || it->second.lastFrame == frame_) break;  // everything left is in use now
    bytes_ -= EntryBytes(it->second.entry);
    SDL_DestroyTexture(it->second.entry.texture);
    if (it->second.entry.solid) SDL_DestroyTexture(it->second.entry.solid);
    const Key& k = it->first;
    auto& sizes = sources_[k.sprite].sizes[static_cast<int>(k.variant)];
    sizes.erase(std::remove(sizes.begin(), sizes.end(), std::pair{k.width, k.height}), sizes.end());
    textures_.erase(it);
    lru_.pop_back();
  }
}

}  // namespace engine::sdl
