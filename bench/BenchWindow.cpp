/*
 * Prepares SDL's environment and the window options, then leaves creation and its errors to
 * SdlRuntime::Create.
 */
#include "bench/BenchWindow.h"

#include <cstdlib>

namespace bench {

std::unique_ptr<engine::sdl::SdlRuntime> OpenWindow(std::string& error,
                                                    const std::filesystem::path& rasters) {
  // Set before Create, as SDL reads them when it starts; the 0 keeps a value already present.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::sdl::SdlRuntime::Options o;
  o.software = true;
  o.hidden = true;
  o.windowWidth = 720;
  o.windowHeight = 1280;
  o.rasterCache = rasters;
  return engine::sdl::SdlRuntime::Create(o, error);
}

}  // namespace bench
