#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class World;

// One reminder as the game hands it over: shown `delaySeconds` after it is scheduled.
struct LocalNotification {
  int identifier = 0;
  double delaySeconds = 0;
  std::string title, message;
  std::string ticker;  // the one line a status bar scrolls through before the reminder is opened
  bool sound = true, vibration = true, light = true;
  std::string smallIcon = "heart";  // "heart" or "star"
  Color smallIconColor{0, 0.5f, 0, 1};
  std::string largeIcon = "app_icon";  // a resource name; desktops show the game's icon for it
  bool operator==(const LocalNotification&) const = default;
};

// The reminders the game has scheduled, kept in "<data directory>/notifications.json" so that a
// reminder that falls due while the game is closed is shown at the next start. Each is delivered
// once: it is marked delivered and the file saved before it goes to the sinks, so a crash in the
// middle of a delivery never shows it twice.
//
// One per world (World::Service), created by the runtimes; it delivers what is due once a second
// of game time and on the world's first frame. The headless runtime installs no sink: there the
// "notify" game event is the delivery; the window program adds the desktop's.
//
// The schedule follows DataDirectory, read afresh when the folder changes. A file that does not
// read as a schedule is set aside with one log line and the game goes on with an empty one.
class LocalNotifications {
 public:
  static constexpr std::string_view kFileName = "notifications.json";
  using Sink = std::function<void(const LocalNotification&)>;

  struct Entry {
    LocalNotification notification;
    double dueSeconds = 0;  // DeviceClock seconds since the Unix epoch
    bool delivered = false;
  };

  explicit LocalNotifications(World& world);

  // Due at DeviceClock now + delay. A reminder still waiting under the same identifier is replaced,
  // as a phone's notification service does.
  void Schedule(const LocalNotification& notification);
  // Several at once, with one write of the file.
  void Schedule(const std::vector<LocalNotification>& notifications);
  // Delivers every reminder due and not yet delivered, earliest first; returns how many.
  int DeliverDue();

  int AddSink(Sink sink);
  void RemoveSink(int id);

  // The schedule as stored, delivered reminders included.
  const std::vector<Entry>& Entries();
  int PendingCount();
  std::filesystem::path FilePath() const { return folder_ / kFileName; }

 private:
  void Follow();  // (re)reads the schedule when the data directory is another
  void Load();
  void Save();

  std::filesystem::path folder_;
  bool loaded_ = false;
  bool unsavable_ = false;  // a file we could neither read nor keep aside is never written over
  std::vector<Entry> entries_;
  std::vector<std::pair<int, Sink>> sinks_;
  int nextSink_ = 1;
  double nextCheck_ = 0;  // game time of the next delivery round
};

}  // namespace engine
