/*
 * Holds preferences as one JSON object in memory, read from its file on construction. Getters
 * answer from that object and fall back to the caller's default when a key is missing or holds an
 * unsuitable type. Setters check their input, change the object and call Changed; nothing reaches
 * the disk until Save writes the whole object. Attach lets the end of each frame do that through
 * SaveIfDirty. A file that could be neither read nor set aside blocks saving for the life of the
 * store.
 */
#include "engine/platform/PreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AtomicFile.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Relies on dump throwing type_error for invalid UTF-8. Checking when a value is set keeps the
// dump in Save from throwing later, far from the caller at fault.
bool ValidUtf8(std::string_view text) {
  try {
    (void)Json(std::string(text)).dump();
    return true;
  } catch (const Json::type_error&) {
    return false;
  }
}

// The float's shortest decimal form, as a double: the file shows 0.1 rather than
// 0.100000001490116, and reading it back as a float gives exactly the value that was set.
double FloatForJson(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  double out = value;
  if (ec == std::errc{}) std::from_chars(buffer, end, out);
  return out;
}

// Missing and Failed are kept apart because only Failed forbids saving: there may be good data
// behind the error.
enum class ReadResult { Ok, Missing, Failed };

// Appends to out, which may hold part of the file after Failed; err is set only for Missing and
// Failed.
ReadResult ReadWhole(const std::filesystem::path& file, std::string& out, int& err) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    // ENOTDIR: a folder on the way is a file, so the preferences file cannot exist either.
    return err == ENOENT || err == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      // A signal interrupted the read before any data came; trying again loses nothing.
      if (errno == EINTR) continue;
      // Taken before close, which may change errno.
      err = errno;
      ::close(fd);
      return ReadResult::Failed;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ReadResult::Ok;
}

}  // namespace

// self_ is a token the frame hook can watch: it dies with the store, so a weak pointer to it tells
// whether the store still exists.
PreferenceStore::PreferenceStore(std::filesystem::path folder)
    : folder_(std::move(folder)), self_(std::make_shared<PreferenceStore*>(this)) {
  Load();
}

PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::Load() {
  const auto file = FilePath();
  std::string text;
  int err = 0;
  switch (ReadWhole(file, text, err)) {
    case ReadResult::Missing:
      return;
    case ReadResult::Failed:
      unreadable_ = true;
      Log::Error("preferences: cannot read " + file.string() + " (" + std::strerror(err) +
                 "); running without saved preferences, the file is left untouched");
      return;
    case ReadResult::Ok:
      break;
  }
  std::string problem;
  try {
    Json parsed = Json::parse(text);
    // Text such as [1] is valid JSON but has no keys, so it is handled as damage too.
    if (parsed.is_object()) {
      values_ = std::move(parsed);
      return;
    }
    problem = std::string("holds a JSON ") + parsed.type_name() + ", not an object";
  } catch (const Json::parse_error& e) {
    problem = e.what();
  }
  const auto aside = SetAsideDamagedFile(file);
  Log::Error("preferences: " + file.string() + " is damaged (" + problem + "); " +
             (aside ? "kept as " + aside->filename().string() : std::string("could not be moved aside")) +
             ", starting with empty preferences");
  if (!aside) unreadable_ = true;  // never overwrite a damaged file we could not keep
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_number_integer()) return defaultValue;
  // The parser stores non-negative numbers as unsigned, while SetInt stores a signed one, so 5
  // takes this branch after a reload and the other before it. Values outside int, such as
  // 3000000000, give the default instead of wrapping.
  if (it->is_number_unsigned()) {
    const auto v = it->get<uint64_t>();
    return v <= static_cast<uint64_t>(INT_MAX) ? static_cast<int>(v) : defaultValue;
  }
  const auto v = it->get<int64_t>();
  return v >= INT_MIN && v <= INT_MAX ? static_cast<int>(v) : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  // Integers are accepted here, so GetFloat reads what SetInt stored; GetInt does not take a
  // float, not even 2.0.
  if (it == values_.end() || !it->is_number()) return defaultValue;
  return static_cast<float>(it->get<double>());
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_string()) return std::string(defaultValue);
  return it->get<std::string>();
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  if (!ValidUtf8(key)) {
    Log::Error("preferences: refused a key that is not valid UTF-8");
    return;
  }
  values_[std::string(key)] = value;
  Changed();
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
  // JSON has no infinity or NaN; dump would write null, and the value would be lost at the next
  // load.
  if (!std::isfinite(value) || !ValidUtf8(key)) {
    Log::Error("preferences: refused to store " + std::to_string(value) + " under \"" + std::string(key) +
               "\" (only finite numbers and UTF-8 keys can be saved)");
    return;
  }
  values_[std::string(key)] = FloatForJson(value);
  Changed();
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  if (!ValidUtf8(key) || !ValidUtf8(value)) {
    // The key may be the invalid part, so it is dumped with replacement characters; the default
    // handler would throw while building this message.
    Log::Error("preferences: refused a key or text that is not valid UTF-8 (key \"" +
               Json(std::string(key)).dump(-1, ' ', false, Json::error_handler_t::replace) + "\")");
    return;
  }
  values_[std::string(key)] = std::string(value);
  Changed();
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return values_.contains(key);
}

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  // Deleting an absent key is no change and so causes no save.
  if (it == values_.end()) return;
  values_.erase(it);
  Changed();
}

void PreferenceStore::DeleteAll() {
  values_ = Json::object();
  Changed();
}

bool PreferenceStore::Save() {
  if (!IsDirty()) return true;
  const auto file = FilePath();
  if (unreadable_) {
    Log::Error("preferences: not saving over " + file.string() + ", which could not be read or kept aside");
    return false;
  }
  std::string error;
  // Noted before the write and recorded only after it succeeds, so a failed write leaves the store
  // dirty.
  const uint64_t saving = changes_;
  if (!AtomicWriteFile(file, values_.dump(2) + "\n", &error)) {
    Log::Error("preferences: save failed: " + error);
    return false;
  }
  savedChanges_ = saving;
  return true;
}

void PreferenceStore::SaveIfDirty() {
  // Stops a failing disk from being tried and logged every frame: after a failure at change 7,
  // nothing is tried here until changes_ differs from 7. A direct Save call is not held back.
  if (!IsDirty() || failedAt_ == changes_) return;
  if (!Save()) failedAt_ = changes_;
}

void PreferenceStore::Attach(World& world) {
  std::weak_ptr<PreferenceStore*> weak = self_;
  world.AddPhaseHook(FramePhase::EndOfFrame, [weak] {
    if (auto self = weak.lock()) (*self)->SaveIfDirty();
  });
}

}  // namespace engine
