#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/CurveAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/board/ScenarioFixture.h"

// The effects a swap of two special pieces plays, followed frame by frame through their life:
// which ones appear where, that they move and fade instead of holding one opaque picture over the
// pieces that fall in, and that none of them outlives its animation.

namespace {

using namespace scenario;

// One played effect (an effect-layer picture under the board that is not a piece), as seen after
// each frame.
struct Seen {
  std::string name;
  engine::Vec3 at;
  float rotation = 0;   // as placed
  float duration = -1;  // of its animation; -1 without one
  double firstSeen = 0, lastSeen = 0;
  bool beforeFirstDrop = false;  // played by the swap itself, before any cascade could start
  float firstAlpha = 0, lastAlpha = 0;
  engine::Vec3 firstScale, lastScale;
  bool animated = false;  // its opacity or scale changed while it lived
  int frames = 0;
};

bool IsPlayedEffect(const engine::GameObject& o) {
  const auto* sprite = o.GetComponent<engine::SpriteRenderer>();
  return sprite && sprite->sortingLayerName == "Effect" && !o.GetComponent<Item>();
}

// A placed effect: its name and its turn, rounded to whole degrees.
using Placed = std::pair<std::string, int>;

struct EffectCase {
  const char* name;
  std::vector<Mark> marks;
  ScenarioAction swap;
  // What each of these cells shows when its piece goes off, before the first piece falls (other
  // cells show their own bursts).
  std::map<Cell, std::multiset<Placed>> expected;
  friend void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }
};

ScenarioAction Swap(int i, int j, SWAP_DIRECTION d) {
  return {ScenarioAction::Kind::Swap, i, j, d, 0};
}

const Placed kFlash{"Striped (Blue)", 0};
const Placed kXStripes[] = {{"XStripeAnim1", 45}, {"XStripeAnim2", -45}};

class CombinationEffects : public ::testing::TestWithParam<EffectCase> {};

TEST_P(CombinationEffects, MoveFadeAndLeaveNothingBehind) {
  const EffectCase& c = GetParam();
  testsupport::TempDir dir;
  LiveSession live(LevelFile(dir, 7, 7, c.marks), kNoMoveCheck, 3, /*effects=*/true);
  ASSERT_TRUE(live.Started());
  Board& board = live.GetBoard();
  engine::World& world = live.Runtime().GetWorld();
  ASSERT_TRUE(live.Session().Apply(c.swap));

  auto key = [](engine::ObjectHandle h) { return (static_cast<uint64_t>(h.index) << 32) | h.generation; };
  std::map<uint64_t, Seen> effects;
  bool falling = false;  // the first pieces have started to fall into the cleared cells
  constexpr float kFrame = 1.0f / 60.0f;
  // Every frame of the move: the headless clock would jump over the frames in between.
  for (int frame = 0; frame < 4 * 60; ++frame) {
    world.Step(kFrame);
    const double now = world.GetTime().time;
    std::vector<const Seen*> alive;
    for (engine::GameObject* o : board.Object().Children()) {
      if (o->IsDestroyed() || !IsPlayedEffect(*o)) continue;
      const auto* sprite = o->GetComponent<engine::SpriteRenderer>();
      const auto* anim = o->GetComponent<engine::CurveAnimation>();
      auto [it, fresh] = effects.try_emplace(key(o->Handle()));
      Seen& s = it->second;
      if (fresh) {
        s.name = o->Name();
        s.at = o->LocalPosition();
        s.rotation = o->LocalRotation();
        s.duration = anim ? anim->duration : -1;
        s.firstSeen = now;
        s.beforeFirstDrop = !falling;
        s.firstAlpha = s.lastAlpha = sprite->Alpha();
        s.firstScale = s.lastScale = o->LocalScale();
      }
      if (sprite->Alpha() != s.lastAlpha || !(o->LocalScale() == s.lastScale)) s.animated = true;
      s.lastSeen = now;
      s.lastAlpha = sprite->Alpha();
      s.lastScale = o->LocalScale();
      ++s.frames;
      EXPECT_FALSE(anim && anim->Finished())
          << s.name << " is still on the board " << now - s.firstSeen << " s after it was played, its "
          << anim->duration << " s animation over";
      alive.push_back(&s);
    }
    // The first pieces fall: what the explosions left must be see-through.
    if (!falling && board.droppingItems > 0) {
      falling = true;
      for (const Seen* s : alive)
        EXPECT_LT(s->lastAlpha, 0.95f) << s->name << " is opaque over the falling pieces, "
                                       << now - s->firstSeen << " s after it was played";
    }
  }
  EXPECT_TRUE(falling) << "no piece fell after the swap";

  std::map<Cell, std::multiset<Placed>> at;
  for (const auto& [k, s] : effects) {
    for (const auto& [cell, _] : c.expected) {
      if (!s.beforeFirstDrop) continue;
      const engine::Vec3 p = board.NodeLocalPosition(cell.first, cell.second);
      if (std::abs(p.x - s.at.x) < 0.01f && std::abs(p.y - s.at.y) < 0.01f)
        at[cell].insert({s.name, static_cast<int>(std::lround(s.rotation))});
    }
    EXPECT_GT(s.duration, 0) << s.name << " has no animation of its life";
    EXPECT_GE(s.frames, 3) << s.name;
    EXPECT_TRUE(s.animated) << s.name << " is a still picture";
    EXPECT_LT(s.lastAlpha, s.firstAlpha) << s.name << " does not fade";
    EXPECT_LE(s.lastSeen - s.firstSeen, s.duration + 0.02) << s.name << " outlives its animation";
  }
  for (const auto& [cell, want] : c.expected)
    EXPECT_EQ(at[cell], want) << "effects at (" << cell.first << ", " << cell.second << ")";

  int left = 0;
  for (engine::GameObject* o : board.Object().Children())
    if (!o->IsDestroyed() && IsPlayedEffect(*o)) ++left;
  EXPECT_EQ(left, 0) << "effects left on the board after the move";
}

// The touched piece moves one cell; the expected effects are those of the pair at their cells.
INSTANTIATE_TEST_SUITE_P(
    Pairs, CombinationEffects,
    ::testing::Values(
        // CROSS: the flash, the column stripe of the colour and a copy turned across; the other
        // breaker fires nothing.
        EffectCase{"two column breakers",
                   {{3, 2, 'k'}, {3, 3, 'k'}},
                   Swap(3, 2, SWAP_DIRECTION::RIGHT),
                   {{{3, 3}, {kFlash, {"StripeAnim1", 0}, {"StripeAnim1", 90}}}, {{3, 2}, {}}}},
        // CROSS_X_BREAKER: the cross and both diagonal stripes; the partner bursts as a cookie.
        EffectCase{"X breaker with a column breaker",
                   {{3, 2, 'x'}, {3, 3, 'k'}},
                   Swap(3, 2, SWAP_DIRECTION::RIGHT),
                   {{{3, 3}, {kFlash, {"StripeAnim1", 0}, {"StripeAnim1", 90}, kXStripes[0], kXStripes[1]}},
                    {{3, 2}, {{"Cookie Explosion (Blue)", 0}}}}},
        // BOMB_X_BREAKER: the bomb's blast, the flash and the diagonal stripes.
        EffectCase{"bomb with an X breaker",
                   {{3, 2, 'b'}, {3, 3, 'x'}},
                   Swap(3, 2, SWAP_DIRECTION::RIGHT),
                   {{{3, 3}, {{"Explosion (Blue)", 0}, kFlash, kXStripes[0], kXStripes[1]}},
                    {{3, 2}, {{"Cookie Explosion (Blue)", 0}}}}},
        EffectCase{"two bombs",
                   {{3, 2, 'b'}, {3, 3, 'b'}},
                   Swap(3, 2, SWAP_DIRECTION::RIGHT),
                   {{{3, 3}, {{"Explosion (Blue)", 0}}}, {{3, 2}, {{"Explosion (Blue)", 0}}}}},
        EffectCase{
            "two X breakers",
            {{3, 2, 'x'}, {3, 3, 'x'}},
            Swap(3, 2, SWAP_DIRECTION::RIGHT),
            {{{3, 3}, {kFlash, kXStripes[0], kXStripes[1]}}, {{3, 2}, {kFlash, kXStripes[0], kXStripes[1]}}}},
        // BIG_ROW_BREAKER after the growth: the wide stripe of the colour turned across.
        EffectCase{"row breaker with a bomb",
                   {{2, 2, 'r'}, {3, 2, 'b'}},
                   Swap(2, 2, SWAP_DIRECTION::BOTTOM),
                   {{{3, 2}, {kFlash, {"BigStripeAnim1", 90}}}, {{2, 2}, {{"Cookie Explosion (Blue)", 0}}}}},
        // The rainbow's blast, then one at every piece of the partner's colour as it goes.
        EffectCase{"rainbow with a cookie",
                   {{3, 2, '*'}, {3, 3, 'B'}, {0, 0, 'B'}},
                   Swap(3, 2, SWAP_DIRECTION::RIGHT),
                   {{{3, 3}, {{"Rainbow", 0}}},
                    {{3, 2}, {{"Rainbow", 0}, {"Cookie Explosion (Blue)", 0}}},
                    {{0, 0}, {{"Rainbow", 0}, {"Cookie Explosion (Blue)", 0}}}}}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

// Four in a row make a breaker: it bounces once inside a ring that swells and fades at its cell,
// and comes to rest at its own size.
TEST(BreakerMade, TheNewBreakerBouncesInsideARingThatFades) {
  testsupport::TempDir dir;
  LiveSession live(LevelFile(dir, 7, 7, {{3, 0, 'B'}, {3, 1, 'B'}, {2, 2, 'B'}, {3, 3, 'B'}}), kNoMoveCheck,
                   3,
                   /*effects=*/true);
  ASSERT_TRUE(live.Started());
  Board& board = live.GetBoard();
  engine::World& world = live.Runtime().GetWorld();
  ASSERT_TRUE(live.Session().Apply(Swap(2, 2, SWAP_DIRECTION::BOTTOM)));
  const engine::Vec3 cell = board.NodeLocalPosition(3, 2);
  float ringFirstAlpha = -1, ringLastAlpha = -1, largest = 0;
  double ringFirst = -1, ringLast = -1;
  Item* breaker = nullptr;
  for (int frame = 0; frame < 2 * 60; ++frame) {
    world.Step(1.0f / 60.0f);
    for (engine::GameObject* o : board.Object().Children()) {
      if (o->IsDestroyed()) continue;
      const bool here =
          std::abs(o->LocalPosition().x - cell.x) < 0.01f && std::abs(o->LocalPosition().y - cell.y) < 0.01f;
      if (!here) continue;
      if (o->Name() == "Breaker Made") {
        const float a = o->GetComponent<engine::SpriteRenderer>()->Alpha();
        if (ringFirst < 0) ringFirst = world.GetTime().time, ringFirstAlpha = a;
        ringLast = world.GetTime().time;
        ringLastAlpha = a;
      }
    }
    for (Item* it : board.GetListItems())
      if (it && it->node && it->node->i == 3 && it->node->j == 2 &&
          (IsColumnBreaker(it->type) || IsRowBreaker(it->type))) {
        breaker = it;
        largest = std::max(largest, it->Object().LocalScale().x);
      }
  }
  ASSERT_NE(breaker, nullptr) << "no breaker made at (3, 2)";
  ASSERT_GE(ringFirst, 0) << "no ring where the breaker was made";
  EXPECT_LT(ringLastAlpha, ringFirstAlpha) << "the ring does not fade";
  EXPECT_LT(ringLast - ringFirst, 0.7) << "the ring outlives its moment";
  EXPECT_GT(largest, 1.05f) << "the breaker does not bounce";
  EXPECT_FLOAT_EQ(breaker->Object().LocalScale().x, 1) << "the breaker is not back at its own size";
}

// The simulator's runs make no effect at all; the wake-ups the effects' ends would give the
// headless clock stay, so the same swaps play frame for frame the same with effects or without.
TEST(UnseenRuns, MakeNoEffectAndPlayTheSameFrames) {
  testsupport::TempDir dir;
  // A bomb and an X breaker that set off their blasts, then a rainbow that takes a colour.
  const std::string level = LevelFile(dir, 7, 7, {{3, 2, 'b'}, {3, 3, 'x'}, {5, 2, '*'}, {5, 3, 'B'}});
  const char* actions = R"([{"swap": [3, 2, "RIGHT"]}, {"wait": 3}, {"swap": [5, 2, "RIGHT"]}, {"wait": 3}])";
  ScenarioOptions o;
  o.level = level;
  o.seed = 5;
  o.maxGameSeconds = 60;
  o.effects = true;
  const Trace seen = scenario::Run(o, actions);
  o.effects = false;
  const Trace unseen = scenario::Run(o, actions);
  EXPECT_EQ(seen.result.frames, unseen.result.frames);
  EXPECT_EQ(seen.result.gameSeconds, unseen.result.gameSeconds);
  EXPECT_EQ(seen.text, unseen.text);
  EXPECT_GT(seen.events.size(), 20u);

  LiveSession live(level, kNoMoveCheck, 5);
  ASSERT_TRUE(live.Started());
  ASSERT_TRUE(live.Session().Apply(Swap(3, 2, SWAP_DIRECTION::RIGHT)));
  engine::World& world = live.Runtime().GetWorld();
  for (int frame = 0; frame < 2 * 60; ++frame) {
    world.Step(1.0f / 60.0f);
    for (engine::GameObject* o : live.GetBoard().Object().Children())
      ASSERT_FALSE(!o->IsDestroyed() && IsPlayedEffect(*o)) << o->Name() << " made in an unseen run";
  }
}

}  // namespace
