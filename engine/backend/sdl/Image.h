#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine::sdl {

// A picture in memory, 0xAARRGGBB per pixel, rows top to bottom: what a screenshot reads back.
struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;

  bool Empty() const { return width <= 0 || height <= 0; }
  uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  static uint8_t Red(uint32_t p) { return static_cast<uint8_t>(p >> 16); }
  static uint8_t Green(uint32_t p) { return static_cast<uint8_t>(p >> 8); }
  static uint8_t Blue(uint32_t p) { return static_cast<uint8_t>(p); }

  // PNG files; false / nullopt with a log line when the file cannot be written or read.
  bool SavePng(const std::filesystem::path& file) const;
  static std::optional<Image> LoadPng(const std::filesystem::path& file);
};

}  // namespace engine::sdl
