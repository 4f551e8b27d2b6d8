#include <benchmark/benchmark.h>

#include <cstdint>

#include "sim/Bot.h"

// Whole bot games of shipped levels, start to end, as the balancer plays them: games per CPU
// second on one core. The levels stand for the worlds' lengths of play (an early level, then the
// second, fourth and sixth worlds, which take more moves and cascades). Their player files are in
// the run's scratch folder (BenchScratch.h).

namespace {

void BM_BotGames(benchmark::State& state, int level, BotOptions::Policy policy) {
  BotOptions o;
  o.number = level;
  o.runs = 1;
  o.policy = policy;
  uint64_t games = 0, wins = 0;
  for (auto _ : state) {
    o.seed = 1000 + games;
    const BotSummary s = RunBot(o);
    if (!s.error.empty()) {
      state.SkipWithError(s.error.c_str());
      return;
    }
    ++games;
    wins += s.runs.at(0).won;
  }
  state.counters["games_per_s"] = benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
  state.counters["win_rate"] = games ? static_cast<double>(wins) / static_cast<double>(games) : 0.0;
}

constexpr auto kGreedy = BotOptions::Policy::Greedy;
constexpr auto kRandom = BotOptions::Policy::Random;

}  // namespace

BENCHMARK_CAPTURE(BM_BotGames, level12_greedy, 12, kGreedy)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_BotGames, level500_greedy, 500, kGreedy)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_BotGames, level500_random, 500, kRandom)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_BotGames, level1500_greedy, 1500, kGreedy)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_BotGames, level2500_greedy, 2500, kGreedy)->Unit(benchmark::kMillisecond)->MinTime(2.0);
