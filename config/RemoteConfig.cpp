/*
 * Turns the text values of a finished remote fetch into typed settings on ConfigGameManager and
 * RemoteAdFrequencies. OnRemoteFetchFinished logs the outcome and goes on only when the last fetch
 * status is Success; ApplyRemoteValues then takes each row of kRemoteConfigDefaults, looks up its
 * key, parses the text and stores the result. A missing key takes the row's default, while text
 * that does not parse leaves the target as it was and logs a warning.
 */
#include "config/RemoteConfig.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>

#include "config/ConfigGameManager.h"
#include "engine/core/Log.h"

// ApplyRemoteValues pairs the table's rows with their targets by position.
static_assert(kRemoteConfigDefaults[0].key == "mapscene_show_menurate");
// Reordering the table's first eight rows stops the build here, before a value could reach the
// wrong field.
static_assert(kRemoteConfigDefaults[1].key == "mapscene_show_model");
static_assert(kRemoteConfigDefaults[2].key == "mapscene_showrate_timenumber");
static_assert(kRemoteConfigDefaults[3].key == "min_level_show_rate");
static_assert(kRemoteConfigDefaults[4].key == "MaxCountMenuHome");
static_assert(kRemoteConfigDefaults[5].key == "MaxCountMenuWin");
static_assert(kRemoteConfigDefaults[6].key == "MaxCountMenuLose");
static_assert(kRemoteConfigDefaults[7].key == "MaxCountPause");

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The words remote configuration consoles commonly store for a boolean parameter.
std::optional<bool> ParseBool(std::string_view text) {
  const std::string word = Lower(Trim(text));
  if (word == "true" || word == "1" || word == "yes" || word == "on") return true;
  if (word == "false" || word == "0" || word == "no" || word == "off") return false;
  return std::nullopt;
}

// Accepts a whole number only: " +12 " gives 12, while "12abc" is refused because parsing stops
// before the end. The plus sign is removed by hand because from_chars does not take one.
std::optional<int64_t> ParseInt64(std::string_view text) {
  std::string_view s = Trim(text);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int64_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// The result is a view into the map's value or the fallback, so it must not outlive either.
std::string_view Lookup(const RemoteValues& values, std::string_view key, std::string_view fallback) {
  auto it = values.find(key);
  return it == values.end() ? fallback : std::string_view(it->second);
}

void Reject(std::string_view key, std::string_view text, std::string_view expected, const std::string& kept) {
  engine::Log::Warning("Remote config value '" + std::string(key) + "' = \"" + std::string(text) +
                       "\" is not " + std::string(expected) + "; keeping " + kept);
}

void ApplyBool(const RemoteValues& values, const RemoteConfigDefault& entry, bool& target) {
  const std::string_view text = Lookup(values, entry.key, entry.value);
  if (auto v = ParseBool(text))
    target = *v;
  else
    Reject(entry.key, text, "a boolean", target ? "true" : "false");
}

// Parsing in 64 bits first lets 2147483648, one above the int maximum, be seen and refused with
// the target unchanged.
void ApplyInt(const RemoteValues& values, const RemoteConfigDefault& entry, int& target) {
  const std::string_view text = Lookup(values, entry.key, entry.value);
  auto v = ParseInt64(text);
  // A value past 32 bits would wrap into a meaningless frequency; refuse it instead.
  if (v && *v >= std::numeric_limits<int>::min() && *v <= std::numeric_limits<int>::max())
    target = static_cast<int>(*v);
  else
    Reject(entry.key, text, "a 32-bit integer", std::to_string(target));
}

}  // namespace

// Rows are independent: one rejected value does not stop the rest.
void ApplyRemoteValues(const RemoteValues& values, ConfigGameManager& config, RemoteAdFrequencies& ads) {
  const auto& d = kRemoteConfigDefaults;
  ApplyBool(values, d[0], config.bMapScene_Show_MenuRate);
  ApplyInt(values, d[1], config.iMapScene_Show_Model);
  ApplyInt(values, d[2], config.iMapScene_ShowRate_TimeNumber);
  ApplyInt(values, d[3], config.iMinLevel_ShowRate);
  ApplyInt(values, d[4], ads.m_nMaxCountMenuHome);
  ApplyInt(values, d[5], ads.m_nMaxCountMenuWin);
  ApplyInt(values, d[6], ads.m_nMaxCountMenuLose);
  ApplyInt(values, d[7], ads.m_nMaxCountPause);
}

bool OnRemoteFetchFinished(const RemoteFetchResult& result, ConfigGameManager& config,
                           RemoteAdFrequencies& ads) {
  using Outcome = RemoteFetchResult::Outcome;
  using Status = RemoteFetchResult::Status;
  switch (result.outcome) {
    case Outcome::Canceled:
      engine::Log::Info("Fetch canceled.");
      break;
    case Outcome::Faulted:
      engine::Log::Info("Fetch encountered an error.");
      break;
    case Outcome::Completed:
      engine::Log::Info("Fetch completed successfully!");
      break;
  }
  // This status alone decides the return value; the outcome above only selects a log line.
  switch (result.lastFetchStatus) {
    case Status::Pending:
      engine::Log::Info("Latest Fetch call still pending.");
      return false;
    case Status::Throttled:
      engine::Log::Warning("Fetch throttled until " + FormatRemoteTime(result.throttledEndTime));
      return false;
    case Status::Failure:
      engine::Log::Warning("Fetch failed for unknown reason");
      return false;
    case Status::Success:
      break;
  }
  engine::Log::Info("Remote data loaded and ready (last fetch time " + FormatRemoteTime(result.fetchTime) +
                    ").");
  ApplyRemoteValues(result.values, config, ads);
  return true;
}

// The text takes 23 characters with a four-digit year, plus the terminator, so it fits in 32.
// gmtime_r fills the local struct instead of a shared static one.
std::string FormatRemoteTime(engine::DeviceClock::TimePoint time) {
  const std::time_t t = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return text;
}
