/*
 * Checks how desktop notifications behave with no session bus, with a bus that has no notification
 * service, and with a service that answers. The tests start a private dbus-daemon and point
 * DBUS_SESSION_BUS_ADDRESS at it, so nothing depends on or appears on the desktop of whoever runs
 * them. The last test adds a fake service, whose own thread answers calls while the test's thread
 * steps the world, and a mutex guards the list of what arrived. Bus, environment and service must
 * be in place before a DesktopNotifications is used.
 */
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/sdl/DesktopNotifications.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceClock.h"
#include "tests/engine/platform/PlatformTestSupport.h"

using engine::LocalNotification;
using engine::Log;
using engine::sdl::DesktopNotifications;
using testsupport::ScopedEnv;

namespace {

// The message is the same for every reminder, and the last test compares the received body with
// this text, so the two must change together.
LocalNotification Reminder(std::string title) {
  LocalNotification n;
  n.title = std::move(title);
  n.message = "Let's come back and relax now";
  return n;
}

// A session bus of the test's own, stopped (by its process id) when the test ends.
class PrivateBus {
 public:
  explicit PrivateBus(const std::filesystem::path& folder)
      : socket_(folder / "bus"), address_("unix:path=" + socket_.string()) {
    // The argument array needs writable char pointers, so these strings are named locals that live
    // until the spawn call has returned.
    std::string config = "--config-file=/usr/share/dbus-1/session.conf", listen = "--address=" + address_;
    char* argv[] = {
        const_cast<char*>("dbus-daemon"), config.data(), listen.data(), const_cast<char*>("--nofork"),
        const_cast<char*>("--nopidfile"), nullptr};
    // With --nofork the daemon stays the process that was spawned. If it went to the background by
    // itself, pid_ would name a parent that had already exited and the destructor would stop
    // nothing.
    if (posix_spawnp(&pid_, "dbus-daemon", nullptr, nullptr, argv, environ) != 0) pid_ = -1;
    // The daemon creates its socket some time after the spawn returns, so wait for the file, at
    // most 250 times 20 ms, or 5 seconds. After a failed spawn pid_ is -1 and there is no wait.
    for (int k = 0; pid_ > 0 && k < 250 && !std::filesystem::exists(socket_); ++k)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ~PrivateBus() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Collects the child so that no zombie is left, and holds the destructor until the daemon is
    // gone, before the caller's temporary folder is removed.
    waitpid(pid_, nullptr, 0);
  }
  bool Running() const { return pid_ > 0 && std::filesystem::exists(socket_); }
  const std::string& Address() const { return address_; }

 private:
  // Must stay declared before address_, which the constructor builds from it; members are
  // initialised in the order of declaration.
  std::filesystem::path socket_;
  std::string address_;
  pid_t pid_ = -1;
};

TEST(DesktopNotifications, WithoutASessionBusOneLogLineAndNothingShown) {
  testsupport::TempDir runtime;  // no bus socket in it
  ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  // With no address in the environment, D-Bus clients look for a socket named bus in this folder.
  // Left alone, it could lead to the real session's bus, and the test would show its reminders
  // there.
  ScopedEnv noRuntimeBus("XDG_RUNTIME_DIR", runtime.Path().string());
  Log::Clear();
  DesktopNotifications desktop;
  EXPECT_FALSE(desktop.Show(Reminder("one")));
  EXPECT_FALSE(desktop.Show(Reminder("two")));
  // Two attempts, one line: the failure is reported the first time only, so a game with many
  // reminders does not fill its log.
  EXPECT_EQ(Log::Count("desktop notifications: no D-Bus session"), 1u);
}

TEST(DesktopNotifications, ABusWithNoNotificationServiceIsOneLogLine) {
  testsupport::TempDir dir;
  PrivateBus bus(dir.Path());
  if (!bus.Running()) GTEST_SKIP() << "dbus-daemon does not start here";
  const std::string address = bus.Address();
  ScopedEnv session("DBUS_SESSION_BUS_ADDRESS", address);
  Log::Clear();
  DesktopNotifications desktop;
  EXPECT_FALSE(desktop.Show(Reminder("one")));
  EXPECT_FALSE(desktop.Show(Reminder("two")));
  // Looks for the common prefix rather than one message, so a second line with different wording
  // would fail the test too.
  EXPECT_EQ(Log::Count("desktop notifications: "), 1u) << "and the game goes on";
}

// A notification service of our own on a private session bus: what the desktop would show.
class FakeNotificationService {
 public:
  // Connects, registers the object, asks for the name, then starts the thread. The object comes
  // before the name so that whoever finds the name also finds something to call. If connecting
  // fails, the other pointers stay null and ready_ stays false, which the destructor and the test
  // both rely on.
  explicit FakeNotificationService(const std::string& address) {
    GError* error = nullptr;
    // A connection of the service's own, apart from the shared one GIO hands out for the session
    // bus. The message bus flag makes GIO introduce itself to the daemon, which is required before
    // a name can be requested.
    connection_ = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (!connection_) {
      g_error_free(error);
      return;
    }
    static const char* kXml = R"(<node><interface name="org.freedesktop.Notifications">
      <method name="GetCapabilities"><arg type="as" direction="out"/></method>
      <method name="GetServerInformation"><arg type="s" direction="out"/><arg type="s" direction="out"/>
        <arg type="s" direction="out"/><arg type="s" direction="out"/></method>
      <method name="Notify"><arg type="s" direction="in"/><arg type="u" direction="in"/>
        <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="s" direction="in"/>
        <arg type="as" direction="in"/><arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
        <arg type="u" direction="out"/></method>
      <method name="CloseNotification"><arg type="u" direction="in"/></method>
      <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    </interface></node>)";
    // GIO checks incoming calls against this description: methods not listed, or with arguments of
    // other types, are refused before they reach Call(). That is why Call() can read arguments by
    // position without checking them.
    info_ = g_dbus_node_info_new_for_xml(kXml, nullptr);
    static const GDBusInterfaceVTable vtable{&FakeNotificationService::Call, nullptr, nullptr, {}};
    // GIO keeps the bare pointer to this object and hands it to Call(), so the object must stay
    // where it is for as long as calls can come in.
    g_dbus_connection_register_object(connection_, "/org/freedesktop/Notifications", info_->interfaces[0],
                                      &vtable, this, nullptr, nullptr);
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.Notifications", 4u), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
        nullptr, nullptr);
    if (reply) g_variant_unref(reply);
    ready_ = reply != nullptr;
    loop_ = g_main_loop_new(nullptr, FALSE);
    // Calls are delivered in the main context that was current at registration, here the default
    // one, and this thread runs it. The test's thread is therefore free to wait for a reply while
    // Call() makes it.
    thread_ = std::thread([this] { g_main_loop_run(loop_); });
  }
  ~FakeNotificationService() {
    if (loop_) {
      // The order matters: once the thread is joined no Call() can be running, so the loop, the
      // connection and the list can go. Destroying a thread that was never joined would end the
      // program.
      g_main_loop_quit(loop_);
      thread_.join();
      g_main_loop_unref(loop_);
    }
    if (info_) g_dbus_node_info_unref(info_);
    if (connection_) {
      g_dbus_connection_close_sync(connection_, nullptr, nullptr);
      g_object_unref(connection_);
    }
  }
  bool Ready() const { return ready_; }
  struct Shown {
    std::string app, icon, summary, body;
  };
  // Returns a copy made under the lock, because the service's thread may add to the list at any
  // time.
  std::vector<Shown> Received() {
    std::lock_guard lock(mutex_);
    return shown_;
  }

 private:
  static void Call(GDBusConnection*, const char*, const char*, const char*, const char* method,
                   GVariant* params, GDBusMethodInvocation* invocation, gpointer self) {
    auto* me = static_cast<FakeNotificationService*>(self);
    const std::string name = method;
    if (name == "GetCapabilities") {
      const char* caps[] = {"body", "sound", nullptr};
      // The ^as format reads a C array of strings up to its null entry, so the list must end with
      // one.
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
    } else if (name == "GetServerInformation") {
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "fake", "tests", "1", "1.2"));
    } else if (name == "Notify") {
      const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
      // Positions follow the Notify signature: 0 application, 2 icon, 3 summary, 4 body; 1 is the
      // number of a notification to replace and is passed over. The & borrows the text from
      // params, so it is copied into Shown before the reply is sent.
      g_variant_get_child(params, 0, "&s", &app);
      g_variant_get_child(params, 2, "&s", &icon);
      g_variant_get_child(params, 3, "&s", &summary);
      g_variant_get_child(params, 4, "&s", &body);
      {
        // Stored before the reply goes out, so a sender that waits for its answer can count on the
        // entry being in the list.
        std::lock_guard lock(me->mutex_);
        me->shown_.push_back({app, icon, summary, body});
      }
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 1u));
    } else {
      // CloseNotification is the one declared method left. It returns nothing, but still needs an
      // empty reply, or a waiting caller would sit until its timeout.
      g_dbus_method_invocation_return_value(invocation, nullptr);
    }
  }

  GDBusConnection* connection_ = nullptr;
  GDBusNodeInfo* info_ = nullptr;
  GMainLoop* loop_ = nullptr;
  std::thread thread_;
  bool ready_ = false;
  std::mutex mutex_;
  std::vector<Shown> shown_;
};

TEST(DesktopNotifications, DueRemindersReachTheDesktopsNotificationService) {
  testsupport::TempDir dir;
  // Locals are destroyed in reverse, so the service leaves the bus before the daemon is stopped,
  // and the folder with the socket goes last.
  PrivateBus bus(dir.Path());
  if (!bus.Running()) GTEST_SKIP() << "dbus-daemon does not start here";
  const std::string address = bus.Address();
  ScopedEnv session("DBUS_SESSION_BUS_ADDRESS", address);
  FakeNotificationService service(address);
  ASSERT_TRUE(service.Ready());

  engine::DataDirectory::SetOverride(dir / "data");
  engine::DeviceClock::Reset();
  {
    // The inner block ends the world and the notifier while the data folder is still overridden;
    // the override is lifted only after both are gone.
    engine::World world;
    DesktopNotifications desktop;
    desktop.Install(world);
    auto& reminders = world.Service<engine::LocalNotifications>();
    reminders.Schedule(Reminder("TELLIMOOR"));
    // The reminder sets no time of its own, so it is due at once and a single step delivers it.
    // The list is read straight after, with no wait.
    world.Step(0.1f);
    const auto shown = service.Received();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].app, "TELLIMOOR");
    EXPECT_EQ(shown[0].summary, "TELLIMOOR");
    EXPECT_EQ(shown[0].body, "Let's come back and relax now");
    EXPECT_NE(shown[0].icon.find("tellimoor"), std::string::npos) << "the game's icon: " << shown[0].icon;
  }
  engine::DataDirectory::SetOverride({});
}

}  // namespace
