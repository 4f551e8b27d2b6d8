#include "engine/backend/sdl/CanvasLayer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

#include "engine/backend/sdl/SoftwareBlend.h"
#include "engine/backend/sdl/TextRenderer.h"
#include "engine/backend/sdl/TextureCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectMask2D.h"
#include "engine/render/RectTransform.h"

namespace engine::sdl {
namespace {

Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

SDL_Color ToSdl(Color c) {
  return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

bool Drawable(const Component& c) {
  return c.Enabled() && !c.IsDestroyed();
}

// What a component is to the canvas pass. A frame looks at every component of every interface
// object; a failing dynamic_cast compares type names, so each dynamic type is classified once.
enum class Kind : uint8_t { Other, Rect, Mask, Image, Text, Particles };

Kind KindOf(const Component& c) {
  thread_local std::unordered_map<const std::type_info*, Kind> kinds;
  const std::type_info* type = &typeid(c);
  auto [it, fresh] = kinds.try_emplace(type, Kind::Other);
  if (fresh) {
    if (dynamic_cast<const RectTransform*>(&c))
      it->second = Kind::Rect;
    else if (dynamic_cast<const RectMask2D*>(&c))
      it->second = Kind::Mask;
    else if (dynamic_cast<const Image*>(&c))
      it->second = Kind::Image;
    else if (dynamic_cast<const Text*>(&c))
      it->second = Kind::Text;
    else if (dynamic_cast<const ParticleEffect*>(&c))
      it->second = Kind::Particles;
  }
  return it->second;
}

// A rectangle of the object's own space as it lands in the view: its four corners, and whether it
// stands upright and unflipped (then it is drawn as a whole-pixel rectangle, crisp and cheap).
struct Quad {
  Vec2 bl, br, tr, tl;
  bool upright = false;
  // Each edge rounded on its own, so rectangles that share an edge share its pixel column: rounding
  // a position and a size separately leaves one-pixel gaps or overlaps between neighbours.
  SDL_Rect Pixels() const {
    const int l = static_cast<int>(std::lround(bl.x)), r = static_cast<int>(std::lround(br.x));
    const int t = static_cast<int>(std::lround(tl.y)), b = static_cast<int>(std::lround(bl.y));
    return {l, t, r - l, b - t};
  }
  float Width() const { return std::hypot(br.x - bl.x, br.y - bl.y); }
  float Height() const { return std::hypot(tl.x - bl.x, tl.y - bl.y); }
};

using Affine = CanvasLayer::Affine;

Vec2 ToView(const Projection& p, const Affine& m, Vec2 l) {
  return p.ToView({m.a * l.x + m.c * l.y + m.tx, m.b * l.x + m.d * l.y + m.ty, 0});
}

// The parent's transform followed by the object's own (scale, then turn, then move), as
// GameObject::TransformPoint applies them.
Affine Then(const Affine& m, const GameObject& o) {
  const Vec3 s = o.LocalScale(), t = o.LocalPosition();
  float l00 = s.x, l01 = 0, l10 = 0, l11 = s.y;
  if (const float deg = o.LocalRotation(); deg != 0) {
    const float r = deg * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    l00 = cs * s.x;
    l01 = -sn * s.y;
    l10 = sn * s.x;
    l11 = cs * s.y;
  }
  return {m.a * l00 + m.c * l10, m.b * l00 + m.d * l10,        m.a * l01 + m.c * l11,
          m.b * l01 + m.d * l11, m.a * t.x + m.c * t.y + m.tx, m.b * t.x + m.d * t.y + m.ty};
}

Affine WorldOf(const GameObject* o) {
  return o ? Then(WorldOf(o->Parent()), *o) : Affine{};
}

Quad Project(const Projection& p, const Affine& m, const RectTransform::Rect& r) {
  Quad q{ToView(p, m, {r.x, r.y}), ToView(p, m, {r.x + r.w, r.y}), ToView(p, m, {r.x + r.w, r.y + r.h}),
         ToView(p, m, {r.x, r.y + r.h})};
  constexpr float kTilt = 0.01f;
  q.upright = std::abs(q.bl.y - q.br.y) < kTilt && std::abs(q.bl.x - q.tl.x) < kTilt && q.br.x > q.bl.x &&
              q.bl.y > q.tl.y;
  return q;
}

struct Box {
  float l, t, r, b;
};

Box BoundsOf(const Quad& q) {
  return {std::min({q.bl.x, q.br.x, q.tr.x, q.tl.x}), std::min({q.bl.y, q.br.y, q.tr.y, q.tl.y}),
          std::max({q.bl.x, q.br.x, q.tr.x, q.tl.x}), std::max({q.bl.y, q.br.y, q.tr.y, q.tl.y})};
}

// Nothing of the quad can land inside the clip rectangle (the view, or a mask's part of it).
bool OffView(const Quad& q, const SDL_Rect& clip) {
  const Box k = BoundsOf(q);
  return k.r <= clip.x || k.b <= clip.y || k.l >= clip.x + clip.w || k.t >= clip.y + clip.h ||
         k.r - k.l < 0.5f || k.b - k.t < 0.5f;
}

// Whole pixels a mask's rectangle covers, edges rounded as an upright image's are, so an image
// filling the mask exactly is not shaved.
SDL_Rect PixelsOf(const Quad& q) {
  const Box k = BoundsOf(q);
  const int l = static_cast<int>(std::lround(k.l)), r = static_cast<int>(std::lround(k.r));
  const int t = static_cast<int>(std::lround(k.t)), b = static_cast<int>(std::lround(k.b));
  return {l, t, r - l, b - t};
}

// A point of the rectangle given in its own fractions (u right, v up from the lower left) and the
// texture coordinate that goes with it.
struct Corner {
  float u, v;
};

void Fan(const FrameContext& f, const Quad& q, SDL_Texture* texture, Color color, const Corner* pts,
         int count) {
  if (count < 3) return;
  const SDL_Color c = ToSdl(color);
  std::array<SDL_Vertex, 16> v{};
  count = std::min(count, static_cast<int>(v.size()));
  for (int k = 0; k < count; ++k) {
    const Corner& p = pts[k];
    // Bilinear over the quad, exact for the parallelograms a 2D transform makes.
    const Vec2 bottom = q.bl + (q.br - q.bl) * p.u, top = q.tl + (q.tr - q.tl) * p.u;
    const Vec2 at = bottom + (top - bottom) * p.v;
    v[static_cast<std::size_t>(k)] = SDL_Vertex{{at.x, at.y}, c, {p.u, 1 - p.v}};
  }
  std::array<int, 3 * 14> idx{};
  int n = 0;
  for (int k = 1; k + 1 < count; ++k) {
    idx[static_cast<std::size_t>(n++)] = 0;
    idx[static_cast<std::size_t>(n++)] = k;
    idx[static_cast<std::size_t>(n++)] = k + 1;
  }
  SDL_RenderGeometry(f.renderer, texture, v.data(), count, idx.data(), n);
}

// The part of the rectangle a radial fill shows: from the bottom centre, clockwise on screen, as
// far as `amount` of a turn. A fan from the centre through the rim, with a point at every corner
// the sweep passes, so its straight edges are exact.
int RadialPoints(float amount, Corner* out) {
  constexpr float kTurn = 2 * std::numbers::pi_v<float>;
  const float end = Clamp01(amount) * kTurn;
  // Angle 0 points down; angles grow clockwise as seen on the screen (towards the left first).
  auto rim = [](float a) {
    const float dx = -std::sin(a), dy = -std::cos(a);
    const float t = std::min(std::abs(dx) > 1e-6f ? 0.5f / std::abs(dx) : 1e9f,
                             std::abs(dy) > 1e-6f ? 0.5f / std::abs(dy) : 1e9f);
    return Corner{0.5f + dx * t, 0.5f + dy * t};
  };
  int n = 0;
  out[n++] = {0.5f, 0.5f};
  out[n++] = rim(0);
  // Corners of a unit square seen from its centre: lower left, upper left, upper right, lower right.
  for (float corner : {kTurn / 8, 3 * kTurn / 8, 5 * kTurn / 8, 7 * kTurn / 8})
    if (corner < end) out[n++] = rim(corner);
  out[n++] = rim(end);
  return n;
}

uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

float Unit(uint64_t& state) {
  return static_cast<float>(SplitMix(state) >> 40) / static_cast<float>(1u << 24);
}

}  // namespace

struct CanvasLayer::SizedDot {
  CpuPicture cpu;
  SDL_Texture* texture = nullptr;
  ~SizedDot() {
    if (texture) SDL_DestroyTexture(texture);
  }
};

CanvasLayer::CanvasLayer() = default;
CanvasLayer::~CanvasLayer() {
  if (dot_) SDL_DestroyTexture(dot_);
}

struct CanvasLayer::CachedLayout {
  TextLayoutKey key;
  TextBlock block;
  uint64_t lastFrame = 0;
};

void CanvasLayer::Draw(FrameContext& frame) {
  stats_ = {};
  ++frame_;
  if (!frame.camera || !frame.world) return;
  if (bold_) bold_->BeginFrame();
  // Effects outside the canvases are drawn in the scene's order, but only the branches that lead
  // to one playing are walked: at rest there are none, in a burst a few dozen among a thousand
  // objects.
  looseBranches_.clear();
  for (Component* c : frame.world->ComponentsOf<ParticleEffect>()) {
    if (!Drawable(*c) || !static_cast<const ParticleEffect*>(c)->IsPlaying()) continue;
    for (const GameObject* o = &c->Object(); o && looseBranches_.insert(o).second; o = o->Parent()) {
    }
  }
  if (!looseBranches_.empty())
    for (GameObject* root : frame.world->Roots()) DrawLooseParticles(frame, *root);
  std::vector<Canvas*> canvases = Canvas::All(*frame.world);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  const SDL_Rect view{0, 0, frame.viewWidth, frame.viewHeight};
  for (Canvas* c : canvases) {
    if (!Drawable(*c) || c->Object().IsDestroyed() || !c->Object().ActiveInHierarchy()) continue;
    DrawObject(frame, c->Object(), WorldOf(c->Object().Parent()), view, false);
  }
  SDL_RenderSetClipRect(frame.renderer, nullptr);
  // Layouts of labels not drawn for a while (gone, or scrolled away) are let go.
  if (frame_ % 256 == 0)
    std::erase_if(layouts_, [this](const auto& kv) { return kv.second->lastFrame + 256 < frame_; });
}

void CanvasLayer::DrawLooseParticles(FrameContext& frame, GameObject& object) {
  if (!looseBranches_.contains(&object) || !object.ActiveInHierarchy() || object.IsDestroyed() ||
      object.GetComponent<Canvas>())
    return;
  for (const auto& c : object.Components())
    if (KindOf(*c) == Kind::Particles && Drawable(*c))
      DrawParticles(frame, object, static_cast<const ParticleEffect&>(*c));
  for (GameObject* child : object.Children()) DrawLooseParticles(frame, *child);
}

void CanvasLayer::DrawObject(FrameContext& frame, GameObject& object, const Affine& parent,
                             const SDL_Rect& clip, bool clipped) {
  if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
  const Affine m = Then(parent, object);
  const RectTransform* rect = nullptr;
  bool mask = false;
  bool draws = false;
  for (const auto& c : object.Components()) {
    if (c->IsDestroyed()) continue;
    const Kind kind = KindOf(*c);
    if (!rect && kind == Kind::Rect) rect = static_cast<const RectTransform*>(c.get());
    if (kind == Kind::Mask && Drawable(*c)) mask = true;
    draws = draws || kind >= Kind::Image;
  }
  SDL_Rect inner = clip;
  if (mask && rect) {
    // Nothing below a mask that shows nothing is drawn, or even looked at.
    const SDL_Rect own = PixelsOf(Project(*frame.camera, m, rect->LocalRect()));
    if (!SDL_IntersectRect(&clip, &own, &inner)) return;
    SDL_RenderSetClipRect(frame.renderer, &inner);
  }
  for (const auto& c : object.Components()) {
    if (!draws) break;
    if (!Drawable(*c)) continue;
    switch (KindOf(*c)) {
      case Kind::Image:
        if (rect) DrawImage(frame, m, *rect, static_cast<const Image&>(*c), inner);
        break;
      case Kind::Text:
        if (rect) DrawText(frame, m, *rect, static_cast<const Text&>(*c), inner);
        break;
      case Kind::Particles:
        DrawParticles(frame, object, static_cast<const ParticleEffect&>(*c));
        break;
      default:
        break;
    }
  }
  for (GameObject* child : object.Children()) DrawObject(frame, *child, m, inner, clipped || (mask && rect));
  if (mask && rect) SDL_RenderSetClipRect(frame.renderer, clipped ? &clip : nullptr);
}

void CanvasLayer::DrawImage(FrameContext& frame, const Affine& m, const RectTransform& rect,
                            const Image& image, const SDL_Rect& clip) {
  if (image.color.a <= 0) return;
  const bool filled = image.type == Image::Type::Filled;
  const float amount = filled ? Clamp01(image.fillAmount) : 1.0f;
  if (amount <= 0) return;
  RectTransform::Rect r = rect.LocalRect();
  if (r.w == 0 || r.h == 0) return;
  if (image.preserveAspect && !image.sprite.empty()) {
    // The sprite's own shape, as large as fits, centred.
    const float aspect = frame.textures->Aspect(image.sprite);
    if (aspect > 0 && std::abs(r.w) / std::abs(r.h) > aspect) {
      const float w = std::abs(r.h) * aspect * (r.w < 0 ? -1.0f : 1.0f);
      r.x += (r.w - w) * 0.5f;
      r.w = w;
    } else if (aspect > 0) {
      const float h = std::abs(r.w) / aspect * (r.h < 0 ? -1.0f : 1.0f);
      r.y += (r.h - h) * 0.5f;
      r.h = h;
    }
  }
  const Quad q = Project(*frame.camera, m, r);
  if (OffView(q, clip)) {
    ++stats_.culled;
    return;
  }

  const bool radial = filled && image.fillMethod == Image::FillMethod::Radial360 && amount < 1;
  const bool plainCopy = q.upright && !radial;
  SDL_Rect dst = q.Pixels();
  const TextureCache::Entry* e = nullptr;
  if (!image.sprite.empty()) {
    // An upright picture is rasterised at the whole pixels it covers, so its copy is a plain one:
    // a copy squeezed by a pixel goes through the scaling blit, several times slower without a GPU.
    e = plainCopy ? frame.textures->Get(image.sprite, TextureCache::UprightSide(dst.w, q.br.x - q.bl.x),
                                        TextureCache::UprightSide(dst.h, q.bl.y - q.tl.y))
                  : frame.textures->Get(image.sprite, q.Width(), q.Height());
    if (!e) return;  // missing (logged once) or waiting for its first raster
  }
  ++stats_.images;
  if (plainCopy) {
    // A picture whose aspect is not quite its box's, or whose box is no whole number of pixels,
    // comes out a pixel larger: copied at its own size.
    if (e && e->width - dst.w >= 0 && e->width - dst.w <= 1 && e->height - dst.h >= 0 &&
        e->height - dst.h <= 1) {
      dst.w = e->width;
      dst.h = e->height;
    }
    SDL_Rect src{0, 0, e ? e->width : 0, e ? e->height : 0};
    if (filled && amount < 1) {
      if (image.fillMethod == Image::FillMethod::Vertical) {
        // Filled from the bottom up.
        const int h = static_cast<int>(std::lround(dst.h * amount));
        dst.y += dst.h - h;
        dst.h = h;
        const int sh = static_cast<int>(std::lround(src.h * amount));
        src.y = src.h - sh;
        src.h = sh;
      } else {
        dst.w = static_cast<int>(std::lround(dst.w * amount));
        src.w = static_cast<int>(std::lround(src.w * amount));
      }
    }
    if (dst.w <= 0 || dst.h <= 0) return;
    if (!e) {
      const SDL_Color c = ToSdl(image.color);
      SDL_SetRenderDrawBlendMode(frame.renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(frame.renderer, c.r, c.g, c.b, c.a);
      SDL_RenderFillRect(frame.renderer, &dst);
      SDL_SetRenderDrawBlendMode(frame.renderer, SDL_BLENDMODE_BLEND);
      return;
    }
    if (src.w <= 0 || src.h <= 0) return;
    const SDL_Color tint = ToSdl(image.color);
    if (frame.blendOnCpu && e->cpu && src.w == dst.w && src.h == dst.h &&
        BlendIntoTarget(frame.renderer, *e->cpu, src, dst.x, dst.y, {tint.r, tint.g, tint.b, tint.a}))
      return;
    if (!e->opaque && src.w == e->width && src.h == e->height && tint.r == 255 && tint.g == 255 &&
        tint.b == 255 && tint.a == 255 && CopyWithOpaqueCore(frame.renderer, *e, dst, frame.view == nullptr))
      return;
    SDL_SetTextureColorMod(e->texture, Channel(image.color.r), Channel(image.color.g),
                           Channel(image.color.b));
    SDL_SetTextureAlphaMod(e->texture, Channel(image.color.a));
    SDL_SetTextureBlendMode(e->texture,
                            e->opaque && image.color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_Texture* texture = e->texture;
    if (e->opaque && image.color.a >= 1) {
      texture = e->Unblended(frame.view == nullptr);
      SDL_SetTextureColorMod(texture, Channel(image.color.r), Channel(image.color.g), Channel(image.color.b));
    }
    SDL_RenderCopy(frame.renderer, texture, &src, &dst);
    return;
  }

  // Turned, flipped or radial: triangles, coloured through their vertices.
  SDL_Texture* texture = e ? e->texture : nullptr;
  if (texture) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  SDL_SetRenderDrawBlendMode(frame.renderer, SDL_BLENDMODE_BLEND);
  std::array<Corner, 8> pts{};
  int n = 4;
  if (radial) {
    n = RadialPoints(amount, pts.data());
  } else if (filled && image.fillMethod == Image::FillMethod::Vertical) {
    pts = {Corner{0, 0}, {1, 0}, {1, amount}, {0, amount}};
  } else {
    const float a = filled ? amount : 1.0f;
    pts = {Corner{0, 0}, {a, 0}, {a, 1}, {0, 1}};
  }
  Fan(frame, q, texture, image.color, pts.data(), n);
}

TextRenderer* CanvasLayer::Bold(FrameContext& frame) {
  if (!boldTried_) {
    boldTried_ = true;
    bold_ = TextRenderer::ForFamily(frame.renderer, "DejaVu Sans:bold");
    if (bold_) bold_->BeginFrame();
  }
  return bold_ ? bold_.get() : frame.text;
}

const TextBlock& CanvasLayer::LayoutOf(TextRenderer& font, const Text& text, TextLayoutKey key) {
  const ComponentHandle h = text.Handle();
  const uint64_t id = (static_cast<uint64_t>(h.index) << 32) | h.generation;
  std::unique_ptr<CachedLayout>& slot = layouts_[id];
  if (!slot) slot = std::make_unique<CachedLayout>();
  slot->lastFrame = frame_;
  if (slot->block.pixelHeight > 0 && slot->key == key) return slot->block;
  TextLayoutRequest req;
  req.pixelHeight = key.px;
  req.maxWidth = key.wrap ? key.width : 0;
  req.lineSpacing = key.lineSpacing;
  if (key.bestFit) {
    req.fitHeight = key.height;
    req.fitWidth = key.width;
    req.minPixelHeight = std::min(key.px, std::max(2, key.minPx));
  }
  slot->block = font.Layout(key.text, req);
  slot->block.pixelHeight = std::max(1, slot->block.pixelHeight);
  slot->key = std::move(key);
  return slot->block;
}

void CanvasLayer::DrawText(FrameContext& frame, const Affine& m, const RectTransform& rect, const Text& text,
                           const SDL_Rect& clip) {
  if (text.text.empty() || text.color.a <= 0 || !frame.text) return;
  const Quad q = Project(*frame.camera, m, rect.LocalRect());
  // Texts are drawn upright at the size the transform gives them; a turned label keeps its place.
  const float scaleY = std::hypot(m.c, m.d);
  const float toPixels = scaleY * frame.camera->pixelsPerUnit;
  const int px = static_cast<int>(std::lround(text.fontSize * toPixels));
  if (px < 2) return;  // a popup scaling up from nothing
  const Box box = BoundsOf(q);
  // Unwrapped lines may run past their rectangle: only a label whose rectangle is off by more than
  // its own width (or its lines' height) is surely out of sight.
  const float slackX = text.wrap ? 0 : (box.r - box.l) + px * 4.0f, slackY = text.wrap ? 0 : px * 2.0f;
  if (box.r + slackX <= clip.x || box.l - slackX >= clip.x + clip.w || box.b + slackY <= clip.y ||
      box.t - slackY >= clip.y + clip.h) {
    ++stats_.culled;
    return;
  }
  TextRenderer* font = text.bold ? Bold(frame) : frame.text;
  if (!font) return;
  TextLayoutKey key;
  key.text = text.text;
  key.px = px;
  key.minPx = static_cast<int>(std::lround(text.minFontSize * toPixels));
  key.width = std::round(box.r - box.l);
  key.height = std::round(box.b - box.t);
  key.lineSpacing = text.lineSpacing;
  key.wrap = text.wrap;
  key.bestFit = text.bestFit;
  key.bold = text.bold;
  const TextBlock& block = LayoutOf(*font, text, std::move(key));
  const int size = block.pixelHeight;
  const bool outline = text.outlineColor.a > 0;
  const int d = std::max(1, static_cast<int>(std::lround(size / 16.0f)));
  float y = (box.t + box.b) * 0.5f - block.size.y * 0.5f;
  for (std::size_t k = 0; k < block.lines.size(); ++k, y += block.advance) {
    const std::string& line = block.lines[k];
    if (line.empty() || y >= clip.y + clip.h || y + block.lineHeight <= clip.y) continue;
    const float w = block.widths[k];
    float x = (box.l + box.r) * 0.5f - w * 0.5f;
    if (text.alignment == Text::Alignment::Left) x = box.l;
    if (text.alignment == Text::Alignment::Right) x = box.r - w;
    const Vec2 at{std::round(x), std::round(y)};
    if (outline)
      font->DrawOutlined(line, at, size, text.color, text.outlineColor, d, frame.blendOnCpu);
    else
      font->Draw(line, at, size, text.color, frame.blendOnCpu);
  }
  ++stats_.texts;
}

SDL_Texture* CanvasLayer::Dot(FrameContext& frame) {
  if (dot_ && dotOwner_ == frame.renderer) return dot_;
  if (dot_) SDL_DestroyTexture(dot_);
  dot_ = nullptr;
  dotOwner_ = frame.renderer;
  constexpr int kSize = 32;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  SDL_LockSurface(s);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // White disc with a one-pixel soft rim.
      const float dx = x + 0.5f - kSize / 2.0f, dy = y + 0.5f - kSize / 2.0f;
      const float a = Clamp01(kSize / 2.0f - std::sqrt(dx * dx + dy * dy));
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
      row[x] = (static_cast<uint32_t>(std::lround(a * 255)) << 24) | 0xFFFFFFu;
    }
  SDL_UnlockSurface(s);
  dot_ = SDL_CreateTextureFromSurface(frame.renderer, s);
  SDL_FreeSurface(s);
  if (dot_) SDL_SetTextureBlendMode(dot_, SDL_BLENDMODE_BLEND);
  return dot_;
}

namespace {

// The white disc a dot particle is, `side` pixels across: its edge where the scaled-down 32-pixel
// dot has it, softened over one pixel so a small dot stays round instead of a jagged block.
CpuPicture DotPicture(int side) {
  CpuPicture p;
  p.width = p.height = side;
  p.pixels.resize(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
  const float centre = side * 0.5f, edge = side * (15.5f / 32.0f);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const float dx = x + 0.5f - centre, dy = y + 0.5f - centre;
      const float a = Clamp01(edge + 0.5f - std::sqrt(dx * dx + dy * dy));
      p.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x)] =
          (static_cast<uint32_t>(std::lround(a * 255)) << 24) | 0xFFFFFFu;
    }
  p.FindRuns();
  return p;
}

}  // namespace

const CanvasLayer::SizedDot* CanvasLayer::DotOfSide(FrameContext& frame, int side) {
  // Larger dots are rare (a popup's confetti at most): those are drawn scaled from the one dot.
  constexpr int kLargest = 96;
  if (side < 1 || side > kLargest) return nullptr;
  if (dotsOwner_ != frame.renderer) {
    dots_.clear();
    dotsOwner_ = frame.renderer;
  }
  std::unique_ptr<SizedDot>& slot = dots_[side];
  if (slot) return slot.get();
  auto dot = std::make_unique<SizedDot>();
  dot->cpu = DotPicture(side);
  dot->texture =
      SDL_CreateTexture(frame.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side);
  if (!dot->texture) return nullptr;
  SDL_UpdateTexture(dot->texture, nullptr, dot->cpu.pixels.data(), side * 4);
  SDL_SetTextureBlendMode(dot->texture, SDL_BLENDMODE_BLEND);
  slot = std::move(dot);
  return slot.get();
}

void CanvasLayer::DrawParticles(FrameContext& frame, const GameObject& object, const ParticleEffect& effect) {
  if (!effect.IsPlaying() || effect.count <= 0 || effect.lifetime <= 0) return;
  const float age = effect.Time();
  if (age < 0 || age >= effect.lifetime) return;
  const Projection& p = *frame.camera;
  const Vec2 origin = p.ToView(object.Position());
  const float life = age / effect.lifetime;
  Color color = effect.color;
  color.a *= 1 - life;
  const SDL_Color tint = ToSdl(color);
  if (tint.a == 0) return;
  const float diameter = std::max(1.0f, effect.size * (1 - 0.5f * life) * p.pixelsPerUnit);

  // With a GPU a particle lands anywhere between pixels, scaled by the card. Without one it is a
  // picture of its whole-pixel diameter copied unscaled at the whole pixel nearest its place,
  // blended by our own code where that reaches the window.
  const int side = std::max(1, static_cast<int>(std::lround(diameter)));
  SDL_Texture* texture = nullptr;
  const CpuPicture* cpu = nullptr;
  int width = side, height = side;
  bool scaled = true;
  if (!effect.sprite.empty()) {
    const float want = frame.software ? static_cast<float>(side) : diameter;
    if (const TextureCache::Entry* e = frame.textures->Get(effect.sprite, want, want)) {
      texture = e->texture;
      // A raster of a neighbouring size (the frame's time for new ones spent) is drawn at its own
      // size for the frame or two until its own comes.
      if (frame.software && std::abs(e->width - side) <= 2 && std::abs(e->height - side) <= 2) {
        width = e->width;
        height = e->height;
        cpu = e->cpu.get();
        scaled = false;
      }
    }
  }
  if (!texture && frame.software) {
    if (const SizedDot* dot = DotOfSide(frame, side)) {
      texture = dot->texture;
      cpu = &dot->cpu;
      scaled = false;
    }
  }
  if (!texture) texture = Dot(frame);
  if (!texture) return;
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const bool onCpu = frame.blendOnCpu && cpu && CanBlendIntoTarget(frame.renderer);
  const SDL_Rect whole{0, 0, width, height};
  const Modulation mod{tint.r, tint.g, tint.b, tint.a};

  const ComponentHandle h = effect.Handle();
  const uint64_t seed = (static_cast<uint64_t>(h.index) << 32) | h.generation;
  constexpr float kTurn = 2 * std::numbers::pi_v<float>;
  for (int k = 0; k < effect.count; ++k) {
    uint64_t state = seed * 0x2545F4914F6CDD1Dull + static_cast<uint64_t>(k);
    // Spread round the circle with some jitter, so a small burst never clumps on one side.
    const float angle = (static_cast<float>(k) + Unit(state)) / static_cast<float>(effect.count) * kTurn;
    const float speed = effect.speed * (0.55f + 0.45f * Unit(state));
    // Slowing down as they go, as sparks do.
    const float travel = speed * effect.lifetime * (life - 0.5f * life * life) * p.pixelsPerUnit;
    const Vec2 at{origin.x + std::cos(angle) * travel, origin.y - std::sin(angle) * travel};
    ++stats_.particles;
    if (!frame.software) {
      const SDL_FRect dst{at.x - diameter * 0.5f, at.y - diameter * 0.5f, diameter, diameter};
      SDL_RenderCopyF(frame.renderer, texture, nullptr, &dst);
      continue;
    }
    const SDL_Rect dst{static_cast<int>(std::floor(at.x - width * 0.5f + 0.5f)),
                       static_cast<int>(std::floor(at.y - height * 0.5f + 0.5f)), width, height};
    if (dst.x >= frame.viewWidth || dst.y >= frame.viewHeight || dst.x + width <= 0 || dst.y + height <= 0)
      continue;
    if (onCpu && BlendIntoTarget(frame.renderer, *cpu, whole, dst.x, dst.y, mod)) continue;
    SDL_RenderCopy(frame.renderer, texture, scaled ? nullptr : &whole, &dst);
  }
}

}  // namespace engine::sdl
