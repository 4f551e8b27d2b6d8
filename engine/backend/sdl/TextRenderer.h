#pragma once
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

// The file of an installed font family, as fontconfig matches it ("DejaVu Sans"); nullopt when
// fontconfig finds no font file at all. Fontconfig falls back to a similar family when the one
// asked for is missing, as a desktop would.
std::optional<std::filesystem::path> FindFontFile(const std::string& family);

// Text in one font at any pixel size, drawn with SDL2_ttf (anti-aliased, UTF-8). Rendered lines are
// kept as textures while they are in use, so a label that does not change costs one copy a frame.
class TextRenderer {
 public:
  TextRenderer(SDL_Renderer* renderer, std::filesystem::path fontFile);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // A renderer for the family found through fontconfig, or null (with a log line) without one.
  static std::unique_ptr<TextRenderer> ForFamily(SDL_Renderer* renderer,
                                                 const std::string& family = "DejaVu Sans");

  const std::filesystem::path& FontFile() const { return file_; }
  // Size in pixels of one line of text at `pixelHeight`; zero when it cannot be measured.
  Vec2 Measure(std::string_view utf8, int pixelHeight);
  // Draws one line with its top-left corner at `topLeft` (pixels of the current target); returns
  // the size drawn.
  Vec2 Draw(std::string_view utf8, Vec2 topLeft, int pixelHeight, Color color);
  void BeginFrame() { ++frame_; }

 private:
  struct Line {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    uint64_t lastFrame = 0;
  };
  TTF_Font* Font(int pixelHeight);
  void Trim();

  SDL_Renderer* renderer_;
  std::filesystem::path file_;
  std::map<int, TTF_Font*> fonts_;
  std::unordered_map<std::string, Line> lines_;
  uint64_t frame_ = 1;
};

}  // namespace engine::sdl
