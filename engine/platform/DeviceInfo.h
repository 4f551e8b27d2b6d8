#pragma once
#include <string>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaLocalAreaNetwork };

struct SafeArea {
  int x = 0, y = 0, width = 0, height = 0;  // pixels, origin top-left
  bool operator==(const SafeArea&) const = default;
};

// What the game may ask about the machine it runs on. Process-wide; main thread.
class DeviceInfo {
 public:
  // 32 lowercase hex digits (128 random bits), made once per data directory and kept in the file
  // "device-id" there. It identifies the player to the game server, so it lives in a file of its
  // own: clearing the preferences (the developer screen does) must not turn the player into a
  // stranger. A damaged file is set aside and a new identifier is made, with a log line.
  static std::string UniqueIdentifier();

  // The application's package identifier, "com.tellimoor.game" unless the program sets another.
  static std::string PackageIdentifier();
  static void SetPackageIdentifier(std::string identifier);

  // Whether the machine has a network to talk to: an interface other than loopback that is up and
  // running with an IPv4 or a routable IPv6 address (a link-local IPv6 address alone does not
  // count: every interface gets one). Says nothing about whether a server answers. Offline mode
  // (SetOfflineMode, the program's --offline switch, or TELLIMOOR_OFFLINE=1) always reports
  // NotReachable, so the game behaves as on a phone in flight mode. The interfaces are listed again
  // only after the kernel has said that something about them changed.
  static NetworkReachability Reachability();
  static bool HasNetwork() { return Reachability() != NetworkReachability::NotReachable; }
  static void SetOfflineMode(bool offline);
  // Reports network whatever the interfaces say (offline mode still wins): for a machine that
  // talks only to a server on loopback, as the tests do.
  static void SetNetworkAssumed(bool assumed);
  static bool OfflineMode();

  // The drawing surface and the part of it free of notches. These read and write the current
  // world's Screen service, which the backend keeps in step with its window; with no world they
  // fall back to values of their own, 720 x 1280 with the whole screen safe.
  static int ScreenWidth();
  static int ScreenHeight();
  static SafeArea GetSafeArea();
  // Also resets the safe area to the whole screen, as a resized window has no notch.
  static void SetScreenSize(int width, int height);
  static void SetSafeArea(SafeArea area);

  // The machine's product name as its firmware reports it, else the processor architecture
  // ("x86_64"); and the system with its release ("Linux 6.1.0-18-amd64"). For logs and analytics.
  static std::string DeviceModel();
  static std::string OperatingSystem();
};

}  // namespace engine
