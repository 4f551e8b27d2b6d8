#pragma once
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Color;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

// The file of an installed font family, as fontconfig matches it ("DejaVu Sans"); nullopt when
// fontconfig finds no font file at all. Fontconfig falls back to a similar family when the one
// asked for is missing, as a desktop would.
std::optional<std::filesystem::path> FindFontFile(const std::string& family);

struct CpuPicture;

// An outlined label's pixels from its letters' (`glyphs`: ARGB8888, straight alpha, `width` x
// `height`, rows `pitchPixels` apart): four copies of the letters in `outline` offset `offset`
// pixels diagonally each way, and the letters in `fill` over them, on a clear ground of the
// outline's colour, (width + 2 offset) x (height + 2 offset). The bytes SDL's surface blitter
// gives for the same five blended copies (SDL_BlitSurface), in a fraction of its time:
// a counting score makes a new label every frame.
std::vector<uint32_t> ComposeOutlined(const uint32_t* glyphs, int pitchPixels, int width, int height,
                                      SDL_Color fill, SDL_Color outline, int offset);

// A block of text laid out for drawing: its lines, each one's width, and the size it settled on.
struct TextBlock {
  int pixelHeight = 0;
  std::vector<std::string> lines;
  std::vector<float> widths;
  float lineHeight = 0;  // one line's height in pixels
  float advance = 0;     // from one line's top to the next
  Vec2 size;             // the whole block
};

struct TextLayoutRequest {
  int pixelHeight = 32;
  float maxWidth = 0;      // > 0: lines broken at spaces to stay within it
  float lineSpacing = 1;   // times the line height from one line to the next
  float fitHeight = 0;     // > 0: the size shrinks until the block fits this height
  float fitWidth = 0;      // and, > 0, this width
  int minPixelHeight = 4;  // how far it may shrink
};

// Text in one font at any pixel size, drawn with SDL2_ttf (anti-aliased, UTF-8). Rendered lines are
// kept as textures, so a label that does not change costs one copy a frame, and one scrolled away
// and back (a map's 500 level numbers) is not rendered again: up to a memory budget, past which
// the lines drawn longest ago are let go.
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
  // Size in pixels of one line of text at `pixelHeight`; zero when it cannot be measured. Kept, so
  // the labels of a frame are measured once, not every frame.
  Vec2 Measure(std::string_view utf8, int pixelHeight);
  // Lines of `utf8` as the request lays them out ("\n" always breaks a line).
  TextBlock Layout(std::string_view utf8, const TextLayoutRequest& request);
  // Draws one line with its top-left corner at `topLeft` (pixels of the current target); returns
  // the size drawn. `blendOnCpu`: through our own blending (BlendIntoTarget) where it reaches the
  // target, for a software renderer; SDL's blitter otherwise. Put whole pixels in `topLeft` then:
  // the software renderer drops the fraction anyway.
  Vec2 Draw(std::string_view utf8, Vec2 topLeft, int pixelHeight, Color color, bool blendOnCpu = false);
  // The same with an outline `offset` pixels wide around the letters, composed once into one
  // picture: a label is then a single copy a frame instead of five tinted ones, which is most of a
  // map's text cost without a GPU. `color`'s alpha fades the whole label.
  Vec2 DrawOutlined(std::string_view utf8, Vec2 topLeft, int pixelHeight, Color color, Color outline,
                    int offset, bool blendOnCpu = false);
  void BeginFrame() { ++frame_; }
  // Lines rendered into textures so far, plain and outlined (tests check that reuse happens).
  uint64_t Renders() const { return renders_; }

 private:
  // A line is one picture: its pixels on the processor for a software renderer, which our own
  // blending reads, until SDL has to draw it; a texture otherwise.
  struct Line {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    uint64_t lastFrame = 0;
    std::shared_ptr<const CpuPicture> cpu;
  };
  static constexpr std::size_t kBudgetBytes = 16u << 20;
  static std::size_t LineBytes(const Line& l) {
    return static_cast<std::size_t>(l.width) * static_cast<std::size_t>(l.height) * 4;
  }
  TTF_Font* Font(int pixelHeight);
  void Trim();
  // The line cached under `key`, made from `render()`'s surface (which it frees) the first time; null
  // where that fails. Marked as drawn this frame.
  template <class Render>
  Line* CachedLine(std::string key, Render&& render);
  // Draws a cached line with its top left at `at`, tinted.
  void Copy(Line& line, Vec2 at, Color tint, bool blendOnCpu);
  TextBlock LayoutAt(std::string_view utf8, int pixelHeight, const TextLayoutRequest& request);

  SDL_Renderer* renderer_;
  bool keepPixels_ = false;  // the renderer draws on the processor
  std::filesystem::path file_;
  std::map<int, TTF_Font*> fonts_;
  std::unordered_map<std::string, Line> lines_;
  std::size_t bytes_ = 0;  // the lines' pixels
  uint64_t renders_ = 0;
  std::unordered_map<std::string, Vec2> measured_;
  uint64_t frame_ = 1;
};

}  // namespace engine::sdl
