#pragma once
#include <string>

#include "engine/platform/LocalNotifications.h"

namespace engine::sdl {

// Shows the game's reminders in the desktop's notification area (libnotify over the D-Bus
// session). Without a session bus or a notification daemon it says so in one log line and shows
// nothing from then on: a desktop without notifications is no reason to disturb the game.
class DesktopNotifications {
 public:
  explicit DesktopNotifications(std::string appName = "TELLIMOOR");
  ~DesktopNotifications();
  DesktopNotifications(const DesktopNotifications&) = delete;
  DesktopNotifications& operator=(const DesktopNotifications&) = delete;

  // Delivers `world`'s reminders here too, for as long as both live.
  void Install(World& world);
  // True when the desktop took the reminder.
  bool Show(const LocalNotification& notification);

 private:
  bool Ready();
  void GiveUp(const std::string& why);

  std::string appName_;
  bool initialised_ = false;
  bool gaveUp_ = false;
  World* world_ = nullptr;
  int sink_ = 0;
};

}  // namespace engine::sdl
