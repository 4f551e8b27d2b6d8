/*
 * Keeps a list of reminders in memory and mirrors it to a JSON file. Calls that read or change the
 * list go through Follow first, which reloads it when the data folder has changed. Schedule and
 * DeliverDue then alter the list and have Save rewrite the whole file. An end-of-frame hook drives
 * DeliverDue, which hands each due reminder to the sinks and then emits a game event. Due times
 * are on DeviceClock, while the pause between rounds is counted in game time.
 */
#include "engine/platform/LocalNotifications.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/GameEvents.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceClock.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Delivered reminders are kept a while (a developer looking at the file sees what was shown), then
// dropped so a game that schedules reminders for years keeps a small file.
constexpr double kKeepDeliveredSeconds = 30 * 86400.0;

Json ToJson(const LocalNotifications::Entry& e) {
  const LocalNotification& n = e.notification;
  return Json{
      {"identifier", n.identifier},
      {"due", e.dueSeconds},
      {"delivered", e.delivered},
      {"delay", n.delaySeconds},
      {"title", n.title},
      {"message", n.message},
      {"ticker", n.ticker},
      {"sound", n.sound},
      {"vibration", n.vibration},
      {"light", n.light},
      {"smallIcon", n.smallIcon},
      {"smallIconColor", {n.smallIconColor.r, n.smallIconColor.g, n.smallIconColor.b, n.smallIconColor.a}},
      {"largeIcon", n.largeIcon}};
}

// Throws (json's type_error or out_of_range) on an entry that is not one of ours.
LocalNotifications::Entry FromJson(const Json& j) {
  LocalNotifications::Entry e;
  LocalNotification& n = e.notification;
  // Every key is required: at() throws on a missing one and Load then treats the whole file as
  // damaged, so a field added this way would reject files saved before it.
  n.identifier = j.at("identifier").get<int>();
  e.dueSeconds = j.at("due").get<double>();
  e.delivered = j.at("delivered").get<bool>();
  n.delaySeconds = j.at("delay").get<double>();
  n.title = j.at("title").get<std::string>();
  n.message = j.at("message").get<std::string>();
  n.ticker = j.at("ticker").get<std::string>();
  n.sound = j.at("sound").get<bool>();
  n.vibration = j.at("vibration").get<bool>();
  n.light = j.at("light").get<bool>();
  n.smallIcon = j.at("smallIcon").get<std::string>();
  const Json& c = j.at("smallIconColor");
  // Indexing a const array does no bounds check, so the size must be known before c[0] to c[3].
  if (!c.is_array() || c.size() != 4) throw std::out_of_range("smallIconColor is not four numbers");
  n.smallIconColor = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()};
  n.largeIcon = j.at("largeIcon").get<std::string>();
  return e;
}

}  // namespace

LocalNotifications::LocalNotifications(World& world) {
  // The hook holds a plain this, so the object has to live as long as the world runs its hooks.
  world.AddPhaseHook(FramePhase::EndOfFrame, [this, &world] {
    const double now = world.GetTime().time;
    if (now < nextCheck_) return;
    // Counted from now rather than from the last deadline, so a long frame is followed by one
    // round, not several to catch up.
    nextCheck_ = now + 1.0;
    DeliverDue();
  });
}

void LocalNotifications::Follow() {
  const auto folder = DataDirectory::Path();
  if (loaded_ && folder == folder_) return;
  folder_ = folder;
  entries_.clear();
  // The flag spoke for the previous folder's file; the new one starts out writable until Load
  // finds otherwise.
  unsavable_ = false;
  loaded_ = true;
  Load();
}

void LocalNotifications::Load() {
  const auto file = FilePath();
  std::error_code ec;
  // No file is a normal first start: the list stays empty and Save may create one.
  if (!std::filesystem::exists(file, ec)) return;
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    unsavable_ = true;
    Log::Error("notifications: cannot read " + file.string() + " (" + std::strerror(errno) +
               "); no reminders this run, the file is left untouched");
    return;
  }
  std::string problem;
  try {
    const Json parsed = Json::parse(text);
    const Json& list = parsed.at("notifications");
    if (!list.is_array()) throw std::out_of_range("\"notifications\" is not a list");
    // Filled aside and moved in only when every entry has been read, so one bad entry leaves
    // entries_ empty rather than half loaded.
    std::vector<Entry> entries;
    for (const Json& j : list) entries.push_back(FromJson(j));
    entries_ = std::move(entries);
    return;
  } catch (const Json::exception& e) {
    problem = e.what();
  } catch (const std::exception& e) {
    problem = e.what();
  }
  const auto aside = SetAsideDamagedFile(file);
  Log::Error("notifications: " + file.string() + " is damaged (" + problem + "); " +
             (aside ? "kept as " + aside->filename().string() : std::string("could not be moved aside")) +
             ", starting with no reminders");
  if (!aside) unsavable_ = true;
}

void LocalNotifications::Save() {
  if (unsavable_) return;
  const double now = DeviceClock::NowSeconds();
  // Age counts from the due time, not the delivery: a reminder due 40 days ago is dropped by the
  // very save that marks it delivered.
  std::erase_if(entries_,
                [now](const Entry& e) { return e.delivered && e.dueSeconds < now - kKeepDeliveredSeconds; });
  Json list = Json::array();
  for (const Entry& e : entries_) list.push_back(ToJson(e));
  std::string error;
  if (!AtomicWriteFile(FilePath(), Json{{"notifications", list}}.dump(2) + "\n", &error))
    Log::Error("notifications: save failed: " + error);
}

void LocalNotifications::Schedule(const LocalNotification& notification) {
  Schedule(std::vector<LocalNotification>{notification});
}

void LocalNotifications::Schedule(const std::vector<LocalNotification>& notifications) {
  Follow();
  const double now = DeviceClock::NowSeconds();
  for (const LocalNotification& n : notifications) {
    // Delivered entries with this identifier stay as a record. Within one batch the later of two
    // equal identifiers wins.
    std::erase_if(entries_,
                  [&](const Entry& e) { return !e.delivered && e.notification.identifier == n.identifier; });
    // A negative delay counts as zero: -5 scheduled at 1000 is due at 1000.
    entries_.push_back({n, now + std::max(0.0, n.delaySeconds), false});
  }
  Save();
}

int LocalNotifications::DeliverDue() {
  Follow();
  int delivered = 0;
  // The search starts over after each delivery because sinks may have changed the list; a reminder
  // a sink schedules with no delay can go out in this same call.
  for (;;) {
    const double now = DeviceClock::NowSeconds();
    Entry* next = nullptr;
    // The strict comparison keeps list order among equals: with A due at 100, B and C at 90 and
    // now 95, B goes first, then C, and A waits.
    for (Entry& e : entries_)
      if (!e.delivered && e.dueSeconds <= now && (!next || e.dueSeconds < next->dueSeconds)) next = &e;
    if (!next) return delivered;
    next->delivered = true;
    // A copy: a sink may schedule another reminder, which reshapes the list.
    const LocalNotification shown = next->notification;
    // Can erase entries, this one included, so next must not be used from here on.
    Save();
    ++delivered;
    // A copy lets a sink add or remove sinks while the loop runs; one removed meanwhile still gets
    // this reminder.
    const auto sinks = sinks_;
    for (const auto& [id, sink] : sinks) sink(shown);
    EmitGameEvent("notify", {{"title", shown.title}});
  }
}

int LocalNotifications::AddSink(Sink sink) {
  sinks_.emplace_back(nextSink_, std::move(sink));
  return nextSink_++;
}

void LocalNotifications::RemoveSink(int id) {
  std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

// The reference is to the live list: scheduling, delivery or a change of folder can invalidate its
// elements.
const std::vector<LocalNotifications::Entry>& LocalNotifications::Entries() {
  Follow();
  return entries_;
}

int LocalNotifications::PendingCount() {
  Follow();
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.delivered; }));
}

}  // namespace engine
