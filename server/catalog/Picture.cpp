/*
 * Draws a picture pixel by pixel and packs it as a PNG in memory. Png fills rows of RGB bytes with
 * colours from Hue, compresses them with zlib, and has Chunk frame the header, the data and the
 * end mark. Only the size and the seed enter the drawing, so equal arguments give equal pixels.
 */
#include "server/catalog/Picture.h"

#include <zlib.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace server {
namespace {

void Put32(std::string& out, std::uint32_t v) {
  // The highest byte goes first, as PNG requires: 480 becomes 00 00 01 e0.
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

void Chunk(std::string& out, const char* type, const std::string& data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  // The checksum covers the type and the data but not the length, so these two are joined first.
  std::string body = std::string(type, 4) + data;
  out += body;
  Put32(out, static_cast<std::uint32_t>(
                 crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

struct Rgb {
  int r, g, b;
};

// Saturated colours spread round the hue circle.
Rgb Hue(std::uint32_t seed, double lightness) {
  // The product wraps at 32 bits, which sets neighbouring seeds far apart. Seed 1 gives 241
  // degrees, so h is about 4.02 and case 4 makes it blue.
  double h = static_cast<double>((seed * 2654435761u) % 360u) / 60.0;
  double x = 1 - std::fabs(std::fmod(h, 2.0) - 1);
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0:
      r = 1, g = x;
      break;
    case 1:
      r = x, g = 1;
      break;
    case 2:
      g = 1, b = x;
      break;
    case 3:
      g = x, b = 1;
      break;
    case 4:
      r = x, b = 1;
      break;
    default:
      r = 1, b = x;
      break;
  }
  auto scale = [&](double c) { return static_cast<int>(255 * (lightness * c + (1 - lightness) * 0.15)); };
  return {scale(r), scale(g), scale(b)};
}

}  // namespace

std::string Picture::Png(int width, int height, std::uint32_t seed) {
  if (width <= 0 || height <= 0 || width > 2048 || height > 2048) throw std::invalid_argument("picture size");
  Rgb back = Hue(seed + 3, 0.45), disc = Hue(seed, 0.95), ring = {250, 245, 235};
  std::string raw;
  raw.reserve(static_cast<std::size_t>(height) * (static_cast<std::size_t>(width) * 3 + 1));
  double cx = width / 2.0, cy = height / 2.0, radius = std::min(width, height) * 0.36;
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < width; ++x) {
      double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      // In a 128 by 128 picture the radius is 46.08, so the disc ends at about 37.8 and the ring
      // fills the rest.
      Rgb c = d < radius * 0.82 ? disc : d < radius ? ring : back;
      raw += static_cast<char>(c.r);
      raw += static_cast<char>(c.g);
      raw += static_cast<char>(c.b);
    }
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), 6) != Z_OK)
    throw std::runtime_error("cannot compress a picture");
  packed.resize(size);

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Put32(header, static_cast<std::uint32_t>(width));
  Put32(header, static_cast<std::uint32_t>(height));
  // The explicit length is needed because the text holds zero bytes, at the first of which the
  // string would otherwise end.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", "");
  return png;
}

}  // namespace server
