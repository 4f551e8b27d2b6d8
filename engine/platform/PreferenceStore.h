#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

class World;

// The key-value store for flags, counters and cached texts, kept as one JSON object in
// "<folder>/prefs.json". Game code reaches the process's store through the static `Preferences`;
// this class is the store itself, for tests and tools that want one on a folder of their own.
//
// Values are ints, floats or strings. A getter returns its default when the key is missing or holds
// another type (an int is read as a float, not the other way), so a key reused with a new type reads
// as absent instead of as garbage. Setters only change memory and mark the store dirty; Save writes
// the whole file atomically. A store attached to a world saves at the end of every frame in which it
// changed, so at most one frame of changes is lost in a crash and repeated sets within a frame cost
// one write.
//
// A file that does not parse (or is not a JSON object) is set aside as "prefs.json.damaged-<time>"
// with one log line and the store starts empty: the game runs on, and the old file stays on disk.
// A file that exists but cannot be read (permissions) is left alone and saving is refused, so that
// the store never overwrites data it could not see.
//
// Main thread only.
class PreferenceStore {
 public:
  static constexpr std::string_view kFileName = "prefs.json";

  explicit PreferenceStore(std::filesystem::path folder);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetInt(std::string_view key, int value);
  // NaN and infinities have no JSON form: they are refused with a log line, the old value stays.
  void SetFloat(std::string_view key, float value);
  // Text that is not valid UTF-8 cannot be stored in JSON: refused with a log line.
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the file if anything changed since the last successful save. False (with a log line)
  // when the write failed; the changes stay in memory and dirty.
  bool Save();
  // Save for the frame loop: a save that failed is not tried again every frame (which would flood
  // the log) but only after the next change, or an explicit Save.
  void SaveIfDirty();
  bool IsDirty() const { return changes_ != savedChanges_; }

  // Adds an end-of-frame hook to `world` that calls SaveIfDirty. The hook holds the store weakly:
  // destroying the store first is fine.
  void Attach(World& world);

  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path FilePath() const { return folder_ / kFileName; }

 private:
  void Load();
  void Changed() { ++changes_; }

  std::filesystem::path folder_;
  nlohmann::json values_ = nlohmann::json::object();
  uint64_t changes_ = 0;
  uint64_t savedChanges_ = 0;
  uint64_t failedAt_ = UINT64_MAX;  // change count of the last failed frame-loop save
  bool unreadable_ = false;
  std::shared_ptr<PreferenceStore*> self_;  // what attached hooks hold weakly
};

}  // namespace engine
