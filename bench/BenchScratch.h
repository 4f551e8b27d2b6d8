#pragma once
#include <filesystem>

// One fresh folder per run of the benchmarks, under the system's temporary folder ($TMPDIR): the
// run's scratch files, and in it the player files every benchmark plays with. Two runs at once
// share nothing, no run reaches a player's own progress, and the folder goes when the run ends.
// It is made (and the data directory pointed into it) before the first benchmark starts.
namespace bench {

const std::filesystem::path& Scratch();
// The data directory of the run, inside Scratch(). A benchmark that points the data directory
// elsewhere for a while points it back here.
std::filesystem::path ScratchDataDirectory();
// The run's own raster cache folder (empty when the run starts), for windows that keep rasters
// from one opening to the next as the game does.
std::filesystem::path ScratchRasterCache();

}  // namespace bench
