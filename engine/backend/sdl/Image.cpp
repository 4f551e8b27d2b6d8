/*
 * Moves pictures between the packed pixel vector and PNG files through SDL surfaces in ARGB8888,
 * whose native 32-bit layout matches the vector's, so neither direction reorders channels by hand.
 */
#include "engine/backend/sdl/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace engine::sdl {

bool Image::SavePng(const std::filesystem::path& file) const {
  if (Empty()) {
    Log::Error("screenshot " + file.string() + ": nothing drawn");
    return false;
  }
  // The surface borrows the vector's memory, so freeing it leaves the pixels alone; the cast only
  // satisfies SDL's non-const parameter.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.data()), width, height, 32,
                                                      width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  const bool ok = IMG_SavePNG(s, file.c_str()) == 0;
  if (!ok) Log::Error("screenshot " + file.string() + " not written: " + IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

std::optional<Image> Image::LoadPng(const std::filesystem::path& file) {
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) {
    Log::Error("picture " + file.string() + " does not load: " + IMG_GetError());
    return std::nullopt;
  }
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (!s) return std::nullopt;
  Image img;
  img.width = s->w;
  img.height = s->h;
  img.pixels.resize(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
  SDL_LockSurface(s);
  // Row by row, because a surface's pitch may exceed w * 4 bytes while the vector has no padding:
  // at width 3, row 2 goes to index 6 but is read from byte 2 * pitch.
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&img.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s->w)],
                static_cast<const uint8_t*>(s->pixels) + y * s->pitch, static_cast<std::size_t>(s->w) * 4);
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return img;
}

}  // namespace engine::sdl
