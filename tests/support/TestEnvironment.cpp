// Compiled into every test program: before any test runs, the program works on the source tree's
// resources, a data folder and a cache folder of its own in the build tree, no window, no sound
// device and no network, unless the caller's environment says otherwise. So a test run, from ctest
// or by hand, never reads or writes the player's own folders, nor talks to a server someone runs on
// this machine: the online tests start their own and clear TELLIMOOR_OFFLINE for it.
#include <cstdlib>

namespace {

const bool kEnvironmentSet = [] {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("TELLIMOOR_RESOURCES", TELLIMOOR_TEST_RESOURCES, 0);
  setenv("TELLIMOOR_DATA_DIR", TELLIMOOR_TEST_DATA_DIR, 0);
  setenv("TELLIMOOR_CACHE_DIR", TELLIMOOR_TEST_CACHE_DIR, 0);
  setenv("TELLIMOOR_OFFLINE", "1", 0);
  return true;
}();

}  // namespace
