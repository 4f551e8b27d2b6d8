/*
 * Starts the server and blocks until it stops. Settings come first, and a set exit code ends the
 * program before a server is built; an exception during the run is printed and gives 1.
 */
#include <cstdio>
#include <exception>

#include "server/ServerSettings.h"
#include "server/TellimoorServer.h"

int main(int argc, char** argv) {
  auto parsed = server::ParseSettings(argc, argv);
  if (parsed.exitCode) return *parsed.exitCode;
  try {
    server::TellimoorServer app(parsed.settings);
    app.StopOnSignals();
    app.Start();
    std::fprintf(stderr, "tellimoor-server listening on port %u\n", app.Port());
    app.Wait();
    std::fprintf(stderr, "tellimoor-server stopped\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tellimoor-server: %s\n", e.what());
    return 1;
  }
  return 0;
}
