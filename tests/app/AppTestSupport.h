#pragma once
// The two programs run from outside, as a player or a script runs them, and the profile they
// leave behind read back through the game's own profile code.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/PlayerUserInfor.h"
#include "engine/platform/DataDirectory.h"
#include "tests/e2e/E2eSupport.h"
#include "tests/support/TestSupport.h"

namespace apptest {

inline std::filesystem::path SimProgram() {
  return TELLIMOOR_SIM_PROGRAM;
}
inline std::filesystem::path Fixture(const char* name) {
  return std::filesystem::path(__FILE__).parent_path() / "fixtures" / name;
}

// A home of its own for the program: every place a player's files could be found points into
// `root`, so a test sees whatever a run leaves there (and a player's real files are never near).
inline std::vector<std::string> IsolatedEnv(const std::filesystem::path& root) {
  for (const char* dir : {"home", "xdg", "cache", "tmp"}) std::filesystem::create_directories(root / dir);
  return {"HOME=" + (root / "home").string(),
          "XDG_DATA_HOME=" + (root / "xdg").string(),
          "XDG_CACHE_HOME=" + (root / "cache").string(),
          "TMPDIR=" + (root / "tmp").string(),
          "TELLIMOOR_DATA_DIR=",
          "TELLIMOOR_CACHE_DIR=",
          "SDL_AUDIODRIVER=dummy"};
}

// The record the profile files in `dataDir` hold, read as the game reads them; nothing without
// them.
inline std::optional<PlayerUserInfor> StoredProfile(const std::filesystem::path& dataDir) {
  engine::DataDirectory::SetOverride(dataDir);
  PlayerUserInfor me;
  const bool read = me.readUserDataAndLevel();
  engine::DataDirectory::SetOverride({});
  if (!read) return std::nullopt;
  return me;
}

struct SimRun {
  int status = -1;
  std::string out, err;
};

// tellimoor-sim with `args`, in a home of its own under `dir` (standard error in dir/run.err).
inline SimRun Sim(const testsupport::TempDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), SimProgram().string());
  auto [status, out] = e2e::Run(args, IsolatedEnv(dir.Path()), dir.Path(), 120);
  return {status, out, e2e::ReadAll(dir / "run.err")};
}

// The events of a trace (one JSON object a line), all or those of one kind, in order.
inline std::vector<nlohmann::json> Events(const std::string& trace) {
  std::vector<nlohmann::json> events;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);)
    events.push_back(nlohmann::json::parse(line, nullptr, false));
  return events;
}
inline std::vector<nlohmann::json> Only(const std::vector<nlohmann::json>& events, const char* kind) {
  std::vector<nlohmann::json> out;
  for (const nlohmann::json& e : events)
    if (e.is_object() && e.value("ev", "") == kind) out.push_back(e);
  return out;
}

}  // namespace apptest
