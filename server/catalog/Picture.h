#pragma once
#include <cstdint>
#include <string>

namespace server {

// The pictures the server hands out (avatars, app icons, promotion pictures) are drawn here rather
// than shipped: a disc of one colour on another, with a ring, each seed giving its own colours.
class Picture {
 public:
  // A PNG of `width` x `height` pixels.
  static std::string Png(int width, int height, std::uint32_t seed);
};

}  // namespace server
