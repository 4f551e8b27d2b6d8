#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "bench/BenchScratch.h"
#include "board/Board.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "sim/Bot.h"
#include "sim/LegalSwaps.h"
#include "sim/ScenarioRunner.h"

// The figures bench/pair.py compares between two builds of the game. This file uses only what
// every build being compared offers (a play session, the legal swaps, the bot), so the script can
// compile the same file against an older tree; the suites beside it are free to use anything new.

namespace {

// Level 0 (9 x 9, six colours, nothing else) with the most moves a level file may have and targets
// that never run out: a move's cost, not the end of games, is what is measured.
std::filesystem::path LongLevel0() {
  auto json = nlohmann::json::parse(*engine::ReadFile(engine::Resources::Root() / "Levels/0.json"));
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
  const auto out = bench::Scratch() / "0.json";
  std::ofstream(out) << json.dump();
  return out;
}

// Random legal moves from swap to rest; a new game starts, outside the timing, when one runs out
// of moves or swaps.
void PairMoves(benchmark::State& state, bool boardOnly) {
  engine::Log::SetCapacity(1000);
  const auto level = LongLevel0();
  uint64_t seed = 1;
  std::unique_ptr<PlaySession> session;
  std::string error;
  auto fresh = [&] {
    session = std::make_unique<PlaySession>();
    ScenarioOptions o;
    o.level = level;
    o.seed = seed++;
    o.trace = false;
    o.boardOnly = boardOnly;
    if (!session->Start(o, nullptr, error)) {
      state.SkipWithError(error.c_str());
      return false;
    }
    session->WaitReady(60);
    return true;
  };
  if (!fresh()) return;
  int64_t moves = 0;
  for (auto _ : state) {
    auto swaps = LegalSwaps(session->GetBoard(), false);
    if (swaps.empty() || !session->GetBoard().AcceptsInput()) {
      state.PauseTiming();
      const bool ok = fresh();
      state.ResumeTiming();
      if (!ok) break;
      continue;
    }
    session->Apply(swaps[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(swaps.size())))]);
    if (!session->WaitReady(120)) {
      state.SkipWithError("a move did not come to rest");
      break;
    }
    ++moves;
  }
  state.counters["moves_per_cpu_s"] =
      benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(PairMoves, board_only, true)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK_CAPTURE(PairMoves, play_scene, false)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Whole greedy bot games of level 12 as the balancer plays them: 20 games a call, so whatever a
// build keeps from one game to the next counts as it does for the balancer.
void PairBotGames(benchmark::State& state) {
  engine::Log::SetCapacity(1000);
  BotOptions o;
  o.number = 12;
  o.runs = 20;
  o.policy = BotOptions::Policy::Greedy;
  uint64_t games = 0;
  for (auto _ : state) {
    o.seed = 1000 + games;
    const BotSummary s = RunBot(o);
    if (!s.error.empty()) {
      state.SkipWithError(s.error.c_str());
      return;
    }
    games += s.runs.size();
  }
  state.counters["games_per_cpu_s"] =
      benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
}
BENCHMARK(PairBotGames)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
