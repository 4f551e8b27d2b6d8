#pragma once
#include <SDL_rect.h>

#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Renderer;

namespace engine::sdl {

// A picture's pixels kept on the processor as the software renderer's textures hold them: ARGB8888
// with straight (not premultiplied) alpha, rows of `width` pixels. Each row's run outside which
// every pixel is fully transparent is kept with it, so a draw passes over the clear corners of a
// round or turned picture without reading them.
struct CpuPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  std::vector<uint16_t> rowBegin, rowEnd;  // per row, [begin, end); begin == end for a clear row
  bool opaque = false;                     // every pixel fully opaque: an untinted draw is a copy

  CpuPicture() = default;
  CpuPicture(const void* pixels, int pitchBytes, int width, int height);
  std::size_t Bytes() const { return pixels.size() * 4 + rowBegin.size() * 4; }
  void FindRuns();  // rowBegin and rowEnd from the pixels, as tight as they go
};

// A picture placed on its own, its top left corner at (x, y) of the target's pixels.
struct PlacedPicture {
  CpuPicture pixels;
  int x = 0, y = 0;
};

// A draw's colour and alpha modulation, as SDL_SetTextureColorMod and SDL_SetTextureAlphaMod take it.
struct Modulation {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool Identity() const { return (r & g & b & a) == 255; }
};

namespace blend {
// `n` pixels of `src` blended over `dst` with SDL_BLENDMODE_BLEND and the modulation, in the
// integer steps of the software renderer's own blitters. Modulated, those of its modulating one:
// the colour modulated, then multiplied by the modulated alpha, then the rest of the destination
// added, each product divided by 255 and truncated. Untinted, those of its plain one on x86-64:
// clear pixels leave the destination, opaque ones replace it, and the rest divide each product by
// 256. Every variant gives the same bytes; the fastest the processor runs is Row().
using RowFunction = void (*)(uint32_t* dst, const uint32_t* src, int n, Modulation m);
void RowScalar(uint32_t* dst, const uint32_t* src, int n, Modulation m);
#if defined(__x86_64__)
void RowSse2(uint32_t* dst, const uint32_t* src, int n, Modulation m);
void RowAvx2(uint32_t* dst, const uint32_t* src, int n, Modulation m);
bool HasAvx2();
#endif
RowFunction Row();
}  // namespace blend

// Where a picture lands when it is not copied at its own size: a box of `width` x `height` target
// pixels (fractions allowed) centred on (centreX, centreY), flipped inside the box, then turned
// `angle` degrees clockwise about its centre.
struct Placement {
  float centreX = 0, centreY = 0, width = 0, height = 0;
  double angle = 0;
  bool flipX = false, flipY = false;
};

// Pixels to draw into: rows of `pitch` bytes, 32-bit RGB (the alpha byte, if any, is blended as the
// renderer blends it), drawn only inside `clip`.
struct TargetPixels {
  uint32_t* pixels = nullptr;
  int pitch = 0;
  SDL_Rect clip{};
};

// `picture` drawn at `at` in one pass: every target pixel whose centre lands inside the placed box
// is mapped back into the picture and sampled between its four nearest pixels (clamped at the
// picture's edge, straight channels as the renderer samples them), then blended with the
// modulation as BlendIntoTarget blends. Rows are walked only over the pixels the box covers and,
// within them, where the picture's inked box can land (upright, where the inked runs of the two
// picture rows sampled can). No picture is made and nothing is allocated. `vector` false keeps to
// the scalar code (which gives the same bytes), for tests.
void DrawPlaced(const TargetPixels& target, const CpuPicture& picture, const Placement& at, Modulation m,
                bool vector = true);

// Blends `part` of `picture` unscaled, its top left corner at (x, y), into the pixels `renderer`
// is drawing into now, inside its clip rectangle. That works for the software renderer drawing into
// its window with no viewport offset or scale, in a 32-bit RGB format: the queued drawing is flushed
// first and the window's surface written directly. False, with nothing drawn, for any other target
// (a texture, another renderer, another format), which the caller then draws through SDL.
bool BlendIntoTarget(SDL_Renderer* renderer, const CpuPicture& picture, const SDL_Rect& part, int x, int y,
                     Modulation m);
// The pixels DrawPlaced would blend for `at`, over clear ones, in a picture of their own whose top
// left corner lands at (x, y) of the target: for a placement drawn several times over.
PlacedPicture PlacePicture(const CpuPicture& picture, const Placement& at);
// DrawPlaced into what `renderer` draws into now, inside its clip rectangle; false, with nothing
// drawn, where BlendIntoTarget cannot reach.
bool DrawPlacedIntoTarget(SDL_Renderer* renderer, const CpuPicture& picture, const Placement& at,
                          Modulation m);
// Whether BlendIntoTarget reaches what `renderer` draws into now.
bool CanBlendIntoTarget(SDL_Renderer* renderer);

}  // namespace engine::sdl
