#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/VideoCamera.h"

// A player's code: the player's server id as decimal text, nothing else, in a QR code.
namespace qr {

// The code's modules, row by row, true = dark; `size` modules a side, without the quiet zone.
struct Modules {
  int size = 0;
  std::vector<bool> dark;
  bool At(int x, int y) const { return dark[std::size_t(y) * size + x]; }
};

// The text as a QR code (medium error correction, the smallest version that holds it); nothing
// for a text the encoder refuses.
std::optional<Modules> Encode(std::string_view text);
// The code as a square SVG picture of `pixels` a side, with a quiet zone of four modules on white,
// every module a whole number of picture units so that no anti-aliased seams appear between them.
std::string ToSvg(const Modules& m, int pixels = 256);
// The code drawn in grey pixels, `scale` pixels a module, with the quiet zone.
engine::GreyPicture ToPicture(const Modules& m, int scale = 8);

// What reading a picture gave.
struct Read {
  std::vector<std::string> texts;  // the QR codes found, in the reader's order
  std::string error;               // the reader failed (not: found nothing)
};
Read Decode(const engine::GreyPicture& picture);

// The player id a code's text names: a decimal integer that fits 32 bits signed and is a possible
// id (above 0), with no sign, blank or other character around it; nothing otherwise.
std::optional<std::int32_t> ParsePlayerId(std::string_view text);

}  // namespace qr
