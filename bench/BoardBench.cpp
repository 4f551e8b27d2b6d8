#include <benchmark/benchmark.h>

#include <vector>

#include "board/Board.h"
#include "board/Item.h"
#include "board/Node.h"
#include "board/scenario/ScenarioRunner.h"
#include "engine/backend/headless/HeadlessRuntime.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"

namespace {

ScenarioOptions Level0(uint64_t seed) {
  ScenarioOptions o;
  o.level = engine::Resources::Root() / "Levels/0.json";
  o.seed = seed;
  o.trace = false;
  return o;
}

// Colour of the movable, matchable piece in a cell; 0 for anything else.
int ColourAt(Board& b, int i, int j) {
  Node* n = b.GetNode(i, j);
  Item* it = n ? n->GetItem() : nullptr;
  return it && it->Matchable() && it->Movable() ? it->color : 0;
}

bool LineAt(const std::vector<int>& g, int rows, int cols, int i, int j) {
  const int c = g[static_cast<std::size_t>(i * cols + j)];
  if (c == 0) return false;
  auto at = [&](int r, int k) { return r >= 0 && k >= 0 && r < rows && k < cols && g[static_cast<std::size_t>(r * cols + k)] == c; };
  int h = 1, v = 1;
  for (int k = j - 1; at(i, k); --k) ++h;
  for (int k = j + 1; at(i, k); ++k) ++h;
  for (int r = i - 1; at(r, j); --r) ++v;
  for (int r = i + 1; at(r, j); ++r) ++v;
  return h >= 3 || v >= 3;
}

// Every swap of two neighbouring plain pieces that makes a line, as a player could find them.
std::vector<ScenarioAction> LegalSwaps(Board& b) {
  const int rows = b.Rows(), cols = b.Columns();
  std::vector<int> g(static_cast<std::size_t>(rows * cols));
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) g[static_cast<std::size_t>(i * cols + j)] = ColourAt(b, i, j);
  std::vector<ScenarioAction> out;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j)
      for (auto [di, dj, dir] : {std::tuple{0, 1, SWAP_DIRECTION::RIGHT}, std::tuple{1, 0, SWAP_DIRECTION::BOTTOM}}) {
        const int i2 = i + di, j2 = j + dj;
        if (i2 >= rows || j2 >= cols) continue;
        auto& a = g[static_cast<std::size_t>(i * cols + j)];
        auto& c = g[static_cast<std::size_t>(i2 * cols + j2)];
        if (a == 0 || c == 0 || a == c) continue;
        std::swap(a, c);
        if (LineAt(g, rows, cols, i, j) || LineAt(g, rows, cols, i2, j2))
          out.push_back({ScenarioAction::Kind::Swap, i, j, dir, 0});
        std::swap(a, c);
      }
  return out;
}

void BM_LoadLevelAndBuildBoard(benchmark::State& state) {
  engine::Log::SetCapacity(1000);
  uint64_t seed = 1;
  for (auto _ : state) {
    PlaySession session;
    std::string error;
    if (!session.Start(Level0(seed++), nullptr, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(session.GetBoard().nodes.size());
  }
}
BENCHMARK(BM_LoadLevelAndBuildBoard)->Unit(benchmark::kMicrosecond);

// Moves from swap to rest, random legal swaps on a 9 x 9 six-colour level; a new game starts,
// outside the timing, whenever one runs out of moves or of swaps.
void BM_MovesSwapToIdle(benchmark::State& state) {
  engine::Log::SetCapacity(1000);
  uint64_t seed = 1;
  auto session = std::make_unique<PlaySession>();
  std::string error;
  auto fresh = [&] {
    session = std::make_unique<PlaySession>();
    session->Start(Level0(seed++), nullptr, error);
    session->WaitReady(60);
  };
  fresh();
  int64_t moves = 0;
  for (auto _ : state) {
    auto swaps = LegalSwaps(session->GetBoard());
    if (swaps.empty() || !session->GetBoard().AcceptsInput()) {
      state.PauseTiming();
      fresh();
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
}
BENCHMARK(BM_MovesSwapToIdle)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
