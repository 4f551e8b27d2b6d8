/*
 * Turns UTF-8 text into pictures with SDL_ttf and draws them through an SDL renderer, plain or
 * outlined, and also measures and wraps text. Both ways of drawing go through CachedLine, which
 * renders a line on first use and keeps it under a key of size, text and, when outlined, colours;
 * Copy then puts it on the target, by processor blending or as a texture. Layout tries LayoutAt at
 * falling sizes, and both rest on Measure, which shares the per-size fonts with drawing. Trim
 * holds the kept lines to a byte budget, going by the frame each was last drawn in.
 */
#include "engine/backend/sdl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "engine/backend/sdl/SoftwareBlend.h"
#include "engine/core/Log.h"

namespace engine::sdl {

// Fontconfig picks the nearest installed font, so an unknown family usually still gives a file,
// just not one of that family. Empty only if the configuration, the name or the match fails.
std::optional<std::filesystem::path> FindFontFile(const std::string& family) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return std::nullopt;
  std::optional<std::filesystem::path> out;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (pattern) {
    // Both substitutions have to come before the match: they add the configured aliases and the
    // default values that FcFontMatch compares by.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
      FcChar8* file = nullptr;
      // The string belongs to the match pattern, so it is copied into a path before that pattern
      // is destroyed.
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        out = std::filesystem::path(reinterpret_cast<const char*>(file));
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return out;
}

// Stamps the glyphs in the outline colour at the four corners of a square, then in the fill colour
// at its centre. With 10 pixels of width and an offset of 2 the label is 14 wide, the outline
// copies start at x 0 and 4, and the fill at 2. The background is the outline colour at alpha
// zero, so soft glyph edges blend with that colour and not with black.
std::vector<uint32_t> ComposeOutlined(const uint32_t* glyphs, int pitchPixels, int width, int height,
                                      SDL_Color fill, SDL_Color outline, int offset) {
  const int w = width + 2 * offset, h = height + 2 * offset;
  std::vector<uint32_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h),
                            (uint32_t{outline.r} << 16) | (uint32_t{outline.g} << 8) | outline.b);
  // Each copy blended over the label in the steps of SDL's blitter for that copy, modulated or
  // plain: the rows of our own blending for the window do just that, the label's alpha included.
  const blend::RowFunction row = blend::Row();
  const auto copy = [&](int atX, int atY, SDL_Color mod) {
    for (int y = 0; y < height; ++y)
      row(out.data() + static_cast<std::size_t>(y + atY) * static_cast<std::size_t>(w) + atX,
          glyphs + static_cast<std::ptrdiff_t>(y) * pitchPixels, width, {mod.r, mod.g, mod.b, mod.a});
  };
  for (int dx : {0, 2})
    for (int dy : {0, 2}) copy(dx * offset, dy * offset, outline);
  copy(offset, offset, SDL_Color{fill.r, fill.g, fill.b, 255});
  return out;
}

// Pixels are kept on the processor only for SDL's software renderer; with any other, or with none,
// lines become textures.
TextRenderer::TextRenderer(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : renderer_(renderer), file_(std::move(fontFile)) {
  TTF_Init();  // counted: every renderer pairs it with its own TTF_Quit
  SDL_RendererInfo info{};
  keepPixels_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// Textures and fonts go before TTF_Quit, as a font must not be closed after the library has shut
// down. The SDL renderer has to outlive this object, because destroying it also frees its
// textures.
TextRenderer::~TextRenderer() {
  for (auto& [key, line] : lines_)
    if (line.texture) SDL_DestroyTexture(line.texture);
  for (auto& [size, font] : fonts_)
    if (font) TTF_CloseFont(font);
  TTF_Quit();
}

std::unique_ptr<TextRenderer> TextRenderer::ForFamily(SDL_Renderer* renderer, const std::string& family) {
  auto file = FindFontFile(family);
  if (!file) {
    Log::Warning("no font found for '" + family + "': texts are not drawn");
    return nullptr;
  }
  return std::make_unique<TextRenderer>(renderer, *file);
}

// Sizes outside 4 to 512 share the font of the nearer end. A font that fails to open is stored as
// null too, so the warning comes once per size and callers must check for null.
TTF_Font* TextRenderer::Font(int px) {
  px = std::clamp(px, 4, 512);
  auto it = fonts_.find(px);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(file_.c_str(), px);
  if (!f) Log::Warning("font " + file_.string() + " does not open: " + TTF_GetError());
  fonts_[px] = f;
  return f;
}

// The size in pixels of one line, remembered by size and text. Failures give zero and are not
// remembered.
Vec2 TextRenderer::Measure(std::string_view utf8, int pixelHeight) {
  if (utf8.empty()) return {};
  std::string key = std::to_string(pixelHeight) + '\n' + std::string(utf8);
  if (auto it = measured_.find(key); it != measured_.end()) return it->second;
  TTF_Font* f = Font(pixelHeight);
  int w = 0, h = 0;
  // The key already holds the text, ended by a null, after its first newline; the digits before
  // that contain none, so no second copy is needed.
  if (!f || TTF_SizeUTF8(f, key.c_str() + key.find('\n') + 1, &w, &h) != 0) return {};
  if (measured_.size() > 8192) measured_.clear();  // texts that come and go (a counting score)
  const Vec2 size{static_cast<float>(w), static_cast<float>(h)};
  measured_.emplace(std::move(key), size);
  return size;
}

namespace {

// Out of range values are clamped first, then rounded: 0.5 becomes 127.5 and so 128.
Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

// Length of the UTF-8 sequence starting with `lead`.
std::size_t CharLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

// Splits at newlines, then wraps each paragraph if maxWidth is above zero. An empty paragraph
// still yields an empty line, so blank lines and a trailing newline take up height.
TextBlock TextRenderer::LayoutAt(std::string_view utf8, int px, const TextLayoutRequest& req) {
  TextBlock b;
  b.pixelHeight = px;
  b.lineHeight = Measure(" ", px).y;
  b.advance = b.lineHeight * req.lineSpacing;
  const auto width = [&](std::string_view s) { return s.empty() ? 0.0f : Measure(s, px).x; };
  const auto push = [&](std::string line) {
    b.widths.push_back(width(line));
    b.lines.push_back(std::move(line));
  };
  std::size_t from = 0;
  while (true) {
    const std::size_t nl = utf8.find('\n', from);
    const std::string_view para =
        utf8.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from);
    if (req.maxWidth <= 0) {
      push(std::string(para));
    } else {
      // Greedy: as many words on a line as fit; a word wider than the line alone is cut between
      // its characters.
      std::string line;
      // Tells after the loop whether this paragraph has pushed anything; one that is empty or only
      // spaces must still give one line.
      const std::size_t before = b.lines.size();
      std::size_t at = 0;
      while (at < para.size()) {
        std::size_t end = para.find(' ', at);
        if (end == std::string_view::npos) end = para.size();
        std::string_view word = para.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;  // runs of spaces
        std::string joined = line.empty() ? std::string(word) : line + ' ' + std::string(word);
        // The whole joined line is measured, not the sum of its words, so the spaces and any
        // kerning count.
        if (width(joined) <= req.maxWidth) {
          line = std::move(joined);
          continue;
        }
        if (!line.empty()) push(std::exchange(line, {}));
        while (!word.empty() && width(word) > req.maxWidth) {
          std::size_t cut = 0;
          while (cut < word.size()) {
            const std::size_t next =
                std::min(cut + CharLength(static_cast<unsigned char>(word[cut])), word.size());
            // The first character is taken even if it alone is too wide. Without the test on cut,
            // a very narrow maxWidth would cut nothing and the outer loop would never end.
            if (cut > 0 && width(word.substr(0, next)) > req.maxWidth) break;
            cut = next;
          }
          push(std::string(word.substr(0, cut)));
          word.remove_prefix(cut);
        }
        // What is left of a cut word begins the next line, and later words may join it.
        line = std::string(word);
      }
      if (!line.empty() || b.lines.size() == before) push(std::move(line));
    }
    if (nl == std::string_view::npos) break;
    from = nl + 1;
  }
  float w = 0;
  for (float lw : b.widths) w = std::max(w, lw);
  const float n = static_cast<float>(b.lines.size());
  // The last line adds its own height, not an advance: three lines of height 20 with spacing 1.5
  // make 20 + 2 * 30 = 80.
  b.size = {w, b.lines.empty() ? 0 : b.lineHeight + (n - 1) * b.advance};
  return b;
}

// Shrinks one pixel at a time and wraps afresh at each size, since a smaller font may need fewer
// lines. With no fitHeight, fitWidth is ignored too. If nothing fits, the block of the last size
// tried is returned, so it may still overflow.
TextBlock TextRenderer::Layout(std::string_view utf8, const TextLayoutRequest& req) {
  TextBlock b = LayoutAt(utf8, req.pixelHeight, req);
  if (req.fitHeight <= 0) return b;
  const auto fits = [&](const TextBlock& t) {
    return t.size.y <= req.fitHeight && (req.fitWidth <= 0 || t.size.x <= req.fitWidth);
  };
  for (int px = req.pixelHeight - 1; !fits(b) && px >= std::max(1, req.minPixelHeight); --px)
    b = LayoutAt(utf8, px, req);
  return b;
}

// Calls `render` only when the key is missing, and takes over the surface it returns. A failed
// render stores nothing, so the next draw tries again. The pointer is for immediate use: a later
// new line may trim this one away.
template <class Render>
TextRenderer::Line* TextRenderer::CachedLine(std::string key, Render&& render) {
  auto it = lines_.find(key);
  if (it == lines_.end()) {
    SDL_Surface* s = render();
    if (!s) return nullptr;
    // The current frame is set here already, because Trim runs before the update below and would
    // otherwise take the new line for an old one.
    Line line{nullptr, s->w, s->h, frame_, nullptr};
    // A line holds either pixels or a texture. Surfaces of another format, or that can't be
    // locked, take the texture path even with the software renderer.
    if (keepPixels_ && s->format->format == SDL_PIXELFORMAT_ARGB8888 && SDL_LockSurface(s) == 0) {
      line.cpu = std::make_shared<const CpuPicture>(s->pixels, s->pitch, s->w, s->h);
      SDL_UnlockSurface(s);
    } else {
      line.texture = SDL_CreateTextureFromSurface(renderer_, s);
      if (line.texture) SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_FreeSurface(s);
    if (!line.texture && !line.cpu) return nullptr;
    bytes_ += LineBytes(line);
    ++renders_;
    it = lines_.emplace(std::move(key), line).first;
    // Keeps what was drawn this frame, so the new line too.
    Trim();
  }
  it->second.lastFrame = frame_;
  return &it->second;
}

void TextRenderer::Copy(Line& line, Vec2 at, Color tint, bool blendOnCpu) {
  const Modulation m{Channel(tint.r), Channel(tint.g), Channel(tint.b), Channel(tint.a)};
  // As the software renderer places a copy: the fraction of its corner dropped.
  if (blendOnCpu && line.cpu &&
      BlendIntoTarget(renderer_, *line.cpu, SDL_Rect{0, 0, line.width, line.height}, static_cast<int>(at.x),
                      static_cast<int>(at.y), m))
    return;
  if (!line.texture) {
    // SDL draws this line from now on (into a texture target, or for a caller that blends through
    // SDL): it moves into a texture, and holds no more memory than before.
    line.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     line.width, line.height);
    // The pixels are kept when the texture can't be made, so a later draw can try again.
    if (!line.texture) return;
    SDL_UpdateTexture(line.texture, nullptr, line.cpu->pixels.data(), line.width * 4);
    SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
    line.cpu.reset();
  }
  // Set before each copy, as the texture keeps the modulation of its previous draw, which may have
  // had another tint.
  SDL_SetTextureColorMod(line.texture, m.r, m.g, m.b);
  SDL_SetTextureAlphaMod(line.texture, m.a);
  const SDL_FRect dst{at.x, at.y, static_cast<float>(line.width), static_cast<float>(line.height)};
  SDL_RenderCopyF(renderer_, line.texture, nullptr, &dst);
}

Vec2 TextRenderer::Draw(std::string_view utf8, Vec2 topLeft, int pixelHeight, Color color, bool blendOnCpu) {
  if (utf8.empty()) return {};
  Line* line = CachedLine(std::to_string(pixelHeight) + '\n' + std::string(utf8), [&]() -> SDL_Surface* {
    TTF_Font* f = Font(pixelHeight);
    // Rendered white and tinted at draw time, so a colour change needs no new texture.
    return f ? TTF_RenderUTF8_Blended(f, std::string(utf8).c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
  });
  if (!line) return {};
  Copy(*line, topLeft, color, blendOnCpu);
  return {static_cast<float>(line->width), static_cast<float>(line->height)};
}

// The colours are part of the picture and so of the key, but the alpha of `color` is not: it is
// applied when drawing, so a fading text reuses one picture.
Vec2 TextRenderer::DrawOutlined(std::string_view utf8, Vec2 topLeft, int pixelHeight, Color color,
                                Color outline, int offset, bool blendOnCpu) {
  if (utf8.empty()) return {};
  const SDL_Color fill{Channel(color.r), Channel(color.g), Channel(color.b), 255};
  const SDL_Color edge{Channel(outline.r), Channel(outline.g), Channel(outline.b), Channel(outline.a)};
  char tag[64];
  // In a plain key the newline follows the size directly, here " o" does, so the two kinds never
  // share an entry.
  std::snprintf(tag, sizeof tag, "%d o%d %02x%02x%02x %02x%02x%02x%02x\n", pixelHeight, offset, fill.r,
                fill.g, fill.b, edge.r, edge.g, edge.b, edge.a);
  Line* line = CachedLine(tag + std::string(utf8), [&]() -> SDL_Surface* {
    TTF_Font* f = Font(pixelHeight);
    if (!f) return nullptr;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, std::string(utf8).c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) return nullptr;
    SDL_Surface* label = SDL_CreateRGBSurfaceWithFormat(0, glyphs->w + 2 * offset, glyphs->h + 2 * offset, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (label && glyphs->format->format == SDL_PIXELFORMAT_ARGB8888 && SDL_LockSurface(glyphs) == 0) {
      const std::vector<uint32_t> pixels =
          ComposeOutlined(static_cast<const uint32_t*>(glyphs->pixels), glyphs->pitch / 4, glyphs->w,
                          glyphs->h, fill, edge, offset);
      SDL_UnlockSurface(glyphs);
      for (int y = 0; y < label->h; ++y)
        std::copy_n(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(label->w),
                    label->w,
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(label->pixels) +
                                                static_cast<std::ptrdiff_t>(y) * label->pitch));
    } else if (label) {
      // A null label tells CachedLine that the render failed, so no blank picture is kept.
      SDL_FreeSurface(label);
      label = nullptr;
    }
    SDL_FreeSurface(glyphs);
    return label;
  });
  if (!line) return {};
  const float o = static_cast<float>(offset);
  // `topLeft` is the corner of the text without its border. Text of 50 by 20 at (100, 40) with
  // offset 2 makes a 54 by 24 label drawn at (98, 38), and 50 by 20 is returned.
  Copy(*line, {topLeft.x - o, topLeft.y - o}, {1, 1, 1, color.a}, blendOnCpu);
  return {static_cast<float>(line->width - 2 * offset), static_cast<float>(line->height - 2 * offset)};
}

// May stay over budget when the recent frames alone need more than that.
void TextRenderer::Trim() {
  if (bytes_ <= kBudgetBytes) return;
  // The lines drawn longest ago go first, down to three quarters of the budget so a trim is not
  // due again at the next new line; nothing drawn this frame or the last goes.
  std::vector<std::pair<uint64_t, const std::string*>> byAge;
  byAge.reserve(lines_.size());
  for (const auto& [key, line] : lines_) byAge.emplace_back(line.lastFrame, &key);
  std::sort(byAge.begin(), byAge.end());
  for (const auto& [last, key] : byAge) {
    // In frame 10 a line last drawn in frame 9 stays and one from frame 8 can go. Stopping here is
    // enough, since the rest of the sorted list is at least as recent.
    if (bytes_ <= kBudgetBytes / 4 * 3 || last + 1 >= frame_) break;
    auto it = lines_.find(*key);
    // Subtracted before the entry is erased, to match what CachedLine added. The key pointer
    // dangles after the erase and must not be used again.
    bytes_ -= LineBytes(it->second);
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    lines_.erase(it);
  }
}

}  // namespace engine::sdl
