/*
 * Steps a World by hand with chosen frame lengths and checks what tweens do to object transforms,
 * and on which frame their callbacks run. Each test builds its own World, starts tweens through
 * its tween system, advances it with Step or RunFrames, then reads positions, counters and frame
 * numbers back. Callbacks capture the test's locals by reference or pointer, so those locals have
 * to outlive the stepping. End values are mostly compared exactly, while values on the way get a
 * tolerance. The last test steps no World and samples the easing curves directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Ease.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "tests/engine/core/CoreTestSupport.h"

using namespace engine;
using coretest::RunFrames;

namespace {

// Starts a move from Update on a given frame, to create a tween in the middle of a frame.
class MoveStarter : public Component {
 public:
  uint64_t frame = 0;
  // Has to point at a live counter before the chosen frame arrives, since Update dereferences it.
  int* started = nullptr;
  // Stays -1 until Update has made the tween, so a later 0 proves both that the call happened and
  // that the callback did not run inside it.
  int startsInsideCall = -1;
  void Update() override {
    if (GetWorld().GetTime().frameCount != frame) return;
    // The callback captures a copy of the pointer rather than the component, so it depends only on
    // the counter staying alive.
    int* s = started;
    GetWorld().Tweens().MoveTo(&Object(), {1, 0, 0}, {.time = 0.5f, .onStart = [s] { ++*s; }});
    startsInsideCall = *started;
  }
};

TEST(Tweens, TheStartCallbackRunsAtTheFirstStepNotInsideTheCall) {
  World w;
  int started = 0;
  uint64_t startFrame = 0;
  GameObject* o = w.CreateObject("o");
  w.Tweens().MoveTo(o, {1, 0, 0}, {.time = 0.5f, .onStart = [&] {
                                     ++started;
                                     startFrame = w.GetTime().frameCount;
                                   }});
  EXPECT_EQ(started, 0);
  w.Step(0.1f);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(startFrame, 1u);
  RunFrames(w, 10, 0.1f);
  EXPECT_EQ(started, 1);

  // Made during Update: not in that frame's tween phase either, but in the next frame's.
  int fromUpdate = 0;
  auto* starter = w.CreateObject("starter")->AddComponent<MoveStarter>();
  // Frames 1 to 11 have already run (one Step, then ten), so the second of the next two steps is
  // frame 13.
  starter->frame = 13;
  starter->started = &fromUpdate;
  RunFrames(w, 2, 0.1f);  // frames 12, 13
  EXPECT_EQ(starter->startsInsideCall, 0);
  EXPECT_EQ(fromUpdate, 0);
  EXPECT_EQ(starter->Object().Position(), Vec3{});
  w.Step(0.1f);
  EXPECT_EQ(fromUpdate, 1);
}

// One move with its frame length and duration; the ratio of time to dt decides the frame on which
// it must complete.
struct MoveCase {
  float dt;
  float time;
  Vec3 from, to;
};

class MoveToTarget : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveToTarget, EndsExactlyOnTheTargetBeforeTheCompletionCallback) {
  const MoveCase& c = GetParam();
  World w;
  GameObject* o = w.CreateObject("o");
  o->SetPosition(c.from);
  // A list rather than a single value, so a completion callback that ran twice would show up in
  // the size check.
  std::vector<Vec3> atComplete;
  int completeFrame = 0;
  const TweenId id =
      w.Tweens().MoveTo(o, c.to, {.time = c.time, .ease = Ease::EaseOutExpo, .onComplete = [&] {
                                    atComplete.push_back(o->Position());
                                    completeFrame = static_cast<int>(w.GetTime().frameCount);
                                  }});
  // Runs five frames past the expected end, to catch a repeated callback or a drift off the
  // target. For 1 s at 0.07 s that is 15 + 5 frames.
  RunFrames(w, static_cast<int>(std::ceil(c.time / c.dt)) + 5, c.dt);
  ASSERT_EQ(atComplete.size(), 1u);
  EXPECT_EQ(atComplete[0], c.to);  // exactly, not nearly
  EXPECT_EQ(o->Position(), c.to);
  // The small subtraction keeps a quotient a hair above a whole number from being rounded up to an
  // extra frame: 0.45 s at 1/60 s must give 27, not 28. A step longer than the move, 0.3 s at 0.5
  // s, gives 1.
  EXPECT_EQ(completeFrame, static_cast<int>(std::ceil(c.time / c.dt - 1e-4)));
  EXPECT_FALSE(w.Tweens().IsRunning(id));
  EXPECT_EQ(w.Tweens().Count(o), 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, MoveToTarget,
                         ::testing::Values(MoveCase{0.07f, 1.0f, {0, 0, 0}, {3.3f, -1.7f, 0}},
                                           MoveCase{1 / 60.0f, 0.45f, {-2.1f, 0.3f, 0}, {0.96f, 4.8f, 0}},
                                           MoveCase{0.1f, 0.3f, {1, 1, 0}, {1, 1, 0}},
                                           MoveCase{0.5f, 0.3f, {0, 0, 0}, {7, 7, 0}}));  // one step

TEST(Tweens, LinearStaysWithinItsEndsAndEaseOutBackOvershoots) {
  World w;
  GameObject* linear = w.CreateObject("linear");
  GameObject* back = w.CreateObject("back");
  w.Tweens().MoveTo(linear, {10, 0, 0}, {.time = 1, .ease = Ease::Linear});
  w.Tweens().MoveTo(back, {10, 0, 0}, {.time = 1, .ease = Ease::EaseOutBack});
  float maxLinear = 0, maxBack = 0, previous = 0;
  bool monotonic = true;
  // The move takes 20 steps of 0.05 s; the five further steps check that both objects stay at the
  // target.
  for (int i = 0; i < 25; ++i) {
    w.Step(0.05f);
    const float x = linear->Position().x;
    // Each step adds 0.5 units, so frame 5 expects 2.5, and from frame 20 on the expected value is
    // capped at 10.
    EXPECT_NEAR(x, std::min(10.0f, 0.5f * static_cast<float>(i + 1)), 1e-4) << "frame " << i + 1;
    monotonic = monotonic && x >= previous;
    previous = x;
    maxLinear = std::max(maxLinear, x);
    maxBack = std::max(maxBack, back->Position().x);
  }
  EXPECT_TRUE(monotonic);
  EXPECT_EQ(maxLinear, 10.0f);
  EXPECT_GT(maxBack, 10.5f);  // about 10 % past the target
  EXPECT_EQ(back->Position().x, 10.0f);
}

TEST(Tweens, NamedTweensStopByNamePerObjectAndEverywhere) {
  World w;
  GameObject* a = w.CreateObject("a");
  GameObject* b = w.CreateObject("b");
  std::vector<std::string> completed;
  // Builds a completion callback that holds its own copy of the label, because the argument is
  // gone by the time the tween ends.
  auto note = [&](std::string what) { return [&completed, what] { completed.push_back(what); }; };
  w.Tweens().PunchScale(a, {1, 1, 0}, {.name = "pulse", .time = 1, .onComplete = note("a pulse")});
  w.Tweens().MoveTo(a, {1, 0, 0}, {.name = "slide", .time = 1, .onComplete = note("a slide")});
  w.Tweens().PunchScale(b, {1, 1, 0}, {.name = "pulse", .time = 1, .onComplete = note("b pulse")});
  w.Tweens().RotateBy(b, 90, {.name = "spin", .time = 1, .onComplete = note("b spin")});
  RunFrames(w, 3, 0.1f);

  // Takes only a's pulse: its slide goes on, and b's tween of the same name is untouched until the
  // stop by name alone.
  w.Tweens().Stop(a, "pulse");
  EXPECT_EQ(w.Tweens().Count(a), 1);
  EXPECT_EQ(w.Tweens().Count(b), 2);
  RunFrames(w, 2, 0.1f);
  w.Tweens().StopByName("pulse");
  EXPECT_EQ(w.Tweens().Count(b), 1);
  RunFrames(w, 10, 0.1f);
  // Sorted so the check doesn't depend on the order in which tweens finish. Neither pulse may
  // appear, as a stopped tween doesn't report completion.
  std::sort(completed.begin(), completed.end());
  EXPECT_EQ(completed, (std::vector<std::string>{"a slide", "b spin"}));
  EXPECT_EQ(w.Tweens().Count(), 0);
  EXPECT_EQ(a->Position(), (Vec3{1, 0, 0}));
  EXPECT_FLOAT_EQ(b->Rotation(), 90);
}

TEST(Tweens, ANewMoveReplacesTheRunningOneButNotOtherKinds) {
  World w;
  GameObject* o = w.CreateObject("o");
  int firstDone = 0, secondDone = 0, scaleDone = 0;
  w.Tweens().MoveTo(o, {10, 0, 0}, {.time = 1, .onComplete = [&] { ++firstDone; }});
  w.Tweens().ScaleTo(o, {2, 2, 1}, {.time = 1, .onComplete = [&] { ++scaleDone; }});
  RunFrames(w, 3, 0.1f);
  // Confirms the first move was really under way, otherwise the replacement below would prove
  // nothing.
  const Vec3 midway = o->Position();
  EXPECT_GT(midway.x, 0);
  w.Tweens().MoveTo(o, {0, 10, 0}, {.time = 0.5f, .onComplete = [&] { ++secondDone; }});
  // The new move and the scale; the replaced move is no longer counted as soon as MoveTo returns.
  EXPECT_EQ(w.Tweens().Count(o), 2);
  RunFrames(w, 15, 0.1f);
  EXPECT_EQ(firstDone, 0);
  EXPECT_EQ(secondDone, 1);
  EXPECT_EQ(scaleDone, 1);
  // The object had already moved along x, so reaching x = 0 exactly shows that nothing of the
  // first move remains.
  EXPECT_EQ(o->Position(), (Vec3{0, 10, 0}));
  EXPECT_EQ(o->LocalScale(), (Vec3{2, 2, 1}));
}

// Pairs a test name with a function that starts one kind of wobble. A plain function pointer is
// enough because the lambdas in the table capture nothing.
struct WobbleCase {
  const char* name;
  TweenId (*start)(TweenSystem&, GameObject*, TweenOptions);
};

const WobbleCase kWobbles[] = {
    {"PunchPosition",
     [](TweenSystem& t, GameObject* o, TweenOptions opt) {
       return t.PunchPosition(o, {1, 2, 0}, opt);
     }},
    {"PunchScale",
     [](TweenSystem& t, GameObject* o, TweenOptions opt) {
       return t.PunchScale(o, {0.5f, 0.5f, 0}, opt);
     }},
    {"PunchRotation",
     [](TweenSystem& t, GameObject* o, TweenOptions opt) { return t.PunchRotation(o, 30, opt); }},
    {"ShakePosition",
     [](TweenSystem& t, GameObject* o, TweenOptions opt) {
       return t.ShakePosition(o, {1, 1, 0}, opt);
     }},
    {"ShakeScale",
     [](TweenSystem& t, GameObject* o, TweenOptions opt) {
       return t.ShakeScale(o, {0.3f, 0.3f, 0}, opt);
     }},
    {"ShakeRotation",
     [](TweenSystem& t, GameObject* o, TweenOptions opt) { return t.ShakeRotation(o, 15, opt); }},
};

class Wobble : public ::testing::TestWithParam<WobbleCase> {};

TEST_P(Wobble, MovesAwayAndComesBackExactly) {
  World w;
  // The offset parent makes local and world positions differ, so a wobble that mixed up the two
  // would not return to the right place.
  GameObject* parent = w.CreateObject("parent");
  parent->SetPosition({0.5f, -0.25f, 0});
  GameObject* o = w.CreateObject("o", parent);
  o->SetLocalPosition({1.25f, 2.5f, 0});
  o->SetLocalRotation(30);
  o->SetLocalScale({1.5f, 0.75f, 1});
  const Vec3 pos = o->LocalPosition(), scale = o->LocalScale();
  const float rot = o->LocalRotation();
  int done = 0;
  GetParam().start(w.Tweens(), o, {.time = 0.8f, .onComplete = [&] { ++done; }});
  float deviation = 0;
  // Thirty steps cover 0.5 s of the 0.8 s wobble, so the deviation is measured while it runs; the
  // thirty after the loop carry it past its end.
  for (int i = 0; i < 30; ++i) {
    w.Step(1 / 60.0f);
    // Takes the largest change in position, scale or rotation, so one check serves every kind
    // whichever property it moves.
    deviation = std::max({deviation, Distance(o->LocalPosition(), pos), Distance(o->LocalScale(), scale),
                          std::abs(o->LocalRotation() - rot)});
  }
  EXPECT_GT(deviation, 0.05f);
  RunFrames(w, 30, 1 / 60.0f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(o->LocalPosition(), pos);
  EXPECT_EQ(o->LocalScale(), scale);
  EXPECT_EQ(o->LocalRotation(), rot);
}

// The name becomes part of the generated test name, so it may hold only letters, digits and
// underscores and must be unique in the table.
INSTANTIATE_TEST_SUITE_P(Kinds, Wobble, ::testing::ValuesIn(kWobbles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Tweens, MovePathWithoutSplineRunsStraightSegmentsAtConstantSpeed) {
  World w;
  GameObject* o = w.CreateObject("o");
  o->SetPosition({-0.5f, 0, 0});
  // From the object (-0.5, 0) through (0, 0), (3, 0), (3, 4): 7.5 units in 1 s, the corner on the way.
  w.Tweens().MovePath(o, {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}},
                      {.time = 1, .ease = Ease::Linear, .pathSpline = false});
  float travelled = 0;
  Vec3 previous = o->Position();
  for (int i = 1; i <= 10; ++i) {
    w.Step(0.1f);
    const Vec3 p = o->Position();
    const bool onFirstLeg = std::abs(p.y) < 1e-4f && p.x >= -0.5f - 1e-4f && p.x <= 3 + 1e-4f;
    const bool onSecondLeg = std::abs(p.x - 3) < 1e-4f && p.y >= -1e-4f && p.y <= 4 + 1e-4f;
    EXPECT_TRUE(onFirstLeg || onSecondLeg) << "frame " << i << " at " << p.x << ", " << p.y;
    // Within one leg the step is a straight line; across the corner it is measured along the legs.
    const bool corner = previous.x < 3 - 1e-4f && p.y > 1e-4f;
    // Step 5 goes from (2.5, 0) to (3, 0.25): along the legs that is 0.5 + 0.25 = 0.75, where the
    // straight distance would be only about 0.56 and break the constant speed check.
    travelled += corner ? (3 - previous.x) + p.y : Distance(previous, p);
    EXPECT_NEAR(travelled, 0.75f * static_cast<float>(i), 1e-3) << "frame " << i;
    previous = p;
  }
  EXPECT_EQ(o->Position(), (Vec3{3, 4, 0}));
}

TEST(Tweens, ADelayHoldsTheTweenBackThenItRunsItsFullTime) {
  World w;
  GameObject* o = w.CreateObject("o");
  uint64_t startFrame = 0, completeFrame = 0;
  w.Tweens().MoveTo(o, {1, 0, 0},
                    {.time = 0.5f,
                     .delay = 0.5f,
                     .ease = Ease::Linear,
                     .onStart = [&] { startFrame = w.GetTime().frameCount; },
                     .onComplete = [&] { completeFrame = w.GetTime().frameCount; }});
  for (int i = 1; i <= 5; ++i) {
    w.Step(0.1f);
    // Holds on frame 5 too: the start callback runs there, but the object has not moved yet.
    EXPECT_EQ(o->Position().x, 0) << "frame " << i;
  }
  EXPECT_EQ(startFrame, 5u);  // the delay ends on frame 5
  w.Step(0.1f);
  // One step of 0.1 s out of 0.5 s, so a fifth of the way; the remaining four steps end the move
  // on frame 10.
  EXPECT_NEAR(o->Position().x, 0.2f, 1e-5);
  RunFrames(w, 10, 0.1f);
  EXPECT_EQ(completeFrame, 10u);
  EXPECT_EQ(o->Position().x, 1);
}

TEST(Tweens, StoppingAValueTweenFromItsOwnUpdateSkipsItsCompletion) {
  World w;
  GameObject* o = w.CreateObject("o");
  int updates = 0, completed = 0;
  // Declared before the call because the update callback captures it by reference and reads the
  // value assigned once ValueTo has returned.
  TweenId id = 0;
  id = w.Tweens().ValueTo(o, 0, 1,
                          {.time = 0.2f,
                           .onComplete = [&] { ++completed; },
                           .onUpdate =
                               [&](float v) {
                                 ++updates;
                                 if (v >= 1) w.Tweens().Stop(id);
                               }});
  RunFrames(w, 5, 0.1f);
  // Two steps of 0.1 s fill the 0.2 s. The second delivers the end value and stops the tween
  // there, so completion is skipped even though the time has run out.
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(completed, 0);
}

TEST(Ease, EveryCurveRunsFromZeroToOneWithoutJumpsAndKnowsItsName) {
  // Walks the enum by number, so it relies on the curves having consecutive values; one added
  // after EaseInOutElastic would not be covered until this bound is moved.
  for (int k = static_cast<int>(Ease::Linear); k <= static_cast<int>(Ease::EaseInOutElastic); ++k) {
    const Ease e = static_cast<Ease>(k);
    const std::string name(EaseName(e));
    SCOPED_TRACE(name);
    EXPECT_EQ(EaseFromName(name), e);
    EXPECT_EQ(Evaluate(e, 0), 0);
    EXPECT_EQ(Evaluate(e, 1), 1);
    float previous = 0, biggestJump = 0;
    for (int i = 1; i <= 1000; ++i) {
      const float v = Evaluate(e, static_cast<float>(i) / 1000);
      biggestJump = std::max(biggestJump, std::abs(v - previous));
      previous = v;
    }
    // Linear moves 0.001 per sample, so the limit leaves room for curves up to about fifty times
    // as steep while still catching a break between two pieces of a curve.
    EXPECT_LT(biggestJump, 0.05f);
  }
  EXPECT_FALSE(EaseFromName("easeSideways"));
  // Only the curves that are meant to overshoot leave [0, 1] on the way.
  EXPECT_GT(Evaluate(Ease::EaseOutBack, 0.7f), 1);
  // EaseInBack dips below its start before rising, as EaseOutBack passes its end before settling.
  EXPECT_LT(Evaluate(Ease::EaseInBack, 0.3f), 0);
  EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.3f), 0.3f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::EaseInQuad, 0.5f), 0.25f);
}

}  // namespace
