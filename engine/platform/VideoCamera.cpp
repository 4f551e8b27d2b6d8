/*
 * Turns picture files and live camera frames into the same grey, one-byte-per-pixel form. Files
 * are recognised by their first bytes and decoded with libpng or libjpeg, with the pixel limit
 * checked before pixel memory is allocated. A camera is opened through V4L2: agree on a format,
 * map the driver's buffers, queue them, start streaming. Grab then takes one filled buffer, copies
 * its brightness out and hands it back. Open may stop halfway, and the destructor releases
 * whatever it had acquired by then.
 */
#include "engine/platform/VideoCamera.h"

#include <fcntl.h>
#include <jpeglib.h>
#include <linux/videodev2.h>
#include <png.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "engine/core/Resources.h"

namespace engine {

namespace {

bool IsPng(const std::string& b) {
  return b.size() >= 8 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}
bool IsJpeg(const std::string& b) {
  return b.size() >= 3 && b.compare(0, 3, "\xFF\xD8\xFF") == 0;
}

std::optional<GreyPicture> DecodePng(const std::string& bytes, std::uint64_t maxPixels, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = std::string("damaged PNG: ") + image.message;
    return std::nullopt;
  }
  // Widened to 64 bits before multiplying: 65536 x 65536 would wrap to 0 in 32 bits and pass the
  // limit.
  if (std::uint64_t(image.width) * image.height > maxPixels) {
    png_image_free(&image);
    error = "the picture is too large";
    return std::nullopt;
  }
  image.format = PNG_FORMAT_GRAY;
  GreyPicture p;
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  p.pixels.resize(PNG_IMAGE_SIZE(image));
  // Transparent parts are read over white, as a code shown on a page would be.
  png_color white{255, 255, 255};
  // The row stride of 0 means tightly packed rows, which matches the layout of GreyPicture.
  if (!png_image_finish_read(&image, &white, p.pixels.data(), 0, nullptr)) {
    error = std::string("damaged PNG: ") + image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  return p;
}

// `base` has to stay the first member: libjpeg only knows the jpeg_error_mgr pointer, and JpegFail
// casts it back to the whole struct.
struct JpegError {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return, and its default ends the process. This one
// keeps the message text and jumps back into DecodeJpeg.
void JpegFail(j_common_ptr info) {
  auto* e = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, e->message);
  std::longjmp(e->jump, 1);
}

std::optional<GreyPicture> DecodeJpeg(const std::string& bytes, std::uint64_t maxPixels, std::string& error) {
  jpeg_decompress_struct info{};
  JpegError err{};
  info.err = jpeg_std_error(&err.base);
  err.base.error_exit = JpegFail;
  GreyPicture p;  // before the jump point: nothing with a destructor is skipped by longjmp
  // setjmp returns 0 when first called and 1 when JpegFail jumps here, so this block is the common
  // exit for every fatal libjpeg error below.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    error = std::string("damaged JPEG: ") + err.message;
    return std::nullopt;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&info, TRUE);
  if (std::uint64_t(info.image_width) * info.image_height > maxPixels) {
    jpeg_destroy_decompress(&info);
    error = "the picture is too large";
    return std::nullopt;
  }
  // Has to sit between jpeg_read_header, which sets the default output colour space, and
  // jpeg_start_decompress, which fixes it. Grey output is one byte per pixel, so a row is exactly
  // `width` bytes.
  info.out_color_space = JCS_GRAYSCALE;
  jpeg_start_decompress(&info);
  p.width = static_cast<int>(info.output_width);
  p.height = static_cast<int>(info.output_height);
  p.pixels.resize(std::size_t(p.width) * p.height);
  // jpeg_read_scanlines advances output_scanline itself, which both ends the loop and selects the
  // next row.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = p.pixels.data() + std::size_t(info.output_scanline) * p.width;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return p;
}

// Repeats a call that a signal interrupted; any other failure, EAGAIN included, goes back to the
// caller with errno intact.
int Ioctl(int fd, unsigned long request, void* arg) {
  int r;
  do r = ::ioctl(fd, request, arg);
  while (r == -1 && errno == EINTR);
  return r;
}

}  // namespace

// Goes by content, not by file extension, so a JPEG named ".png" still decodes. `maxBytes` applies
// to the read and `maxPixels` to the decoded size.
std::optional<GreyPicture> ReadGreyPicture(const std::filesystem::path& file, std::string& error,
                                           std::uintmax_t maxBytes, std::uint64_t maxPixels) {
  auto bytes = ReadInputFile(file, maxBytes, error);
  if (!bytes) return std::nullopt;
  if (IsPng(*bytes)) return DecodePng(*bytes, maxPixels, error);
  if (IsJpeg(*bytes)) return DecodeJpeg(*bytes, maxPixels, error);
  error = file.filename().string() + " is not a PNG or JPEG picture";
  return std::nullopt;
}

// `picture.pixels` must hold width * height bytes; libpng reads that many and the size is not
// checked here.
bool WriteGreyPng(const std::filesystem::path& file, const GreyPicture& picture, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_GRAY;
  if (!png_image_write_to_file(&image, file.c_str(), 0, picture.pixels.data(), 0, nullptr)) {
    error = image.message;
    return false;
  }
  return true;
}

// Also cleans up after an Open that failed partway: streaming_ is set only once the stream runs,
// and buffers_ lists just the mappings that succeeded.
VideoCamera::~VideoCamera() {
  if (fd_ < 0) return;
  if (streaming_) {
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    Ioctl(fd_, VIDIOC_STREAMOFF, &type);
  }
  for (const Buffer& b : buffers_) ::munmap(b.start, b.length);
  ::close(fd_);
}

// A non-empty TELLIMOOR_CAMERA replaces the scan instead of being added to it. Absent devices
// leave `error` alone, so it ends as the reason of the last device that exists but failed, or "no
// camera". It is filled even when a camera is returned, so callers must go by the pointer.
std::unique_ptr<VideoCamera> VideoCamera::OpenFirst(int width, int height, std::string& error) {
  std::vector<std::string> devices;
  if (const char* named = std::getenv("TELLIMOOR_CAMERA"); named && *named)
    devices.push_back(named);
  else
    for (int k = 0; k < 10; ++k) devices.push_back("/dev/video" + std::to_string(k));
  error = "no camera";
  for (const std::string& d : devices) {
    std::unique_ptr<VideoCamera> c(new VideoCamera());
    std::string why;
    if (c->Open(d, width, height, why)) return c;
    if (why != "absent") error = d + ": " + why;
  }
  return nullptr;
}

bool VideoCamera::Open(const std::string& device, int width, int height, std::string& error) {
  // O_NONBLOCK is what lets Grab return at once when no frame is ready.
  fd_ = ::open(device.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    error = errno == ENOENT ? "absent" : std::strerror(errno);
    return false;
  }
  device_ = device;
  v4l2_capability cap{};
  if (Ioctl(fd_, VIDIOC_QUERYCAP, &cap) < 0) {
    error = "not a video device";
    return false;
  }
  // `capabilities` describes the whole device and `device_caps` this one node, so the latter is
  // preferred when the driver provides it.
  const std::uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
  if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) {
    error = "does not capture frames";
    return false;
  }
  // Grey or YUYV: both carry the brightness the reader needs without a colour conversion.
  v4l2_format fmt{};
  fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  fmt.fmt.pix.width = static_cast<std::uint32_t>(width > 0 ? width : 640);
  fmt.fmt.pix.height = static_cast<std::uint32_t>(height > 0 ? height : 480);
  fmt.fmt.pix.field = V4L2_FIELD_ANY;
  bool set = false;
  for (std::uint32_t f : {std::uint32_t(V4L2_PIX_FMT_YUYV), std::uint32_t(V4L2_PIX_FMT_GREY)}) {
    fmt.fmt.pix.pixelformat = f;
    // A driver may accept the call yet substitute another pixel format, hence the comparison. It
    // may adjust the size too, so width_ and height_ are taken from `fmt` afterwards, not from the
    // request.
    if (Ioctl(fd_, VIDIOC_S_FMT, &fmt) == 0 && fmt.fmt.pix.pixelformat == f) {
      set = true;
      break;
    }
  }
  if (!set) {
    error = "offers neither YUYV nor grey frames";
    return false;
  }
  width_ = static_cast<int>(fmt.fmt.pix.width);
  height_ = static_cast<int>(fmt.fmt.pix.height);
  format_ = fmt.fmt.pix.pixelformat;
  bytesPerLine_ = fmt.fmt.pix.bytesperline;
  v4l2_requestbuffers req{};
  req.count = 3;
  req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  req.memory = V4L2_MEMORY_MMAP;
  if (Ioctl(fd_, VIDIOC_REQBUFS, &req) < 0 || req.count == 0) {
    error = "gives no frame buffers";
    return false;
  }
  // The driver may grant a different number of buffers than the three asked for, and req.count
  // holds the granted one.
  for (std::uint32_t k = 0; k < req.count; ++k) {
    v4l2_buffer buf{};
    buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buf.memory = V4L2_MEMORY_MMAP;
    buf.index = k;
    if (Ioctl(fd_, VIDIOC_QUERYBUF, &buf) < 0) {
      error = "frame buffer query failed";
      return false;
    }
    void* start = ::mmap(nullptr, buf.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buf.m.offset);
    if (start == MAP_FAILED) {
      error = "frame buffer cannot be mapped";
      return false;
    }
    // Recorded before queueing, so that the destructor unmaps this buffer even if VIDIOC_QBUF
    // fails.
    buffers_.push_back({start, buf.length});
    if (Ioctl(fd_, VIDIOC_QBUF, &buf) < 0) {
      error = "frame buffer cannot be queued";
      return false;
    }
  }
  v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  if (Ioctl(fd_, VIDIOC_STREAMON, &type) < 0) {
    error = std::string("does not start: ") + std::strerror(errno);
    return false;
  }
  streaming_ = true;
  return true;
}

// No frame yet returns nullopt without touching `error`, so a caller that wants to tell this from
// a read failure must clear `error` beforehand.
std::optional<GreyPicture> VideoCamera::Grab(std::string& error) {
  v4l2_buffer buf{};
  buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  buf.memory = V4L2_MEMORY_MMAP;
  if (Ioctl(fd_, VIDIOC_DQBUF, &buf) < 0) {
    if (errno != EAGAIN) error = std::string("camera read failed: ") + std::strerror(errno);
    return std::nullopt;
  }
  GreyPicture p;
  if (buf.index < buffers_.size()) {
    const auto* src = static_cast<const std::uint8_t*>(buffers_[buf.index].start);
    const std::size_t step = format_ == V4L2_PIX_FMT_YUYV ? 2 : 1;  // YUYV: every other byte is Y
    // Rows may be padded, so the driver's stride counts when it gives one. With YUYV at width 640
    // and a stride of 1280, pixel x=3, y=1 is read from byte 1280 + 6 = 1286.
    const std::size_t line = bytesPerLine_ ? bytesPerLine_ : width_ * step;
    if (line * height_ <= buf.bytesused || line * height_ <= buffers_[buf.index].length) {
      p.width = width_;
      p.height = height_;
      p.pixels.resize(std::size_t(width_) * height_);
      for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) p.pixels[std::size_t(y) * width_ + x] = src[y * line + x * step];
    }
  }
  // Requeued only after the copy, since the driver may then overwrite it, and also when the frame
  // was skipped. Buffers not returned would leave the driver with none to fill.
  Ioctl(fd_, VIDIOC_QBUF, &buf);
  if (p.pixels.empty()) return std::nullopt;
  return p;
}

}  // namespace engine
