/*
 * Runs a one-time start sequence that settles which app list to use, the cached text or a freshly
 * fetched one, and turns it into items for up to three storages. The list itself is requested only
 * when the version reply announces a number above the cached one. Preparation sizes the storages
 * first, then each finished picture download fills its own slot by index. Callbacks hold
 * engine::Ref handles and test them before use, because a reply can arrive after its target is
 * gone.
 */
#include "online/ControllerServer.h"

#include <nlohmann/json.hpp>

#include "config/ConfigGameManager.h"
#include "data/ProfileConfig.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Preferences.h"
#include "online/AGAssetsStorage.h"
#include "online/DataManager.h"
#include "online/DownloadedPictures.h"
#include "online/MGAssetsStorage.h"
#include "online/NAVAssetsStorage.h"
#include "online/OnlineHttp.h"
#include "online/ReplyJson.h"

using nlohmann::json;

namespace {

// An absent value becomes an empty string, so callers need only test for empty.
std::string Text(const json& row, const char* key) {
  return reply::TextMember(row, key).value_or("");
}

// A flag with no readable integer counts as 0, which leaves the app out of that promotion.
bool Positive(const json& row, const char* key) {
  return reply::IntMember(row, key).value_or(0) > 0;
}

// The rows of a list's text; nothing (logged) when it is not an object with a "data" array.
std::optional<json> Rows(const std::string& text, const char* what) {
  // With exceptions turned off, malformed text gives a discarded value instead of throwing, so the
  // test below covers it too.
  auto list = json::parse(text, nullptr, false);
  if (list.is_discarded() || !list.is_object() || !list.contains("data") || !list["data"].is_array()) {
    engine::Log::Warning(std::string(what) + " is not an app list (an object with a \"data\" array)");
    return std::nullopt;
  }
  return list["data"];
}

// Downloads a promoted app's screenshot into item `k` of a promotion storage.
template <class Storage>
void Promote(engine::HttpClient& http, engine::Ref<Storage> storage, std::size_t k, const std::string& url,
             const std::string& name, const std::string& pack, const std::string& fallback) {
  // With no storage in the scene there is nowhere to put the picture, so no download is started.
  if (!storage.Get()) return;
  DownloadedPictures::Download(http, url, [storage, k, name, pack, fallback](const std::string& got) {
    // The index is checked again when the picture lands, since a later preparation may have
    // resized the list meanwhile.
    if (Storage* s = storage.Get(); s && k < s->m_pStructItem.size())
      s->m_pStructItem[k] = {got.empty() ? fallback : got, name, pack};
  });
}

}  // namespace

void ControllerServer::Configure(const json& settings) {
  engine::ReadSetting(settings, "m_spriteDefault", m_spriteDefault);
}

void ControllerServer::Awake() {
  ClaimInstance();
}

void ControllerServer::Start() {
  if (IsInstance()) StartSequence();
}

std::string ControllerServer::VersionAddress() const {
  return BaseAddress(ProfileConfig().strServerURL) + "GetVersion.php";
}

std::string ControllerServer::ListAddress() const {
  return BaseAddress(ProfileConfig().strServerURL) + "GetListApp.php";
}

void ControllerServer::StartSequence() {
  // The flag is set before any request goes out, so a second call does nothing even while the
  // first reply is still awaited.
  if (m_bStarted) return;
  m_bStarted = true;
  // A missing key reads as "Yes". The shipped list must be in the cache before the paths below
  // read it, or a first run offline would have no rows.
  if (engine::Preferences::GetString("OpenApp_FirstTime", "Yes") == "Yes") {
    engine::Preferences::SetString("OpenApp_FirstTime", "No");
    DataManager::SaveDefaultDataListApp();
  }
  if (!engine::DeviceInfo::HasNetwork()) {
    PrepareLoadInfoListApp(DataManager::GetClientDataListApp());
    return;
  }
  const engine::Ref<ControllerServer> self(this);
  OnlineHttp().Get(VersionAddress(), [self](const engine::HttpResponse& r) {
    ControllerServer* s = self.Get();
    if (!s) return;
    // Stays empty both for a failed request and for a reply without a usable number, so one test
    // below handles the two.
    std::optional<double> version;
    if (r.ok) {
      auto doc = json::parse(r.body, nullptr, false);
      if (doc.is_object() && doc.contains("version") && doc["version"].is_object() &&
          doc["version"].contains("ver"))
        version = reply::Number(doc["version"]["ver"]);
      if (!version)
        engine::Log::Warning("GetVersion.php: the reply holds no version number; the cached list is used");
    }
    if (!version) {
      s->PrepareLoadInfoListApp(DataManager::GetClientDataListApp());
      return;
    }
    // The cache holds a float, so the reply is narrowed before comparing: 2.9 equals a stored 2.9f
    // and fetches nothing, while 3.0 does fetch the list.
    const float ver = static_cast<float>(*version);
    if (!DataManager::CompareVersionApp(ver)) {
      engine::Log::Info("--- Go here for previous version");
      s->PrepareLoadInfoListApp(DataManager::GetClientDataListApp());
      return;
    }
    engine::Log::Info("--- Go here for update");
    OnlineHttp().Get(s->ListAddress(), [self, ver](const engine::HttpResponse& list) {
      ControllerServer* now = self.Get();
      if (!now) return;
      // A list that did not arrive whole is not cached, so the next start asks again.
      if (!list.ok || !Rows(list.body, "GetListApp.php's reply")) {
        engine::Log::Warning("Error when request data from server!");
        return;
      }
      // Saved only after Rows has accepted the body, so a malformed reply cannot replace the list
      // already held.
      DataManager::SaveServerData2Client(ver, list.body);
      now->PrepareLoadInfoListApp(list.body);
    });
  });
}

void ControllerServer::PrepareLoadInfoListApp(const std::string& listText) {
  auto rows = Rows(listText, "the cached app list");
  if (!rows) return;
  // Set before any picture has landed: it tells that a list was read, not that its items are
  // filled.
  m_bPrepared = true;
  const std::string own = engine::DeviceInfo::PackageIdentifier();
  std::size_t power = 0, native = 0;
  // First pass: count the promoted rows and read this game's own. The counts must be final before
  // the first download, because offline the callback runs at once and drops an item whose slot
  // does not exist.
  for (const json& row : *rows) {
    if (Text(row, "package") == own) {
      // An own row without these members leaves the earlier values standing.
      if (auto v = Text(row, "version"); !v.empty()) m_strServerVersion_AND = v;
      if (auto code = reply::IntMember(row, "version_code")) m_iServerVersionCode_AND = *code;
      continue;
    }
    power += Positive(row, "ads_power");
    native += Positive(row, "ads_native");
  }
  MGAssetsStorage* mg = engine::Find<MGAssetsStorage>();
  AGAssetsStorage* ag = engine::Find<AGAssetsStorage>();
  NAVAssetsStorage* nav = engine::Find<NAVAssetsStorage>();
  if (ag) ag->m_pStructItem.assign(power, {});
  if (nav) nav->m_pStructItem.assign(native, {});
  // One slot per row, so the row number is the index here, while the promotion storages are
  // packed. For the rows own, A (power), B (native), C (both), the sizes are 4, 2 and 2, and C
  // lands in slot 3 here and slot 1 of each promotion storage.
  if (mg) mg->m_pStructItem.assign(rows->size(), {});
  const engine::Ref<AGAssetsStorage> agRef(ag);
  const engine::Ref<NAVAssetsStorage> navRef(nav);
  const engine::Ref<MGAssetsStorage> mgRef(mg);
  const std::string fallback = m_spriteDefault;
  auto picture = [fallback](const std::string& got) { return got.empty() ? fallback : got; };
  engine::HttpClient& http = OnlineHttp();
  std::size_t p = 0, n = 0;
  for (std::size_t i = 0; i < rows->size(); ++i) {
    const json& row = (*rows)[i];
    const std::string name = Text(row, "name"), pack = Text(row, "package");
    // The conditions must match those of the counting pass, or the packed indexes would run past
    // the sizes set above.
    if (pack != own && Positive(row, "ads_power"))
      Promote(http, agRef, p++, Text(row, "ss_url"), name, pack, fallback);
    if (pack != own && Positive(row, "ads_native"))
      Promote(http, navRef, n++, Text(row, "ss_url"), name, pack, fallback);
    if (mg) {
      const std::string description = Text(row, "description");
      // This game's own row is filled too, which keeps the item indexes in step with the list's
      // rows.
      DownloadedPictures::Download(http, Text(row, "icon_url"),
                                   [mgRef, i, name, description, pack, picture](const std::string& got) {
                                     if (MGAssetsStorage* s = mgRef.Get(); s && i < s->m_pStructItem.size())
                                       s->m_pStructItem[i] = {picture(got), name, description, pack};
                                   });
    }
  }
}
