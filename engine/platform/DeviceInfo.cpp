/*
 * Gathers facts about the machine from the kernel, the environment and a small file in the data
 * directory, and holds them in one process-wide state. The device identifier is loaded or made on
 * first use and cached together with its folder. Network reachability is cached too, and is worked
 * out afresh after a netlink socket has reported a change. Screen values come from the current
 * world when there is one and from the stored fallback otherwise.
 */
#include "engine/platform/DeviceInfo.h"

#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataDirectory.h"

namespace engine {
namespace {

constexpr const char* kIdFile = "device-id";

struct State {
  // Guards the identifier, its folder and the package identifier. Reachability has a lock of its
  // own, so listing interfaces does not hold up a caller asking for the identifier.
  std::mutex mutex;
  std::filesystem::path idFolder;  // folder the cached identifier belongs to
  std::string id;
  std::string packageIdentifier = "com.tellimoor.game";
  std::atomic<bool> offline{false};
  std::atomic<bool> assumeNetwork{false};
  // The last look at the interfaces, and a route socket that hears of every change to them since:
  // while it has heard nothing, the answer stands, and a burst of checks (a list of pictures to
  // fetch, every popup asking whether to show a banner) costs no netlink dump each.
  std::mutex reachabilityMutex;
  // -1 means no socket is open. The three fields below record the process and network namespace it
  // was opened for, since a socket keeps listening to the namespace it was created in.
  int watch = -1;
  pid_t watchProcess = 0;
  ino_t watchNamespace = 0;
  dev_t watchNamespaceDevice = 0;
  bool reachable = false;
  // Used only while no world exists.
  int screenWidth = 720, screenHeight = 1280;
  SafeArea safeArea{0, 0, 720, 1280};
};

State& GetState() {
  static State state;
  return state;
}

// getrandom may return fewer bytes than asked for, so the loop continues from `done`. Any error
// other than an interruption falls through to the device file, which then refills the whole buffer
// from the start.
bool FillRandom(unsigned char* out, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = getrandom(out + done, size - done, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (done == size) return true;
  // Kernels before getrandom (or a seccomp filter refusing it): the device file gives the same.
  std::ifstream urandom("/dev/urandom", std::ios::binary);
  return static_cast<bool>(urandom.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(size)));
}

std::string NewIdentifier() {
  unsigned char bytes[16];
  if (!FillRandom(bytes, sizeof bytes)) {
    Log::Warning("device: no kernel randomness; the device identifier comes from std::random_device");
    std::random_device rd;
    for (auto& b : bytes) b = static_cast<unsigned char>(rd());
  }
  static const char* digits = "0123456789abcdef";
  std::string id;
  for (unsigned char b : bytes) {
    // The high four bits come first, so each byte gives exactly two characters: 0xa7 becomes "a7",
    // and 16 bytes become 32 digits.
    id += digits[b >> 4];
    id += digits[b & 15];
  }
  return id;
}

// Accepts exactly what NewIdentifier produces; uppercase digits or any other length are rejected.
bool ValidIdentifier(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string Trimmed(std::string text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::string LoadOrCreateIdentifier(const std::filesystem::path& folder) {
  const auto file = folder / kIdFile;
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The file is written with a trailing newline, which has to go before the check for exactly 32
    // characters.
    std::string id = Trimmed(text.str());
    if (in && ValidIdentifier(id)) return id;
    // The unusable file is moved away first, because the write below would replace it.
    const auto aside = SetAsideDamagedFile(file);
    Log::Error("device: " + file.string() + " does not hold a device identifier; " +
               (aside ? "kept as " + aside->filename().string() : std::string("could not be moved aside")) +
               ", making a new one");
  }
  std::string id = NewIdentifier();
  std::string error;
  // Without the file the identifier still holds for this run; the next run tries to save again.
  if (!AtomicWriteFile(file, id + "\n", &error))
    Log::Error("device: cannot keep the device identifier: " + error);
  return id;
}

bool Routable(const sockaddr* address) {
  // getifaddrs lists some interfaces without an address, so a null pointer is an ordinary case
  // here.
  if (!address) return false;
  if (address->sa_family == AF_INET) return true;
  if (address->sa_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
    return !IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr);
  }
  return false;
}

bool OfflineByEnvironment() {
  const char* env = std::getenv("TELLIMOOR_OFFLINE");
  // Unset, empty and "0" all mean online; any other text, even "no", switches offline mode on.
  return env && *env && std::strcmp(env, "0") != 0;
}

std::string FirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return Trimmed(line);
}

}  // namespace

std::string DeviceInfo::UniqueIdentifier() {
  const auto folder = DataDirectory::Path();
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  // The folder is part of the cache key: after the data directory changes, the next call loads or
  // creates the identifier belonging to the new folder. The lock is held throughout, so two
  // threads cannot create two identifiers for one folder.
  if (s.id.empty() || s.idFolder != folder) {
    s.id = LoadOrCreateIdentifier(folder);
    s.idFolder = folder;
  }
  return s.id;
}

std::string DeviceInfo::PackageIdentifier() {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  return s.packageIdentifier;
}

void DeviceInfo::SetPackageIdentifier(std::string identifier) {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  s.packageIdentifier = std::move(identifier);
}

namespace {

bool InterfaceUp() {
  ifaddrs* list = nullptr;
  // A failed listing counts as having no network.
  if (getifaddrs(&list) != 0) {
    Log::Warning(std::string("device: cannot list network interfaces: ") + std::strerror(errno));
    return false;
  }
  bool found = false;
  for (const ifaddrs* a = list; a && !found; a = a->ifa_next) {
    const unsigned flags = a->ifa_flags;
    // One entry must meet all the conditions at once. An interface appears once per address, so
    // one with both a link-local and a global IPv6 address still qualifies through its second
    // entry.
    if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) && Routable(a->ifa_addr))
      found = true;
  }
  freeifaddrs(list);
  return found;
}

// Whether the interfaces may have changed since the last look. A process of its own (after a
// fork) or another network namespace gets a socket of its own, opened before the look it asks
// for, so that no change after that look goes unheard. Without a socket every call looks.
bool InterfacesMayHaveChanged(State& s) {
  struct stat ns {};
  // The inode and device of this entry together identify the network namespace. If they cannot be
  // read, the caller is told to look again.
  if (stat("/proc/self/ns/net", &ns) != 0) return true;
  if (s.watch < 0 || s.watchProcess != getpid() || s.watchNamespace != ns.st_ino ||
      s.watchNamespaceDevice != ns.st_dev) {
    // After a fork this closes only the child's copy of the descriptor; the parent's socket stays
    // open.
    if (s.watch >= 0) close(s.watch);
    s.watch = socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    // Subscribes to link changes and to IPv4 and IPv6 address changes, the things InterfaceUp's
    // answer depends on.
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
    if (s.watch >= 0 && bind(s.watch, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      close(s.watch);
      s.watch = -1;
    }
    // Recorded even when the socket could not be opened; `watch` is then still negative, so the
    // next call tries again.
    s.watchProcess = getpid();
    s.watchNamespace = ns.st_ino;
    s.watchNamespaceDevice = ns.st_dev;
    return true;
  }
  bool changed = false;
  char buffer[8192];
  // Empties the socket, so that old messages do not force another look next time. Their content is
  // not parsed, as any message means a fresh listing. Being non-blocking, recv fails once nothing
  // is queued, and that ends the loop.
  while (true) {
    const ssize_t n = recv(s.watch, buffer, sizeof buffer, 0);
    if (n > 0) {
      changed = true;
    } else if (n < 0 && (errno == EINTR || errno == ENOBUFS)) {
      changed = changed || errno == ENOBUFS;  // ENOBUFS: news were lost, so anything may have changed
    } else {
      break;
    }
  }
  return changed;
}

}  // namespace

NetworkReachability DeviceInfo::Reachability() {
  // The order sets the precedence: offline mode beats assumed network, which beats the real
  // interfaces.
  if (OfflineMode()) return NetworkReachability::NotReachable;
  if (GetState().assumeNetwork) return NetworkReachability::ReachableViaLocalAreaNetwork;
  State& s = GetState();
  std::lock_guard lock(s.reachabilityMutex);
  // The check comes before the listing, so a change arriving in between stays queued on the socket
  // and triggers another look at the next call. With no news, the stored answer is returned.
  if (InterfacesMayHaveChanged(s) || s.watch < 0) s.reachable = InterfaceUp();
  return s.reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void DeviceInfo::SetOfflineMode(bool offline) {
  GetState().offline = offline;
}
void DeviceInfo::SetNetworkAssumed(bool assumed) {
  GetState().assumeNetwork = assumed;
}
bool DeviceInfo::OfflineMode() {
  return GetState().offline || OfflineByEnvironment();
}

int DeviceInfo::ScreenWidth() {
  if (World* w = World::CurrentOrNull()) return w->Service<Screen>().width;
  return GetState().screenWidth;
}

int DeviceInfo::ScreenHeight() {
  if (World* w = World::CurrentOrNull()) return w->Service<Screen>().height;
  return GetState().screenHeight;
}

SafeArea DeviceInfo::GetSafeArea() {
  if (World* w = World::CurrentOrNull()) {
    const Screen& screen = w->Service<Screen>();
    return {screen.safeX, screen.safeY, screen.safeWidth, screen.safeHeight};
  }
  return GetState().safeArea;
}

void DeviceInfo::SetScreenSize(int width, int height) {
  State& s = GetState();
  s.screenWidth = width;
  s.screenHeight = height;
  // The fallback is updated even when a world exists, so the last size set here still holds once
  // that world is gone.
  s.safeArea = {0, 0, width, height};
  if (World* w = World::CurrentOrNull()) {
    w->Service<Screen>().SetSize(width, height);
    w->Service<Screen>().SetSafeArea({});
  }
}

void DeviceInfo::SetSafeArea(SafeArea area) {
  GetState().safeArea = area;
  if (World* w = World::CurrentOrNull()) {
    w->Service<Screen>().SetSafeRect(area.x, area.y, area.width, area.height);
  }
}

std::string DeviceInfo::DeviceModel() {
  // The firmware's name may be absent, as in many containers; FirstLine then gives an empty string
  // and the architecture is used.
  std::string product = FirstLine("/sys/class/dmi/id/product_name");
  if (!product.empty()) return product;
  utsname u{};
  return uname(&u) == 0 ? u.machine : "unknown";
}

std::string DeviceInfo::OperatingSystem() {
  utsname u{};
  if (uname(&u) != 0) return "unknown";
  return std::string(u.sysname) + " " + u.release;
}

}  // namespace engine
