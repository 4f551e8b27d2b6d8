#pragma once
#include <functional>
#include <string>

namespace engine {
class HttpClient;
}

// Pictures from the servers (avatars, app icons and screenshots, social pictures), kept in the data
// directory's "downloads" folder and shown through a resource path of their own
// ("Downloads/<key>"), so they draw as any packed picture does and a later run finds them when
// the download fails.
class DownloadedPictures {
 public:
  using Landed = std::function<void(const std::string& picture)>;

  // Downloads `url`; `landed` gets the picture's resource path, or the copy kept from an earlier
  // download when this one fails, or empty when there is neither. Always called, later, on the
  // main thread. Without network it is called at once with the kept copy.
  static void Download(engine::HttpClient& http, const std::string& url, Landed landed);
  // Keeps `bytes` (a PNG, JPEG or GIF; anything else is refused with a log line) as the picture of
  // `key` and gives its resource path; empty when refused or not writable.
  static std::string Store(const std::string& key, const std::string& bytes);
  // The picture kept for `key` by an earlier Store, or empty.
  static std::string Cached(const std::string& key);
};
