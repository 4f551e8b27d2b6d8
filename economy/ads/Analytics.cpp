/*
 * Turns analytics calls into JSON events, logs them to a file and posts them on a timer. The
 * public calls build their fields and pass them to Send, which emits the game event, stamps the
 * time and appends to the log; the log is opened on first use and again when the data directory
 * changes. Update counts frame time and calls DeliverNow, but only while a collector is set. The
 * text helpers at the end build event strings, and some of them raise counters in the saved
 * preferences.
 */
#include "economy/ads/Analytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "config/ConfigGameManager.h"
#include "economy/ads/AnalyticsLog.h"
#include "engine/core/GameEvents.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/World.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Preferences.h"

namespace {

std::string IsoTime(engine::DeviceClock::TimePoint t) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
  // The milliseconds are split into whole seconds for the calendar and a remainder for the
  // fraction: a count of 1500 becomes 1970-01-01T00:00:01.500Z.
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms % 1000));
  return buffer;
}

}  // namespace

void Analytics::Configure(const nlohmann::json& s) {
  engine::ReadSetting(s, "collector", collector);
  engine::ReadSetting(s, "deliverySeconds", deliverySeconds);
  engine::ReadSetting(s, "rotateKiB", rotateKiB);
}

void Analytics::Awake() {
  ClaimInstance();
}

Analytics::~Analytics() = default;

void Analytics::OpenLog() {
  // A test that points the data directory elsewhere gets a log of its own there.
  const std::string directory = engine::DataDirectory::Path().string();
  if (log_ && directory == logDirectory_) return;
  AnalyticsLog::Options o;
  o.file = engine::DataDirectory::File("analytics.jsonl");
  // Widened before multiplying so that a large setting cannot overflow int; 0 or less counts as 1
  // KiB, and the default 1024 gives 1048576 bytes.
  o.rotateBytes = static_cast<std::uintmax_t>(std::max(1, rotateKiB)) * 1024;
  log_ = std::make_unique<AnalyticsLog>(o);
  logDirectory_ = directory;
}

void Analytics::Send(const char* service, const char* name, nlohmann::json fields) {
  nlohmann::json event = {{"service", service}, {"name", name}};
  // A field called service or name would replace the value set above, so the callers use other
  // keys, such as event or property.
  for (auto& [key, value] : fields.items()) event[key] = value;
  engine::EmitGameEvent("analytics", event);
  event["time"] = IsoTime(engine::DeviceClock::Now());
  OpenLog();
  log_->Append(event);
}

void Analytics::SetCustomUserId(const std::string& id) {
  Send("events", "custom_user_id", {{"id", id}});
}
void Analytics::Initialize() {
  Send("events", "initialize", nlohmann::json::object());
}
void Analytics::Progression(const std::string& status, const std::string& part1, const std::string& part2,
                            const std::string& part3, const int* score) {
  nlohmann::json f = {{"status", status}, {"progression01", part1}, {"progression02", part2}};
  if (!part3.empty()) f["progression03"] = part3;
  if (score) f["score"] = *score;
  Send("events", "progression", std::move(f));
}
void Analytics::Design(const std::string& event) {
  Send("events", "design", {{"event", event}});
}
void Analytics::AdEvent(const std::string& action, const std::string& type, const std::string& placement,
                        const std::string& detail) {
  Send("events", "ad", {{"action", action}, {"type", type}, {"placement", placement}, {"detail", detail}});
}
void Analytics::SetCollectionEnabled(bool enabled) {
  Send("app", "collection_enabled", {{"enabled", enabled}});
}
void Analytics::LogEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
  Send("app", "event", {{"event", name}, {"parameters", parameters}});
}
void Analytics::SetUserProperty(const std::string& name, const std::string& value) {
  Send("app", "user_property", {{"property", name}, {"value", value}});
}

void Analytics::DeliverNow() {
  OpenLog();
  // Given to the log on each delivery, since OpenLog may just have replaced the log with one that
  // has no collector yet.
  if (!collector.empty()) log_->SetCollector(collector, &GetWorld().Service<engine::HttpClient>());
  log_->Deliver();
}

void Analytics::Update() {
  if (!IsInstance() || collector.empty()) return;
  sinceDelivery_ += GetWorld().GetTime().deltaTime;
  if (sinceDelivery_ < deliverySeconds) return;
  // Restarts from zero instead of keeping the excess, so a long frame leads to one delivery, not
  // several.
  sinceDelivery_ = 0;
  DeliverNow();
}

namespace analytics_text {

int CountOpenGame() {
  int count = engine::Preferences::GetInt("OPEN_GAME_COUNT", 0);
  ConfigGameManager* config = engine::Find<ConfigGameManager>();
  // The flag in the configuration object keeps later calls from raising the count again; without a
  // configuration the stored count is returned unchanged.
  if (config && !config->bIsCheckOpenGameCount) {
    config->bIsCheckOpenGameCount = true;
    ++count;
    engine::Preferences::SetInt("OPEN_GAME_COUNT", count);
  }
  return count;
}

std::string BuyItem(const std::string& kind, int level, int coinsBefore, int amount, int price) {
  return "BUY_ITEM:" + kind + ":CUR_LEVEL_" + std::to_string(level) + ":CUR_COIN_" +
         std::to_string(coinsBefore) + ":AMOUNT_" + std::to_string(amount) + "_SUB_" + std::to_string(price) +
         "_COIN";
}

namespace {
std::string Revive(const char* how, int level, int coins) {
  const std::string key = "REVIVE_LEVEL_" + std::to_string(level);
  // Starts at 1 and stores the next number: the first revive on a level reports CountTime_1 and
  // leaves 2. Video and coin revives share the level's counter.
  const int n = engine::Preferences::GetInt(key, 1);
  engine::Preferences::SetInt(key, n + 1);
  return std::string(how) + ":Level_" + std::to_string(level) + ":CurCoin_" + std::to_string(coins) +
         ":CountTime_" + std::to_string(n);
}
}  // namespace

std::string ReviveByVideo(int level, int coins) {
  return Revive("REVIVE_BYWATCHVIDEO", level, coins);
}
std::string ReviveByCoins(int level, int coins) {
  return Revive("REVIVE_BY25COIN", level, coins);
}
std::string SkipLevel(int level, int coins) {
  return "REVIVE_BYSKIP1000:Level_" + std::to_string(level) + ":CurCoin_" + std::to_string(coins);
}
std::string ScreenName(const std::string& scene, int level) {
  std::string out = "AND_" + scene;
  // Matched anywhere in the name, so a scene path works too; the bare name at level 12 gives
  // AND_3.PlayScene_Level_12.
  if (scene.find("3.PlayScene") != std::string::npos) out += "_Level_" + std::to_string(level);
  return out;
}

}  // namespace analytics_text
