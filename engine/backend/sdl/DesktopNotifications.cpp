#include "engine/backend/sdl/DesktopNotifications.h"

#include <libnotify/notify.h>
#include <sys/stat.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace engine::sdl {
namespace {

// GLib would start a bus of its own (dbus-launch on X11) when none is set: a game must not leave
// daemons behind, so without a session bus there is no desktop delivery.
bool HasSessionBus() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  struct stat st {};
  return ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// The picture of the game for "app_icon": the shipped one when the resources have it, else the
// name the installed icon theme knows it by.
std::string IconFor(const LocalNotification& n) {
  if (n.largeIcon == "app_icon")
    if (auto file = Resources::Locate("Icons/tellimoor", {".png"}))
      return std::filesystem::absolute(*file).string();
  return "tellimoor";
}

}  // namespace

DesktopNotifications::DesktopNotifications(std::string appName) : appName_(std::move(appName)) {}

DesktopNotifications::~DesktopNotifications() {
  if (world_) world_->Service<LocalNotifications>().RemoveSink(sink_);
  if (initialised_) notify_uninit();
}

void DesktopNotifications::Install(World& world) {
  if (world_) world_->Service<LocalNotifications>().RemoveSink(sink_);
  world_ = &world;
  sink_ = world.Service<LocalNotifications>().AddSink([this](const LocalNotification& n) { Show(n); });
}

void DesktopNotifications::GiveUp(const std::string& why) {
  // One line, once: later reminders go unseen on the desktop rather than repeating the failure
  // (and its D-Bus round trip) every time.
  gaveUp_ = true;
  Log::Warning("desktop notifications: " + why + "; reminders are not shown on the desktop");
}

bool DesktopNotifications::Ready() {
  if (gaveUp_) return false;
  if (initialised_) return true;
  if (!HasSessionBus()) {
    GiveUp("no D-Bus session");
    return false;
  }
  if (!notify_init(appName_.c_str())) {
    GiveUp("libnotify does not start");
    return false;
  }
  initialised_ = true;
  return true;
}

bool DesktopNotifications::Show(const LocalNotification& n) {
  if (!Ready()) return false;
  NotifyNotification* shown = notify_notification_new(n.title.c_str(), n.message.c_str(), IconFor(n).c_str());
  notify_notification_set_urgency(shown, NOTIFY_URGENCY_NORMAL);
  notify_notification_set_hint(shown, "desktop-entry", g_variant_new_string("tellimoor"));
  if (!n.sound) notify_notification_set_hint(shown, "suppress-sound", g_variant_new_boolean(TRUE));
  GError* error = nullptr;
  const bool ok = notify_notification_show(shown, &error);
  g_object_unref(shown);
  if (!ok) {
    GiveUp(error && error->message ? error->message : "the notification service refused it");
    if (error) g_error_free(error);
  }
  return ok;
}

}  // namespace engine::sdl
