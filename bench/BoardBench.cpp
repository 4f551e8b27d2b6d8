#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "bench/BenchScratch.h"
#include "board/Board.h"
#include "engine/backend/headless/HeadlessRuntime.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "sim/LegalSwaps.h"
#include "sim/ScenarioRunner.h"

namespace {

std::filesystem::path Level0() {
  return engine::Resources::Root() / "Levels/0.json";
}

// Every obstacle, collectibles with their exits and feeds, breakers and a rainbow on 9 x 9 (the
// board tests' fixture).
std::filesystem::path EveryObstacle() {
  return std::filesystem::path(__FILE__).parent_path().parent_path() /
         "tests/board/fixtures/every_obstacle.json";
}

// A copy of a level with the most moves a level file takes and targets that never run out, in the run's
// scratch folder: a move's cost, not the end of games, is what is measured.
std::filesystem::path Endless(const std::filesystem::path& level) {
  const std::filesystem::path& scratch = bench::Scratch();
  auto json = nlohmann::json::parse(*engine::ReadFile(level));
  json["properties"]["moves"] = "999";
  for (int k = 1; k <= 4; ++k) {
    const std::string key = "target_" + std::to_string(k);
    std::string t = json["properties"].value(key, "0");
    const auto comma = t.find(',');
    if (comma == std::string::npos) continue;
    const auto second = t.find(',', comma + 1);
    t = t.substr(0, comma) + ",99999" + (second == std::string::npos ? "" : t.substr(second));
    json["properties"][key] = t;
  }
  const auto out = scratch / level.filename();
  std::ofstream(out) << json.dump();
  return out;
}

ScenarioOptions Options(const std::filesystem::path& level, uint64_t seed, bool boardOnly = false) {
  ScenarioOptions o;
  o.boardOnly = boardOnly;
  o.level = level;
  o.seed = seed;
  o.trace = false;
  return o;
}

void BM_LoadLevelAndBuildBoard(benchmark::State& state) {
  engine::Log::SetCapacity(1000);
  uint64_t seed = 1;
  for (auto _ : state) {
    PlaySession session;
    std::string error;
    if (!session.Start(Options(Level0(), seed++), nullptr, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(session.GetBoard().nodes.size());
  }
}
BENCHMARK(BM_LoadLevelAndBuildBoard)->Unit(benchmark::kMicrosecond);

// Moves from swap to rest, random legal swaps; a new game starts, outside the timing, whenever one
// runs out of moves or of swaps. Level 0 is 9 x 9 with six colours and nothing else, played with
// line-making swaps only; the obstacle level also takes the swaps of special pairs.
void BM_MovesSwapToIdle(benchmark::State& state, std::filesystem::path level, bool specialPairs,
                        bool boardOnly) {
  engine::Log::SetCapacity(1000);
  uint64_t seed = 1;
  auto session = std::make_unique<PlaySession>();
  std::string error;
  auto fresh = [&] {
    session = std::make_unique<PlaySession>();
    if (!session->Start(Options(level, seed++, boardOnly), nullptr, error))
      state.SkipWithError(error.c_str());
    session->WaitReady(60);
  };
  fresh();
  int64_t moves = 0, games = 1;
  for (auto _ : state) {
    auto swaps = LegalSwaps(session->GetBoard(), specialPairs);
    if (swaps.empty() || !session->GetBoard().AcceptsInput()) {
      state.PauseTiming();
      fresh();
      ++games;
      state.ResumeTiming();
      continue;
    }
    session->Apply(swaps[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(swaps.size())))]);
    if (!session->WaitReady(120)) {
      state.SkipWithError("a move did not come to rest");
      break;
    }
    ++moves;
  }
  state.counters["moves_per_s"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
  state.counters["games"] = static_cast<double>(games);
}
// The whole play scene, and the board alone as the bot plays it (the same rules, no widgets).
BENCHMARK_CAPTURE(BM_MovesSwapToIdle, level0, Endless(Level0()), false, false)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_MovesSwapToIdle, level0_board_only, Endless(Level0()), false, true)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_MovesSwapToIdle, every_obstacle, Endless(EveryObstacle()), true, false)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_MovesSwapToIdle, every_obstacle_board_only, Endless(EveryObstacle()), true, true)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

}  // namespace
