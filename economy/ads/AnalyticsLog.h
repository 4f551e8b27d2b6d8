#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class HttpClient;
}

// The analytics events of the game as JSON Lines, one event object a line, in a file of the data
// directory, and their delivery in batches to a collector address.
//
// What has been delivered is kept as a byte count in "<file>.sent" beside the file, so a restart
// posts what the last run could not, and nothing twice. The file is rotated when it reaches its
// size limit: it becomes "<file stem>.1.jsonl" (older ones move up to .2, .3, the oldest is
// dropped) and a new file starts. A file that does not read as JSON Lines when the log opens (a
// half-written last line after a power loss, a file edited by hand) is set aside whole, never
// trimmed or deleted, and a new file starts.
class AnalyticsLog {
 public:
  struct Options {
    std::filesystem::path file;
    std::uintmax_t rotateBytes = 1u << 20;
    int keepRotated = 3;
    std::size_t batchLines = 100;  // events per POST, at most
  };

  explicit AnalyticsLog(Options options);
  ~AnalyticsLog();
  AnalyticsLog(const AnalyticsLog&) = delete;
  AnalyticsLog& operator=(const AnalyticsLog&) = delete;

  // Appends one event; false (with a log line) when the file cannot be written.
  bool Append(const nlohmann::json& event);

  // Where batches go ("http://host:port/analytics"); empty stops delivery. The client is the
  // caller's and must outlive the log or be cleared first.
  void SetCollector(std::string url, engine::HttpClient* client);
  // Posts the next batch of undelivered lines unless one is on its way.
  void Deliver();
  // Bytes of the current file not yet accepted by the collector.
  std::uintmax_t Undelivered() const;
  bool Delivering() const { return inFlight_; }

  const std::filesystem::path& File() const { return options_.file; }

 private:
  void OpenChecked();
  void Rotate();
  void StoreSent();

  Options options_;
  std::uintmax_t sent_ = 0;
  std::string collector_;
  engine::HttpClient* client_ = nullptr;
  bool inFlight_ = false;
  unsigned generation_ = 0;  // rotations so far
  // Outlives a batch on its way when the log goes first: the reply then finds it cleared.
  std::shared_ptr<AnalyticsLog*> self_;
};
