#pragma once
#include <array>
#include <chrono>
#include <map>
#include <string>
#include <string_view>

#include "engine/platform/DeviceClock.h"

class ConfigGameManager;

// The eight values a remote configuration service may override at start-up. The advert controller
// owns the service and the fetch; this file holds the keys, the defaults handed to the service and
// what becomes of a finished fetch, so the fetch can be driven by any service (or a test).

// Values as the service hands them out: key -> text.
using RemoteValues = std::map<std::string, std::string, std::less<>>;

struct RemoteConfigDefault {
  std::string_view key;
  std::string_view value;  // in the service's text form
};

// The default table handed to the service before the first fetch. These apply only once a fetch has
// succeeded (a key the fetch leaves out then takes its value here); until then every field keeps its
// construction default, which differs for "mapscene_show_model" (1 before a fetch, 0 after).
inline constexpr std::array<RemoteConfigDefault, 8> kRemoteConfigDefaults = {{
    {"mapscene_show_menurate", "true"},
    {"mapscene_show_model", "0"},
    {"mapscene_showrate_timenumber", "8"},
    {"min_level_show_rate", "10"},
    {"MaxCountMenuHome", "1"},
    {"MaxCountMenuWin", "1"},
    {"MaxCountMenuLose", "1"},
    {"MaxCountPause", "1"},
}};

// The full-screen advert frequencies set remotely; the advert controller keeps its own fields under
// these names and copies them from here.
struct RemoteAdFrequencies {
  int m_nMaxCountMenuHome = 1;
  int m_nMaxCountMenuWin = 1;
  int m_nMaxCountMenuLose = 1;
  int m_nMaxCountPause = 1;
};

// What the service reports when a fetch has ended.
struct RemoteFetchResult {
  enum class Outcome { Canceled, Faulted, Completed };
  // The service's status of its last fetch, which may differ from this task's outcome.
  enum class Status { Pending, Success, Throttled, Failure };

  Outcome outcome = Outcome::Faulted;
  Status lastFetchStatus = Status::Failure;
  // On the device clock, as every date the game reads.
  engine::DeviceClock::TimePoint throttledEndTime;  // with Status::Throttled
  engine::DeviceClock::TimePoint fetchTime;         // of the last successful fetch
  RemoteValues values;                              // the activated values; read only with Status::Success
};

// Log lines of the start-up steps the advert controller runs before the fetch ends.
inline constexpr std::string_view kRemoteConfigReadyLine = "RemoteConfig configured and ready!";
inline constexpr std::string_view kRemoteConfigFetchingLine = "Fetching data...";

// Copies the eight values into their targets: booleans as booleans, integers read as 64-bit and
// stored as 32-bit. A key missing from `values` takes the default of the table above. A text that
// does not read as its type (or an integer beyond 32 bits) is logged and the target keeps its value.
void ApplyRemoteValues(const RemoteValues& values, ConfigGameManager& config, RemoteAdFrequencies& ads);

// The end of a fetch: logs its outcome and the service's status and, when the last fetch
// succeeded, applies the values. Returns whether they were applied. The targets are plain fields
// the main thread reads; call this on the main thread.
bool OnRemoteFetchFinished(const RemoteFetchResult& result, ConfigGameManager& config,
                           RemoteAdFrequencies& ads);

// "2024-05-01 09:30:00 UTC": the fetch and throttle times in the log.
std::string FormatRemoteTime(engine::DeviceClock::TimePoint time);
