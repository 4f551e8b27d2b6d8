#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A picture in shades of grey, one byte a pixel, rows top to bottom: what a code reader needs of
// a camera frame or of a picture file.
struct GreyPicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
};

// A PNG or JPEG file as grey pixels; nullopt, with the reason in `error`, for anything else (not a
// picture, damaged, a folder, over `maxBytes` or `maxPixels`).
std::optional<GreyPicture> ReadGreyPicture(const std::filesystem::path& file, std::string& error,
                                           std::uintmax_t maxBytes = 32u << 20,
                                           std::uint64_t maxPixels = 40'000'000);
// Writes grey pixels as an 8-bit grey PNG; false with the reason in `error`.
bool WriteGreyPng(const std::filesystem::path& file, const GreyPicture& picture, std::string& error);

// The device's first camera (a V4L2 capture device, /dev/video0 up to /dev/video9, or the one
// TELLIMOOR_CAMERA names). Frames are taken without waiting: a frame not ready yet is simply not
// there this time, so the game can ask once per frame.
class VideoCamera {
 public:
  ~VideoCamera();
  VideoCamera(const VideoCamera&) = delete;
  VideoCamera& operator=(const VideoCamera&) = delete;

  // Opens and starts the first camera that captures, asking for `width` x `height` (the driver
  // picks the nearest it has); nothing when there is none, with the reason in `error`.
  static std::unique_ptr<VideoCamera> OpenFirst(int width, int height, std::string& error);

  // The newest frame when one is ready; nothing otherwise (or after a read error, in `error`).
  std::optional<GreyPicture> Grab(std::string& error);
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Device() const { return device_; }

 private:
  VideoCamera() = default;
  bool Open(const std::string& device, int width, int height, std::string& error);
  struct Buffer {
    void* start = nullptr;
    std::size_t length = 0;
  };
  int fd_ = -1;
  int width_ = 0, height_ = 0;
  std::uint32_t format_ = 0, bytesPerLine_ = 0;
  bool streaming_ = false;
  std::vector<Buffer> buffers_;
  std::string device_;
};

}  // namespace engine
