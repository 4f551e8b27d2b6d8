/*
 * Turns text into a QR code and reads QR codes back from grey pictures, with libqrencode and ZBar
 * doing the coding. Encode produces a module grid that ToSvg or ToPicture draws with the same
 * four-module margin. In the other direction Decode returns the texts found in a picture, and
 * ParsePlayerId decides whether one of them is a player id. The functions share no state, so each
 * can be called alone.
 */
#include "social/QrCode.h"

#include <qrencode.h>
#include <zbar.h>

#include <charconv>
#include <memory>

namespace qr {

std::optional<Modules> Encode(std::string_view text) {
  const std::string t(text);
  // Version 0 lets the library choose the size. The unique_ptr frees the library's code on every
  // way out, and accepts the null returned on failure.
  std::unique_ptr<QRcode, void (*)(QRcode*)> code(
      QRcode_encodeString(t.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), QRcode_free);
  if (!code) return std::nullopt;
  Modules m;
  m.size = code->width;
  m.dark.resize(std::size_t(m.size) * m.size);
  // Each byte of the library's data describes one module, and only its lowest bit tells dark from
  // light; the other bits are masked off.
  for (std::size_t k = 0; k < m.dark.size(); ++k) m.dark[k] = code->data[k] & 1;
  return m;
}

std::string ToSvg(const Modules& m, int pixels) {
  // Four light modules on each side: a code of 21 modules gets a view box of 29.
  const int side = m.size + 8;
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(pixels) +
                    "\" height=\"" + std::to_string(pixels) + "\" viewBox=\"0 0 " + std::to_string(side) +
                    " " + std::to_string(side) + "\" shape-rendering=\"crispEdges\">";
  svg += "<rect width=\"" + std::to_string(side) + "\" height=\"" + std::to_string(side) +
         "\" fill=\"#ffffff\"/>";
  // One path of row runs: a few hundred rectangles would cost the rasteriser more than one path.
  svg += "<path fill=\"#3b2314\" d=\"";
  for (int y = 0; y < m.size; ++y)
    for (int x = 0; x < m.size;) {
      if (!m.At(x, y)) {
        ++x;
        continue;
      }
      int run = 1;
      while (x + run < m.size && m.At(x + run, y)) ++run;
      // Draws one run as a closed box one unit high, shifted by the margin: a run of 3 from column
      // 2 in row 0 gives "M6 4h3v1h-3z".
      svg += "M" + std::to_string(x + 4) + " " + std::to_string(y + 4) + "h" + std::to_string(run) + "v1h-" +
             std::to_string(run) + "z";
      x += run;
    }
  svg += "\"/></svg>";
  return svg;
}

engine::GreyPicture ToPicture(const Modules& m, int scale) {
  engine::GreyPicture p;
  p.width = p.height = (m.size + 8) * scale;
  p.pixels.assign(std::size_t(p.width) * p.height, 255);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      // Maps a pixel back to its module. At scale 8, pixel 31 gives -1, still in the margin, and
      // pixel 32 gives module 0. Pixels outside the grid stay white.
      const int mx = x / scale - 4, my = y / scale - 4;
      if (mx >= 0 && my >= 0 && mx < m.size && my < m.size && m.At(mx, my))
        p.pixels[std::size_t(y) * p.width + x] = 0;
    }
  return p;
}

Read Decode(const engine::GreyPicture& picture) {
  Read out;
  // The scanner is handed width times height bytes, so a shorter buffer must be turned away here
  // or it would read past the end.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() < std::size_t(picture.width) * picture.height) {
    out.error = "empty picture";
    return out;
  }
  std::unique_ptr<zbar::zbar_image_scanner_t, void (*)(zbar::zbar_image_scanner_t*)> scanner(
      zbar::zbar_image_scanner_create(), zbar::zbar_image_scanner_destroy);
  // QR codes only: the other symbologies would find bar codes in stripes of a photo.
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
  // Has to follow the line that disables everything, which would otherwise switch QR codes off
  // again.
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
  std::unique_ptr<zbar::zbar_image_t, void (*)(zbar::zbar_image_t*)> image(zbar::zbar_image_create(),
                                                                           zbar::zbar_image_destroy);
  // Y800 is one grey byte per pixel, the layout of the pixels passed below.
  zbar::zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
  zbar::zbar_image_set_size(image.get(), static_cast<unsigned>(picture.width),
                            static_cast<unsigned>(picture.height));
  // The reader only reads the pixels; they stay ours (no cleanup handler).
  zbar::zbar_image_set_data(image.get(), picture.pixels.data(), std::size_t(picture.width) * picture.height,
                            nullptr);
  const int n = zbar::zbar_scan_image(scanner.get(), image.get());
  // Only a negative result is an error. Zero means that no symbol was found, and the texts are
  // then empty without an error.
  if (n < 0) {
    out.error = "the QR reader failed";
    return out;
  }
  for (const zbar::zbar_symbol_t* s = zbar::zbar_image_first_symbol(image.get()); s;
       s = zbar::zbar_symbol_next(s))
    if (zbar::zbar_symbol_get_type(s) == zbar::ZBAR_QRCODE)
      out.texts.emplace_back(zbar::zbar_symbol_get_data(s), zbar::zbar_symbol_get_data_length(s));
  return out;
}

std::optional<std::int32_t> ParsePlayerId(std::string_view text) {
  // The largest 32-bit signed value, 2147483647, has ten digits, so longer texts cannot fit. This
  // also refuses longer zero-padded ids, while "007" gives 7.
  if (text.empty() || text.size() > 10) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  std::int32_t id = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  // Ten digits can still be too large: "4294967296" passes the checks above and fails here with a
  // range error. Zero is refused as well.
  if (ec != std::errc() || end != text.data() + text.size() || id <= 0) return std::nullopt;
  return id;
}

}  // namespace qr
