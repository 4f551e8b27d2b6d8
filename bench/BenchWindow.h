#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlRuntime.h"

namespace bench {

// The window the drawing benchmarks measure: hidden, 720 x 1280, drawn by the software renderer on
// SDL's dummy video and audio drivers (unless the caller's environment names others), so a figure
// means the same on a machine with or without a display. `rasters`: the raster cache folder, as
// the game keeps one from run to run; empty keeps none. Null, with `error` set, when SDL refuses.
std::unique_ptr<engine::sdl::SdlRuntime> OpenWindow(std::string& error,
                                                    const std::filesystem::path& rasters = {});

}  // namespace bench
