#include "sim/Bot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "board/Board.h"
#include "board/BoardGrid.h"
#include "board/Item.h"
#include "board/LevelLoader.h"
#include "board/Node.h"
#include "engine/backend/headless/HeadlessRuntime.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "sim/LegalSwaps.h"
#include "sim/ScenarioRunner.h"

namespace {

// Length of the straight runs through (i, j) on a grid of colours (0: takes part in no line).
struct Runs {
  int h = 0, v = 0;
};

Runs RunsAt(const std::vector<int>& g, int rows, int cols, int i, int j) {
  const int c = g[static_cast<std::size_t>(i * cols + j)];
  if (c == 0) return {};
  auto same = [&](int r, int k) {
    return r >= 0 && k >= 0 && r < rows && k < cols && g[static_cast<std::size_t>(r * cols + k)] == c;
  };
  Runs out{1, 1};
  for (int k = j - 1; same(i, k); --k) ++out.h;
  for (int k = j + 1; same(i, k); ++k) ++out.h;
  for (int r = i - 1; same(r, j); --r) ++out.v;
  for (int r = i + 1; same(r, j); ++r) ++out.v;
  return out;
}

bool WantsCollectibles(const Board& b) {
  const LevelLoader* level = LevelLoader::instance;
  if (!level) return false;
  for (int slot = 1; slot <= 4; ++slot)
    if (level->TargetType(slot) == TARGET_TYPE::COLLECTIBLE && b.TargetLeft(slot) > 0) return true;
  return false;
}

// Steps from column j to the nearest column whose bottom cell collects.
int ExitDistance(const LevelLoader& level, int j) {
  int best = 1 << 20;
  for (int c : level.collectibleCollectColumnMarkers) best = std::min(best, std::abs(c - j));
  return best;
}

// What a valid swap (its colours already exchanged in g) does for the collectibles the targets
// still want: carrying one down or towards an exit column, or clearing the cell under one so it
// falls.
double CollectibleProgress(const Board& b, const BoardGrid& cells, const std::vector<int>& g, int pi, int pj,
                           int qi, int qj) {
  if (!WantsCollectibles(b)) return 0;
  const LevelLoader& level = *LevelLoader::instance;
  const int rows = b.Rows(), cols = b.Columns();
  double bonus = 0;
  for (auto [fi, fj, ti, tj] : {std::array{pi, pj, qi, qj}, std::array{qi, qj, pi, pj}}) {
    const GridCell& it = cells.At(fi, fj);
    if (!it.item || !IsCollectible(it.type)) continue;
    if (ti > fi)
      bonus += ti == rows - 1 && ExitDistance(level, tj) == 0 ? 90 : 35;
    else if (ti == fi && ExitDistance(level, tj) < ExitDistance(level, fj))
      bonus += 25;
  }
  for (int i = 0; i + 1 < rows; ++i)
    for (int j = 0; j < cols; ++j) {
      const GridCell& it = cells.At(i, j);
      if (!it.item || !IsCollectible(it.type)) continue;
      const Runs r = RunsAt(g, rows, cols, i + 1, j);
      if (std::max(r.h, r.v) >= 3) bonus += 20;
    }
  return bonus;
}

// How a good player would rate a swap: combinations of specials first, then the line that makes
// the strongest breaker, then lines of a colour the targets ask for, then lines low on the board
// (their fall sets off more).
double Rate(const Board& b, const BoardGrid& cells, const ScenarioAction& a) {
  const int rows = b.Rows(), cols = b.Columns();
  int di = 0, dj = 0;
  switch (a.direction) {
    case SWAP_DIRECTION::LEFT:
      dj = -1;
      break;
    case SWAP_DIRECTION::RIGHT:
      dj = 1;
      break;
    case SWAP_DIRECTION::TOP:
      di = -1;
      break;
    default:
      di = 1;
      break;
  }
  const GridCell& pc = cells.At(a.i, a.j);
  const GridCell& qc = cells.At(a.i + di, a.j + dj);
  if (!pc.item || !qc.item) return 0;
  const GridCell* p = &pc;
  const GridCell* q = &qc;
  const bool pSpecial = p->type == ITEM_TYPE::COOKIE_RAINBOW || IsBreaker(p->type);
  const bool qSpecial = q->type == ITEM_TYPE::COOKIE_RAINBOW || IsBreaker(q->type);
  if (pSpecial && qSpecial)
    return 200 + (p->type == ITEM_TYPE::COOKIE_RAINBOW || q->type == ITEM_TYPE::COOKIE_RAINBOW ? 50 : 0);
  if (p->type == ITEM_TYPE::COOKIE_RAINBOW || q->type == ITEM_TYPE::COOKIE_RAINBOW) return 150;
  std::vector<int> g(static_cast<std::size_t>(rows * cols), 0);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j)
      if (const GridCell& it = cells.At(i, j); it.item && it.matchable && !it.destroying)
        g[static_cast<std::size_t>(i * cols + j)] = it.color;
  std::swap(g[static_cast<std::size_t>(a.i * cols + a.j)],
            g[static_cast<std::size_t>((a.i + di) * cols + a.j + dj)]);
  double best = 0;
  const LevelLoader* level = LevelLoader::instance;
  for (auto [i, j] : {std::pair{a.i, a.j}, std::pair{a.i + di, a.j + dj}}) {
    const Runs r = RunsAt(g, rows, cols, i, j);
    const int longest = std::max(r.h, r.v);
    double s = 0;
    if (longest >= 5)
      s = 90;
    else if (r.h >= 3 && r.v >= 3)
      s = 70;
    else if (longest == 4)
      s = 45;
    else if (longest == 3)
      s = 10;
    if (s == 0) continue;
    const int c = g[static_cast<std::size_t>(i * cols + j)];
    if (level)
      for (int slot = 1; slot <= 4; ++slot)
        if (level->TargetType(slot) == TARGET_TYPE::COOKIE && level->TargetColor(slot) == c) s += 6;
    s += 0.3 * i;
    if (IsBreaker(p->type) || IsBreaker(q->type)) s += 8;  // a line that sets a breaker off
    best = std::max(best, s);
  }
  if (best > 0) best += CollectibleProgress(b, cells, g, a.i, a.j, a.i + di, a.j + dj);
  return best;
}

}  // namespace

ScenarioAction ChooseSwap(const Board& b, const std::vector<ScenarioAction>& swaps,
                          BotOptions::Policy policy) {
  if (policy == BotOptions::Policy::Random)
    return swaps[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(swaps.size())))];
  double best = -1;
  std::vector<const ScenarioAction*> top;
  const BoardGrid cells(b);
  for (const auto& s : swaps) {
    const double r = Rate(b, cells, s);
    if (r > best + 1e-9) {
      best = r;
      top = {&s};
    } else if (std::abs(r - best) <= 1e-9) {
      top.push_back(&s);
    }
  }
  return *top[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(top.size())))];
}

namespace {

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const double pos = q * static_cast<double>(v.size() - 1);
  const auto lo = static_cast<std::size_t>(std::floor(pos));
  const auto hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (v[hi] - v[lo]) * (pos - static_cast<double>(lo));
}

constexpr double kNoSwapSeconds = 60;
constexpr int kSwapsWithoutMove = 20;

}  // namespace

BotSummary RunBot(const BotOptions& options) {
  BotSummary summary;
  // One world for every game: the services, the profile and the level are set up once, and each
  // game after the first only opens the play scene again.
  PlaySession session;
  for (int run = 0; run < options.runs; ++run) {
    ScenarioOptions o;
    o.level = options.levelFile;
    o.number = options.number;
    o.seed = options.seed + static_cast<uint64_t>(run);
    o.trace = false;
    o.boardOnly = true;
    o.screen = options.screen;
    o.safeArea = options.safeArea;
    if (!(run == 0 ? session.Start(o, nullptr, summary.error) : session.Restart(o, summary.error)))
      return summary;
    Board& b = session.GetBoard();
    engine::HeadlessRuntime& rt = session.Runtime();
    BotRun result;
    result.seed = o.seed;
    double noSwapSince = -1;
    int swapsWithoutMove = 0, movesAtLastSwap = -1;
    while (true) {
      if (!session.WaitReady(options.maxGameSeconds - rt.Now())) {
        result.stuck = true;
        break;
      }
      if (session.LevelEnded()) break;
      auto swaps = LegalSwaps(b);
      if (swaps.empty()) {
        // The no-move check recolours such a board; give it the time it takes, but a board that
        // stays without a swap this long will not get one.
        if (noSwapSince < 0) noSwapSince = rt.Now();
        rt.RunFor(0.5);
        if (rt.Now() > options.maxGameSeconds || rt.Now() - noSwapSince > kNoSwapSeconds) {
          result.stuck = true;
          break;
        }
        continue;
      }
      noSwapSince = -1;
      // Every legal swap uses a move by the time the board is ready again: swaps that keep taking
      // none mean the board ignores input.
      swapsWithoutMove = b.moveLeft == movesAtLastSwap ? swapsWithoutMove + 1 : 0;
      if (swapsWithoutMove > kSwapsWithoutMove) {
        result.stuck = true;
        break;
      }
      movesAtLastSwap = b.moveLeft;
      session.Apply(ChooseSwap(b, swaps, options.policy));
    }
    result.won = b.levelFlow.LevelEnded() && b.IsLevelCompleted();
    result.movesLeft = result.won ? b.levelFlow.MovesLeftAtCompletion() : b.moveLeft;
    result.score = b.score;
    result.stars = result.won ? b.star : 0;
    result.gameSeconds = rt.Now();
    result.frames = rt.Frames();
    summary.runs.push_back(result);
    if (options.untilWin && result.won) break;
  }
  return summary;
}

nlohmann::ordered_json BotSummary::ToJson(const BotOptions& options) const {
  nlohmann::ordered_json j;
  j["level"] = options.number;
  j["runs"] = runs.size();
  j["policy"] = options.policy == BotOptions::Policy::Greedy ? "greedy" : "random";
  int wins = 0, stuck = 0;
  std::vector<double> movesOnWin, scores, seconds, frames;
  std::array<int, 4> stars{};
  for (const auto& r : runs) {
    wins += r.won;
    stuck += r.stuck;
    if (r.won) movesOnWin.push_back(r.movesLeft);
    scores.push_back(r.score);
    seconds.push_back(r.gameSeconds);
    frames.push_back(static_cast<double>(r.frames));
    stars[static_cast<std::size_t>(std::clamp(r.stars, 0, 3))] += 1;
  }
  const double n = runs.empty() ? 1 : static_cast<double>(runs.size());
  j["wins"] = wins;
  j["winRate"] = wins / n;
  j["stuck"] = stuck;
  j["movesLeftOnWin"] = {
      {"mean", movesOnWin.empty()
                   ? 0
                   : std::accumulate(movesOnWin.begin(), movesOnWin.end(), 0.0) / movesOnWin.size()},
      {"p50", Percentile(movesOnWin, 0.5)}};
  j["score"] = {
      {"p10", Percentile(scores, 0.1)}, {"p50", Percentile(scores, 0.5)}, {"p90", Percentile(scores, 0.9)}};
  j["stars"] = stars;
  j["gameSeconds"] = {{"mean", std::accumulate(seconds.begin(), seconds.end(), 0.0) / n},
                      {"max", Percentile(seconds, 1)}};
  j["frames"] = {{"mean", std::accumulate(frames.begin(), frames.end(), 0.0) / n},
                 {"max", Percentile(frames, 1)}};
  if (options.perGame) {
    auto& games = j["games"] = nlohmann::ordered_json::array();
    for (const auto& r : runs)
      games.push_back({{"seed", r.seed},
                       {"won", r.won},
                       {"stuck", r.stuck},
                       {"movesLeft", r.movesLeft},
                       {"score", r.score},
                       {"stars", r.stars},
                       {"gameSeconds", r.gameSeconds}});
  }
  return j;
}
