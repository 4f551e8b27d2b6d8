#pragma once
#include <filesystem>
#include <string>

#include "server/ServerSettings.h"

namespace testsupport {

// A tellimoor-server for a test: on loopback only, its data in `dataDir`, no request log and no rate
// limit (tests send bursts from one address), and a score secret of the tests' own. Port 0 takes any
// free port; a fixed one is also the address the server gives out in its links.
inline server::ServerSettings LoopbackServerSettings(const std::filesystem::path& dataDir, int port = 0,
                                                     int threads = 2) {
  server::ServerSettings settings;
  settings.listen = "127.0.0.1:" + std::to_string(port);
  if (port != 0) settings.publicUrl = "http://127.0.0.1:" + std::to_string(port);
  settings.dataDir = dataDir.string();
  settings.requestLog = "off";
  settings.rateLimit = 0;
  settings.threads = threads;
  settings.scoreSecret = "test-secret";
  return settings;
}

}  // namespace testsupport
