/*
 * Serves the documents around the game and takes in its analytics. The app list is built, or read
 * from a file, once in the constructor and kept as finished text, while the other replies are made
 * per request. Pictures are drawn from the number in the path, so no image file is read. An
 * analytics batch is checked line by line, and the store sees it only after the last line has
 * passed.
 */
#include "server/catalog/CatalogEndpoints.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "server/ServerSettings.h"
#include "server/catalog/Picture.h"
#include "server/http/Router.h"
#include "server/storage/ServiceStore.h"

namespace server {
namespace {

using nlohmann::ordered_json;

constexpr std::size_t kMaxEventsPerBatch = 1000;
constexpr std::size_t kMaxEventBytes = 8192;

// "/avatars/7.png" -> 7, within [0, count).
std::optional<int> Number(std::string_view text, int count) {
  int n = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The number must fill the whole text: "7x" stops before the x and is refused, and "-1" parses
  // but falls below zero.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || n < 0 || n >= count)
    return std::nullopt;
  return n;
}

HttpReply Png(std::string bytes) {
  return {200, "image/png", std::move(bytes)};
}

}  // namespace

ordered_json CatalogEndpoints::BuiltInApps(const std::string& url, const std::string& gamePackage) {
  struct App {
    const char* name;
    const char* description;
    const char* package;
    int power, native;
  };
  const App apps[] = {
      {"Tellimoor", "Cookies to match on 3000 levels", gamePackage.c_str(), 0, 0},
      {"Lantern Drift", "Guide paper lanterns over the night river", "com.tellimoor.lanterndrift", 1, 1},
      {"Pebble Parade", "Sort the beach stones before the tide", "com.tellimoor.pebbleparade", 1, 0},
      {"Moss and Marrow", "A garden that grows while you sleep", "com.tellimoor.mossmarrow", 0, 1},
      {"Tidewick", "Light every candle of the harbour town", "com.tellimoor.tidewick", 0, 0},
  };
  ordered_json data = ordered_json::array();
  int index = 0;
  for (const auto& a : apps) {
    std::string base = url + "/apps/" + std::to_string(index);
    // Index and flags go out as strings, so the first row holds "0" and not 0.
    ordered_json row = {{"index", std::to_string(index)},
                        {"icon_url", base + "/icon.png"},
                        {"name", a.name},
                        {"description", a.description},
                        {"package", a.package},
                        {"ss_url", base + "/screenshot.png"},
                        {"ads_power", std::to_string(a.power)},
                        {"ads_native", std::to_string(a.native)}};
    if (index == 0) {
      row["version"] = "1.1.01";
      row["version_code"] = "1";
    }
    data.push_back(std::move(row));
    ++index;
  }
  // The JSON library reads a list of pairs that begin with a string as an object, so this gives an
  // object with one "data" key, the shape the constructor also demands of an apps file.
  return {{"data", data}};
}

CatalogEndpoints::CatalogEndpoints(ServiceStore& store, const ServerSettings& settings)
    : store_(store), settings_(settings) {
  ordered_json list = BuiltInApps(settings.publicUrl, settings.gamePackage);
  if (!settings.appsFile.empty()) {
    std::ifstream in(settings.appsFile);
    // With exceptions turned off, bad JSON comes back as a discarded value. A file that cannot be
    // opened reads as empty and ends the same way, so the one check below covers both cases and
    // stops the start of the server.
    list = ordered_json::parse(in, nullptr, false);
    if (list.is_discarded() || !list.contains("data") || !list["data"].is_array())
      throw std::runtime_error("the apps file " + settings.appsFile + " is not an object with a data array");
  }
  appList_ = list.dump();
}

void CatalogEndpoints::Register(Router& router) {
  router.Add("GET", "/GetVersion.php", [this](const HttpRequest&) {
    return HttpReply::Json(ordered_json{{"version", {{"ver", settings_.appListVersion}}}}.dump());
  });
  router.Add("GET", "/GetListApp.php", [this](const HttpRequest&) { return HttpReply::Json(appList_); });
  // Both picture prefixes share one method, which tells them apart by the path.
  router.AddPrefix("GET", "/apps/", [this](const HttpRequest& r) { return Picture(r); });
  router.AddPrefix("GET", "/avatars/", [this](const HttpRequest& r) { return Picture(r); });
  router.Add("GET", "/remote-config", [this](const HttpRequest&) {
    ordered_json values;
    for (const auto& [key, value] : settings_.remoteConfig) values[key] = value;
    return HttpReply::Json(values.dump());
  });
  router.Add("POST", "/analytics", [this](const HttpRequest& r) { return Analytics(r); });
}

HttpReply CatalogEndpoints::Picture(const HttpRequest& r) const {
  std::string_view path = r.path;
  // The fixed parts are 9 characters in front and 4 behind, so more than 13 leaves at least one
  // for the number. "/avatars/7.png" has 14, and the part cut out is "7".
  if (path.rfind("/avatars/", 0) == 0 && path.size() > 13 && path.substr(path.size() - 4) == ".png") {
    if (auto n = Number(path.substr(9, path.size() - 13), settings_.avatarCount))
      return Png(Picture::Png(128, 128, 100u + static_cast<std::uint32_t>(*n)));
  } else if (path.rfind("/apps/", 0) == 0) {
    std::string_view rest = path.substr(6);
    auto slash = rest.find('/');
    if (slash != std::string_view::npos) {
      // This bound is not tied to the app list, so /apps/42/icon.png gets a picture even when no
      // row has index 42.
      if (auto n = Number(rest.substr(0, slash), 1000)) {
        auto seed = static_cast<std::uint32_t>(*n);
        // The remainder keeps its slash and must match in full, so a longer path falls through to
        // the 404. Icon and screenshot use the same seed and so the same colours.
        if (rest.substr(slash) == "/icon.png") return Png(Picture::Png(128, 128, seed));
        if (rest.substr(slash) == "/screenshot.png") return Png(Picture::Png(480, 270, seed));
      }
    }
  }
  return HttpReply::Error(404, "no such picture");
}

// A batch of JSON Lines, one event object a line. A batch with any line that is not an object is
// refused whole, so a client can send it again after fixing it without doubling the good lines.
HttpReply CatalogEndpoints::Analytics(const HttpRequest& r) {
  std::vector<std::string> events;
  std::istringstream in(r.body);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines are skipped and do not count towards the batch limit.
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    if (line.size() > kMaxEventBytes) return HttpReply::Error(400, "an event line is too long");
    auto event = nlohmann::json::parse(line, nullptr, false);
    if (event.is_discarded() || !event.is_object())
      return HttpReply::Error(400, "an event line is not a JSON object");
    // Tested before the event is added, so exactly 1000 events pass and the next one refuses the
    // batch.
    if (events.size() == kMaxEventsPerBatch) return HttpReply::Error(400, "too many events in one batch");
    // The parsed event is written out again, so the stored text has no spare spacing and its keys
    // are in sorted order.
    events.push_back(event.dump());
  }
  // An empty batch is accepted with a count of 0 and never reaches the store.
  if (!events.empty()) store_.AddEvents(events, r.remote);
  return HttpReply::Json(ordered_json{{"accepted", events.size()}}.dump());
}

}  // namespace server
