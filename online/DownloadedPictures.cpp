/*
 * Turns an address into a stable file name, keeps the picture's bytes under it and registers the
 * file as a resource. Download stores a good reply and otherwise falls back to the file kept for
 * the same address. Store and Cached must agree on the stem and the extensions, or a kept picture
 * is not found again.
 */
#include "online/DownloadedPictures.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/HttpClient.h"

namespace {

// A stable name for a key whatever it holds (addresses have slashes and queries): FNV-1a, 64 bits.
std::string FileStem(const std::string& key) {
  std::uint64_t h = 14695981039346656037ull;
  // Unsigned, so a byte above 127 does not sign-extend and alter the upper bits of the hash.
  for (unsigned char c : key) {
    h ^= c;
    h *= 1099511628211ull;
  }
  // Sixteen hex digits and the terminating zero.
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

// Only raster formats the image decoder reads: a downloaded SVG is a document, not a picture.
const char* Extension(const std::string& b) {
  // The leading bytes decide the format, whatever ending the address has.
  if (b.size() >= 8 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) return ".png";
  if (b.size() >= 3 && b.compare(0, 3, "\xFF\xD8\xFF") == 0) return ".jpg";
  if (b.size() >= 6 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0)) return ".gif";
  return nullptr;
}

std::filesystem::path Folder() {
  return engine::DataDirectory::File("downloads");
}

std::string ResourcePath(const std::string& stem) {
  return "Downloads/" + stem;
}

}  // namespace

std::string DownloadedPictures::Store(const std::string& key, const std::string& bytes) {
  const char* ext = Extension(bytes);
  if (!ext) {
    // The query is cut from the logged address; without a '?' the whole key is logged.
    engine::Log::Warning("downloaded picture for " + key.substr(0, key.find('?')) +
                         " is not a PNG, JPEG or GIF; it is not shown");
    return "";
  }
  std::error_code ec;
  std::filesystem::create_directories(Folder(), ec);
  const std::string stem = FileStem(key);
  const auto file = Folder() / (stem + ext);
  std::string error;
  if (!engine::AtomicWriteFile(file, bytes, &error)) {
    engine::Log::Warning("cannot keep a downloaded picture: " + error);
    return "";
  }
  engine::Resources::SetFile(ResourcePath(stem), file);
  return ResourcePath(stem);
}

std::string DownloadedPictures::Cached(const std::string& key) {
  const std::string stem = FileStem(key);
  std::error_code ec;
  for (const char* ext : {".png", ".jpg", ".gif"}) {
    const auto file = Folder() / (stem + ext);
    if (std::filesystem::is_regular_file(file, ec)) {
      // A file kept by an earlier run has to be registered in this one before its path can be
      // used.
      engine::Resources::SetFile(ResourcePath(stem), file);
      return ResourcePath(stem);
    }
  }
  return "";
}

void DownloadedPictures::Download(engine::HttpClient& http, const std::string& url, Landed landed) {
  // Without network nothing is sent: what an earlier run kept is all there is.
  if (!engine::DeviceInfo::HasNetwork() || url.empty()) {
    // This runs before Download returns, so the caller's state must be ready beforehand.
    landed(Cached(url));
    return;
  }
  http.GetPicture(url, [url, landed](const engine::HttpResponse& r) {
    // Store also gives empty for a successful reply that is not a picture, so that case falls back
    // to the kept copy as well.
    std::string picture = r.ok ? Store(url, r.body) : "";
    if (picture.empty()) picture = Cached(url);
    landed(picture);
  });
}
