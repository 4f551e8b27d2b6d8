#include "engine/backend/sdl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"

namespace engine::sdl {

std::optional<std::filesystem::path> FindFontFile(const std::string& family) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return std::nullopt;
  std::optional<std::filesystem::path> out;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (pattern) {
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        out = std::filesystem::path(reinterpret_cast<const char*>(file));
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return out;
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : renderer_(renderer), file_(std::move(fontFile)) {
  TTF_Init();  // counted: every renderer pairs it with its own TTF_Quit
}

TextRenderer::~TextRenderer() {
  for (auto& [key, line] : lines_) SDL_DestroyTexture(line.texture);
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

TTF_Font* TextRenderer::Font(int px) {
  px = std::clamp(px, 4, 512);
  auto it = fonts_.find(px);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(file_.c_str(), px);
  if (!f) Log::Warning("font " + file_.string() + " does not open: " + TTF_GetError());
  fonts_[px] = f;
  return f;
}

Vec2 TextRenderer::Measure(std::string_view utf8, int pixelHeight) {
  TTF_Font* f = Font(pixelHeight);
  int w = 0, h = 0;
  if (!f || utf8.empty() || TTF_SizeUTF8(f, std::string(utf8).c_str(), &w, &h) != 0) return {};
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 TextRenderer::Draw(std::string_view utf8, Vec2 topLeft, int pixelHeight, Color color) {
  if (utf8.empty()) return {};
  const auto channel = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); };
  std::string key = std::to_string(pixelHeight) + '\n' + std::string(utf8);
  auto it = lines_.find(key);
  if (it == lines_.end()) {
    TTF_Font* f = Font(pixelHeight);
    if (!f) return {};
    // Rendered white and tinted at draw time, so a colour change needs no new texture.
    SDL_Surface* s =
        TTF_RenderUTF8_Blended(f, key.c_str() + key.find('\n') + 1, SDL_Color{255, 255, 255, 255});
    if (!s) return {};
    Line line{SDL_CreateTextureFromSurface(renderer_, s), s->w, s->h, frame_};
    SDL_FreeSurface(s);
    if (!line.texture) return {};
    SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
    it = lines_.emplace(std::move(key), line).first;
    Trim();
  }
  Line& line = it->second;
  line.lastFrame = frame_;
  SDL_SetTextureColorMod(line.texture, channel(color.r), channel(color.g), channel(color.b));
  SDL_SetTextureAlphaMod(line.texture, channel(color.a));
  const SDL_FRect dst{topLeft.x, topLeft.y, static_cast<float>(line.width), static_cast<float>(line.height)};
  SDL_RenderCopyF(renderer_, line.texture, nullptr, &dst);
  return {static_cast<float>(line.width), static_cast<float>(line.height)};
}

void TextRenderer::Trim() {
  if (lines_.size() <= 256) return;
  // Drop every line not drawn in the last few frames.
  for (auto it = lines_.begin(); it != lines_.end();) {
    if (it->second.lastFrame + 2 < frame_) {
      SDL_DestroyTexture(it->second.texture);
      it = lines_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::sdl
