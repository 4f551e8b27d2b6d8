#include "engine/backend/sdl/CanvasLayer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "engine/backend/sdl/TextRenderer.h"
#include "engine/backend/sdl/TextureCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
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

Vec2 ToView(const Projection& p, const GameObject& o, Vec2 local) {
  return p.ToView(o.TransformPoint({local.x, local.y, 0}));
}

Quad Project(const Projection& p, const GameObject& o, const RectTransform::Rect& r) {
  Quad q{ToView(p, o, {r.x, r.y}), ToView(p, o, {r.x + r.w, r.y}), ToView(p, o, {r.x + r.w, r.y + r.h}),
         ToView(p, o, {r.x, r.y + r.h})};
  constexpr float kTilt = 0.01f;
  q.upright = std::abs(q.bl.y - q.br.y) < kTilt && std::abs(q.bl.x - q.tl.x) < kTilt && q.br.x > q.bl.x &&
              q.bl.y > q.tl.y;
  return q;
}

bool OffView(const Quad& q, const FrameContext& f) {
  const float l = std::min({q.bl.x, q.br.x, q.tr.x, q.tl.x}), r = std::max({q.bl.x, q.br.x, q.tr.x, q.tl.x});
  const float t = std::min({q.bl.y, q.br.y, q.tr.y, q.tl.y}), b = std::max({q.bl.y, q.br.y, q.tr.y, q.tl.y});
  return r < 0 || b < 0 || l > f.viewWidth || t > f.viewHeight || r - l < 0.5f || b - t < 0.5f;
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

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t from = 0;
  while (true) {
    const std::size_t nl = text.find('\n', from);
    out.push_back(text.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from));
    if (nl == std::string_view::npos) break;
    from = nl + 1;
  }
  return out;
}

}  // namespace

CanvasLayer::CanvasLayer() = default;
CanvasLayer::~CanvasLayer() {
  if (dot_) SDL_DestroyTexture(dot_);
}

void CanvasLayer::Draw(FrameContext& frame) {
  stats_ = {};
  if (!frame.camera || !frame.world) return;
  if (bold_) bold_->BeginFrame();
  for (GameObject* root : frame.world->Roots()) DrawLooseParticles(frame, *root);
  std::vector<Canvas*> canvases = Canvas::All(*frame.world);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* c : canvases) {
    if (!Drawable(*c) || c->Object().IsDestroyed() || !c->Object().ActiveInHierarchy()) continue;
    DrawObject(frame, c->Object());
  }
  SDL_RenderSetClipRect(frame.renderer, nullptr);
}

void CanvasLayer::DrawLooseParticles(FrameContext& frame, GameObject& object) {
  if (!object.ActiveInHierarchy() || object.IsDestroyed() || object.GetComponent<Canvas>()) return;
  for (const auto& c : object.Components())
    if (auto* e = dynamic_cast<const ParticleEffect*>(c.get()); e && Drawable(*e))
      DrawParticles(frame, object, *e);
  for (GameObject* child : object.Children()) DrawLooseParticles(frame, *child);
}

void CanvasLayer::DrawObject(FrameContext& frame, GameObject& object) {
  if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
  const bool hasRect = object.GetComponent<RectTransform>() != nullptr;
  for (const auto& c : object.Components()) {
    if (!Drawable(*c)) continue;
    if (auto* image = dynamic_cast<const Image*>(c.get())) {
      if (hasRect) DrawImage(frame, object, *image);
    } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
      if (hasRect) DrawText(frame, object, *text);
    } else if (auto* effect = dynamic_cast<const ParticleEffect*>(c.get())) {
      DrawParticles(frame, object, *effect);
    }
  }
  for (GameObject* child : object.Children()) DrawObject(frame, *child);
}

void CanvasLayer::DrawImage(FrameContext& frame, const GameObject& object, const Image& image) {
  if (image.color.a <= 0) return;
  const bool filled = image.type == Image::Type::Filled;
  const float amount = filled ? Clamp01(image.fillAmount) : 1.0f;
  if (amount <= 0) return;
  RectTransform::Rect r = object.GetComponent<RectTransform>()->LocalRect();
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
  const Quad q = Project(*frame.camera, object, r);
  if (OffView(q, frame)) return;

  const TextureCache::Entry* e = nullptr;
  if (!image.sprite.empty()) {
    e = frame.textures->Get(image.sprite, q.Width(), q.Height());
    if (!e) return;  // missing (logged once) or waiting for its first raster
  }
  ++stats_.images;
  const bool radial = filled && image.fillMethod == Image::FillMethod::Radial360 && amount < 1;
  if (q.upright && !radial) {
    SDL_Rect dst = q.Pixels();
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
    SDL_SetTextureColorMod(e->texture, Channel(image.color.r), Channel(image.color.g),
                           Channel(image.color.b));
    SDL_SetTextureAlphaMod(e->texture, Channel(image.color.a));
    SDL_SetTextureBlendMode(e->texture,
                            e->opaque && image.color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(frame.renderer, e->texture, &src, &dst);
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

void CanvasLayer::DrawText(FrameContext& frame, const GameObject& object, const Text& text) {
  if (text.text.empty() || text.color.a <= 0 || !frame.text) return;
  TextRenderer* font = text.bold ? Bold(frame) : frame.text;
  if (!font) return;
  const Quad q = Project(*frame.camera, object, object.GetComponent<RectTransform>()->LocalRect());
  // Texts are drawn upright at the size the transform gives them; a turned label keeps its place.
  const Vec3 scale = object.LossyScale();
  const int px =
      static_cast<int>(std::lround(text.fontSize * std::abs(scale.y) * frame.camera->pixelsPerUnit));
  if (px < 2) return;  // a popup scaling up from nothing
  const float left = std::min({q.bl.x, q.br.x, q.tr.x, q.tl.x}),
              right = std::max({q.bl.x, q.br.x, q.tr.x, q.tl.x});
  const float top = std::min({q.bl.y, q.br.y, q.tr.y, q.tl.y}),
              bottom = std::max({q.bl.y, q.br.y, q.tr.y, q.tl.y});
  const std::vector<std::string_view> lines = Lines(text.text);
  std::vector<Vec2> sizes;
  float total = 0;
  for (std::string_view line : lines) {
    Vec2 s = font->Measure(line.empty() ? std::string_view(" ") : line, px);
    if (line.empty()) s.x = 0;
    sizes.push_back(s);
    total += s.y;
  }
  const bool outline = text.outlineColor.a > 0;
  const int d = std::max(1, static_cast<int>(std::lround(px / 16.0f)));
  Color outlineColor = text.outlineColor;
  outlineColor.a *= text.color.a;
  float y = (top + bottom) * 0.5f - total * 0.5f;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const Vec2 s = sizes[k];
    float x = (left + right) * 0.5f - s.x * 0.5f;
    if (text.alignment == Text::Alignment::Left) x = left;
    if (text.alignment == Text::Alignment::Right) x = right - s.x;
    const Vec2 at{std::round(x), std::round(y)};
    if (!lines[k].empty()) {
      if (outline)
        for (Vec2 off : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{-1, 1}, Vec2{1, 1}})
          font->Draw(lines[k], at + off * static_cast<float>(d), px, outlineColor);
      font->Draw(lines[k], at, px, text.color);
    }
    y += s.y;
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

void CanvasLayer::DrawParticles(FrameContext& frame, const GameObject& object, const ParticleEffect& effect) {
  if (!effect.IsPlaying() || effect.count <= 0 || effect.lifetime <= 0) return;
  const float age = effect.Time();
  if (age < 0 || age >= effect.lifetime) return;
  const Projection& p = *frame.camera;
  const Vec2 origin = p.ToView(object.Position());
  const float life = age / effect.lifetime;
  Color color = effect.color;
  color.a *= 1 - life;
  if (color.a <= 0) return;
  const float diameter = std::max(1.0f, effect.size * (1 - 0.5f * life) * p.pixelsPerUnit);
  SDL_Texture* texture = nullptr;
  if (!effect.sprite.empty()) {
    if (const TextureCache::Entry* e = frame.textures->Get(effect.sprite, diameter, diameter))
      texture = e->texture;
  }
  if (!texture) texture = Dot(frame);
  if (!texture) return;
  SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
  SDL_SetTextureAlphaMod(texture, Channel(color.a));
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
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
    const SDL_FRect dst{at.x - diameter * 0.5f, at.y - diameter * 0.5f, diameter, diameter};
    SDL_RenderCopyF(frame.renderer, texture, nullptr, &dst);
    ++stats_.particles;
  }
}

}  // namespace engine::sdl
