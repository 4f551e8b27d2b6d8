/*
 * Checks what the game is told about its device: a lasting identifier, the package name, whether a
 * network is reachable, and the screen with its safe area. DeviceInfo answers through static
 * functions, so tests that change the offline mode, the package name or the screen size set them
 * back at the end. The identifier is tested in data folders of its own, where the file on disk can
 * be read or damaged. Reachability is tested in a forked child that builds a private network with
 * `ip` and hands its verdict to the parent as an exit code.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <sched.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Preferences.h"
#include "tests/engine/platform/PlatformTestSupport.h"

extern char** environ;

using engine::DeviceInfo;
using engine::Log;
using engine::NetworkReachability;
using engine::SafeArea;
using testsupport::EntriesStartingWith;
using testsupport::ReadAll;
using testsupport::ScopedDataDirectory;
using testsupport::ScopedEnv;

namespace {

// Accepts exactly 32 hexadecimal digits, with letters in lower case only. The casts are needed
// because the character functions are undefined for negative values, which a plain char may hold
// when the file is damaged.
bool IsIdentifier(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c)))
      return false;
  return true;
}

TEST(DeviceInfoTest, IdentifierIsMadeOnceAndKeptOutsideThePreferences) {
  ScopedDataDirectory data;
  const std::string id = DeviceInfo::UniqueIdentifier();
  EXPECT_TRUE(IsIdentifier(id)) << id;
  EXPECT_EQ(DeviceInfo::UniqueIdentifier(), id);
  EXPECT_EQ(ReadAll(data / "device-id"), id + "\n");

  engine::Preferences::SetInt("x", 1);
  engine::Preferences::DeleteAll();
  ASSERT_TRUE(engine::Preferences::Save());
  EXPECT_EQ(DeviceInfo::UniqueIdentifier(), id) << "clearing the preferences keeps the player";

  std::string otherId;
  {
    // A second, empty data folder stands for a new installation.
    ScopedDataDirectory other;
    otherId = DeviceInfo::UniqueIdentifier();
    EXPECT_TRUE(IsIdentifier(otherId));
    EXPECT_NE(otherId, id) << "a new installation is a new device";
  }
  // Points back to the first folder after the inner one had its turn, so the identifier has to be
  // found there again.
  engine::DataDirectory::SetOverride(data.Path());
  EXPECT_EQ(DeviceInfo::UniqueIdentifier(), id) << "read back from the file";
}

TEST(DeviceInfoTest, DamagedIdentifierFileIsSetAsideAndReplaced) {
  // The contents are empty, not hexadecimal, one digit short (31), and of the right length but in
  // upper case. In each case the old file is kept under another name, a new identifier is written
  // and one line is logged.
  for (const std::string content :
       {"", "not hex at all", "0123456789abcdef0123456789abcde", "0123456789ABCDEF0123456789ABCDEF"}) {
    SCOPED_TRACE(content);
    ScopedDataDirectory data;
    std::ofstream(data / "device-id") << content;
    Log::Clear();
    const std::string id = DeviceInfo::UniqueIdentifier();
    EXPECT_TRUE(IsIdentifier(id)) << id;
    EXPECT_EQ(Log::Count("device: "), 1u);
    const auto kept = EntriesStartingWith(data.Path(), "device-id.damaged-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadAll(data / kept[0]), content);
    EXPECT_EQ(ReadAll(data / "device-id"), id + "\n");
  }
}

TEST(DeviceInfoTest, PackageIdentifierDefaultsAndCanBeSet) {
  EXPECT_EQ(DeviceInfo::PackageIdentifier(), "com.tellimoor.game");
  DeviceInfo::SetPackageIdentifier("com.tellimoor.beta");
  EXPECT_EQ(DeviceInfo::PackageIdentifier(), "com.tellimoor.beta");
  DeviceInfo::SetPackageIdentifier("com.tellimoor.game");
}

TEST(DeviceInfoTest, OfflineModeAndEnvironmentForceNotReachable) {
  // Cleared first, so that at the start the setter alone decides, whatever the machine's
  // environment says.
  ScopedEnv clear("TELLIMOOR_OFFLINE", std::nullopt);
  DeviceInfo::SetOfflineMode(true);
  EXPECT_TRUE(DeviceInfo::OfflineMode());
  EXPECT_EQ(DeviceInfo::Reachability(), NetworkReachability::NotReachable);
  EXPECT_FALSE(DeviceInfo::HasNetwork());
  DeviceInfo::SetOfflineMode(false);
  EXPECT_FALSE(DeviceInfo::OfflineMode());
  {
    ScopedEnv offline("TELLIMOOR_OFFLINE", "1");
    EXPECT_TRUE(DeviceInfo::OfflineMode());
    EXPECT_EQ(DeviceInfo::Reachability(), NetworkReachability::NotReachable);
  }
  {
    // The value counts, not just the presence of the variable: "0" leaves the offline mode off.
    ScopedEnv notOffline("TELLIMOOR_OFFLINE", "0");
    EXPECT_FALSE(DeviceInfo::OfflineMode());
    // A machine that talks only to a loopback server has network when told so; offline still wins.
    DeviceInfo::SetNetworkAssumed(true);
    EXPECT_TRUE(DeviceInfo::HasNetwork());
    DeviceInfo::SetOfflineMode(true);
    EXPECT_FALSE(DeviceInfo::HasNetwork());
    DeviceInfo::SetOfflineMode(false);
    DeviceInfo::SetNetworkAssumed(false);
  }
}

// Runs a command; its exit status, or -1 when it could not start.
int Run(std::vector<std::string> argv) {
  // posix_spawnp wants writable strings and a null pointer at the end. The pointers reach into
  // argv, which is held by value and lives until the command has ended.
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // A command that is not found may show as an error here or as exit status 127, depending on the
  // C library; callers see a non-zero result either way.
  const int err = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  // A command ended by a signal has no exit status and also gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Asks the kernel for the interface's flags; the socket only carries the request and sends
// nothing. An unknown name makes the ioctl fail and counts as not running. The request starts
// zeroed and one byte is held back, so the copied name stays terminated.
bool Running(const char* name) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ifreq request{};
  std::strncpy(request.ifr_name, name, IFNAMSIZ - 1);
  const bool running = ioctl(fd, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags & IFF_RUNNING);
  close(fd);
  return running;
}

// Link state and addresses change a little after `ip` returns, so the answer is polled: 300 tries
// 10 ms apart, about 3 seconds. The last call catches a change during the final pause.
bool WaitUntil(const std::function<bool()>& pred) {
  for (int i = 0; i < 300; ++i) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return pred();
}

// The kernel takes an id map as a single write, so a short count is a failure and is not
// continued.
bool WriteProc(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return ok;
}

// In a network namespace of its own, the child builds up the network step by step; the exit code
// names the first step whose answer was wrong (77 and up: the machine cannot run the test).
[[noreturn]] void ReachabilityInPrivateNetwork() {
  // Read before unshare, because inside the new namespace the ids are unmapped at first, and the
  // maps below need the outer values.
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) _exit(77);
  // Root inside the namespace, so that `ip` keeps its rights over the namespace's interfaces.
  WriteProc("/proc/self/setgroups", "deny");
  // An unprivileged process may write gid_map only after setgroups is denied, hence the order.
  // With uid 1000 the line is "0 1000 1": one id, 0 inside, 1000 outside.
  if (!WriteProc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
      !WriteProc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
    _exit(77);
  auto reachable = [] {
    return DeviceInfo::Reachability() == NetworkReachability::ReachableViaLocalAreaNetwork;
  };

  if (reachable()) _exit(1);  // loopback only, down
  if (Run({"ip", "link", "set", "lo", "up"}) != 0) _exit(78);
  // The wait comes first: asked too early, "not reachable" could merely mean that the interface
  // was not up yet.
  if (!WaitUntil([] { return Running("lo"); }) || reachable()) _exit(2);  // loopback up, 127.0.0.1 and ::1
  if (Run({"ip", "link", "add", "v0", "type", "veth", "peer", "name", "v1"}) != 0) _exit(79);
  Run({"ip", "link", "set", "v0", "up"});
  Run({"ip", "link", "set", "v1", "up"});
  // An end of a veth pair runs only while its peer is up as well, so both are brought up before
  // the wait.
  if (!WaitUntil([] { return Running("v0") && Running("v1"); })) _exit(80);
  if (reachable()) _exit(3);  // running interfaces with link-local IPv6 addresses only
  Run({"ip", "addr", "add", "10.9.9.9/24", "dev", "v0"});
  if (!WaitUntil(reachable)) _exit(4);  // an IPv4 address
  Run({"ip", "link", "set", "v0", "down"});
  // Taking v0 down also takes the carrier from v1, which is how the change is noticed. v0 keeps
  // its IPv4 address, so an address on an interface that is down must not count.
  if (!WaitUntil([] { return !Running("v1"); }) || reachable()) _exit(5);  // the addressed end is down
  // With nodad the address skips duplicate address detection and is usable at once.
  Run({"ip", "addr", "add", "fd00::5/64", "dev", "v1", "nodad"});
  Run({"ip", "link", "set", "v0", "up"});
  if (!WaitUntil(reachable)) _exit(6);  // a routable IPv6 address
  DeviceInfo::SetOfflineMode(true);
  if (reachable()) _exit(7);
  _exit(0);
}

TEST(DeviceInfoTest, ReachabilityCountsOnlyRunningNonLoopbackInterfacesWithAnAddress) {
  ScopedEnv clear("TELLIMOOR_OFFLINE", std::nullopt);
  // unshare changes the calling process for good and refuses a new user namespace to a process
  // with several threads. A forked child has one thread and leaves the parent's network as it was.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // Does not return, so the child never goes on to run the remaining tests.
  if (child == 0) ReachabilityInPrivateNetwork();
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  const int code = WEXITSTATUS(status);
  if (code >= 77) GTEST_SKIP() << "no private network namespace, `ip` or veth here (" << code << ")";
  EXPECT_EQ(code, 0) << "wrong answer at step " << code;
}

TEST(DeviceInfoTest, ScreenFollowsTheWorldAndHasADefaultWithout) {
  // The defaults are used only without a world, so one left alive by another test would spoil the
  // checks below.
  ASSERT_EQ(engine::World::CurrentOrNull(), nullptr);
  EXPECT_EQ(DeviceInfo::ScreenWidth(), 720);
  EXPECT_EQ(DeviceInfo::ScreenHeight(), 1280);
  EXPECT_EQ(DeviceInfo::GetSafeArea(), (SafeArea{0, 0, 720, 1280}));
  {
    engine::World world;
    world.Service<engine::Screen>().SetSize(1080, 2340);
    EXPECT_EQ(DeviceInfo::ScreenWidth(), 1080);
    EXPECT_EQ(DeviceInfo::ScreenHeight(), 2340);
    EXPECT_EQ(DeviceInfo::GetSafeArea(), (SafeArea{0, 0, 1080, 2340}));
    // The area starts 80 px from the top and ends at 2280, leaving 60 px free at the bottom. It is
    // stored in the world's Screen, where the next checks read it.
    DeviceInfo::SetSafeArea({0, 80, 1080, 2200});
    const auto& screen = world.Service<engine::Screen>();
    EXPECT_EQ(screen.safeY, 80);
    EXPECT_EQ(screen.safeHeight, 2200);
    DeviceInfo::SetScreenSize(800, 600);
    EXPECT_EQ(screen.width, 800);
    EXPECT_EQ(DeviceInfo::GetSafeArea(), (SafeArea{0, 0, 800, 600})) << "a new size has no notch";
  }
  // The world is gone by now; the default size is set again for the tests that follow.
  DeviceInfo::SetScreenSize(720, 1280);
  EXPECT_EQ(DeviceInfo::ScreenWidth(), 720);
}

}  // namespace
