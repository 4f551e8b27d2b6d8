#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Sequence.h"
#include "engine/core/World.h"
#include "tests/engine/core/CoreTestSupport.h"

using namespace engine;
using coretest::DtorCounter;
using coretest::LogSince;
using coretest::RunFrames;

namespace {

// Records the frame, time and fixed step at which each of its waits ends.
class Waiter : public Component {
 public:
  struct Mark {
    uint64_t frame;
    double time;
    uint64_t fixedStep;
    Vec3 watchedPosition;
  };
  std::vector<Mark> marks;
  GameObject* watched = nullptr;  // its position is recorded with each mark
  // Started from Update on the given frame, to test waits that begin in the middle of a frame.
  uint64_t startOnFrame = 0;
  std::function<Sequence()> startInUpdate;

  void Update() override {
    if (startInUpdate && GetWorld().GetTime().frameCount == startOnFrame) StartSequence(startInUpdate());
  }
  void MarkNow() {
    const Time& t = GetWorld().GetTime();
    marks.push_back({t.frameCount, t.time, t.fixedStepCount, watched ? watched->Position() : Vec3{}});
  }
  std::vector<uint64_t> Frames() const {
    std::vector<uint64_t> out;
    for (const auto& m : marks) out.push_back(m.frame);
    return out;
  }

  Sequence WaitSeconds(double seconds, int times) {
    for (int i = 0; i < times; ++i) {
      co_await Seconds(seconds);
      MarkNow();
    }
  }
  Sequence WaitFrames(int times) {
    for (int i = 0; i < times; ++i) {
      co_await NextFrame();
      MarkNow();
    }
  }
  Sequence WaitFixedSteps(int times) {
    for (int i = 0; i < times; ++i) {
      co_await FixedStep();
      MarkNow();
    }
  }
  Sequence WaitEndsOfFrame(int times) {
    for (int i = 0; i < times; ++i) {
      co_await EndOfFrame();
      MarkNow();
    }
  }
};

struct SecondsCase {
  float dt;
  double wait;
  std::vector<uint64_t> frames;  // the frames on which three consecutive waits end
};

class SecondsWait : public ::testing::TestWithParam<SecondsCase> {};

TEST_P(SecondsWait, EndsOnTheFirstFrameAtOrAfterTheWait) {
  const SecondsCase& c = GetParam();
  World w;
  auto* waiter = w.CreateObject("w")->AddComponent<Waiter>();
  waiter->StartSequence(waiter->WaitSeconds(c.wait, 3));
  RunFrames(w, static_cast<int>(c.frames.back()) + 5, c.dt);
  EXPECT_EQ(waiter->Frames(), c.frames);
  // Each wait counts from the frame that began it, and none ends a frame early.
  double begun = 0;
  for (const auto& m : waiter->marks) {
    EXPECT_GE(m.time, begun + c.wait - 1e-6);
    if (c.wait > 0) {
      EXPECT_LT(m.time - c.dt, begun + c.wait - 1e-6);
    }
    begun = m.time;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SecondsWait,
    ::testing::Values(SecondsCase{1 / 60.0f, 0.5, {30, 60, 90}},  // 60 fps
                      SecondsCase{0.07f, 0.5, {8, 16, 24}},       // 0.5 s falls between frames
                      SecondsCase{0.3f, 0.5, {2, 4, 6}}, SecondsCase{0.5f, 0.5, {1, 2, 3}},
                      // Two float steps of 0.35 sum to a hair under 0.7: rounding must not cost a frame.
                      SecondsCase{0.35f, 0.7, {2, 4, 6}},
                      // A zero wait still waits for the next frame.
                      SecondsCase{1 / 60.0f, 0.0, {1, 2, 3}}));

// A hold leaves on the clock what a sequence waiting as long would: the same next wake-up, the
// same count, gone on the frame the sequence would have ended, and stopped with its owner.
TEST(Sequences, AHoldWakesTheClockAsASequenceWaitingAsLongWould) {
  for (const double wait : {0.0, 0.25, 0.5}) {
    SCOPED_TRACE(wait);
    World held, waited;
    auto* a = held.CreateObject("a")->AddComponent<Waiter>();
    auto* b = waited.CreateObject("b")->AddComponent<Waiter>();
    a->StartWait(wait);
    b->StartSequence(b->WaitSeconds(wait, 1));
    for (int frame = 0; frame < 40; ++frame) {
      ASSERT_EQ(held.Sequences().Count(), waited.Sequences().Count()) << "frame " << frame;
      ASSERT_EQ(held.NextActivityTime(), waited.NextActivityTime()) << "frame " << frame;
      held.Step(1 / 60.0f);
      waited.Step(1 / 60.0f);
    }
    EXPECT_EQ(held.Sequences().Count(), 0u);
  }
  World w;
  auto* owner = w.CreateObject("owner")->AddComponent<Waiter>();
  auto* other = w.CreateObject("other")->AddComponent<Waiter>();
  owner->StartWait(5);
  other->StartWait(9);
  owner->StopAllSequences();
  EXPECT_EQ(w.Sequences().Count(), 1u);
  EXPECT_NEAR(w.Sequences().NextWakeTime(), 9, 1e-9);
  other->Object().SetActive(false);  // deactivating stops what the object's components hold
  EXPECT_EQ(w.Sequences().Count(), 0u);
  other->StartWait(1);  // and an inactive object holds nothing
  EXPECT_EQ(w.Sequences().Count(), 0u);
}

TEST(Sequences, NextFrameAndSecondsZeroResumeOnTheNextFrameWhereverTheyStart) {
  World w;
  auto* waiter = w.CreateObject("w")->AddComponent<Waiter>();
  waiter->StartSequence(waiter->WaitFrames(3));
  RunFrames(w, 5, 0.1f);
  EXPECT_EQ(waiter->Frames(), (std::vector<uint64_t>{1, 2, 3}));

  // Begun inside Update of frame 7: the sequence phase of the same frame must not count as "next".
  auto* late = w.CreateObject("late")->AddComponent<Waiter>();
  late->startOnFrame = 7;
  late->startInUpdate = [late] { return late->WaitFrames(2); };
  auto* lateZero = w.CreateObject("lateZero")->AddComponent<Waiter>();
  lateZero->startOnFrame = 7;
  lateZero->startInUpdate = [lateZero] { return lateZero->WaitSeconds(0, 2); };
  RunFrames(w, 5, 0.1f);
  EXPECT_EQ(late->Frames(), (std::vector<uint64_t>{8, 9}));
  EXPECT_EQ(lateZero->Frames(), (std::vector<uint64_t>{8, 9}));
}

struct FixedCase {
  float dt;
  int frames;
  int expectedSteps;
};

class FixedStepWait : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedStepWait, ResumesOncePerFixedStep) {
  const FixedCase& c = GetParam();
  World w;
  ASSERT_FLOAT_EQ(w.GetTime().fixedDeltaTime, 0.02f);
  auto* waiter = w.CreateObject("w")->AddComponent<Waiter>();
  waiter->StartSequence(waiter->WaitFixedSteps(1000));
  RunFrames(w, c.frames, c.dt);
  ASSERT_EQ(w.GetTime().fixedStepCount, static_cast<uint64_t>(c.expectedSteps));
  // Every fixed step resumes the sequence once, none is skipped or doubled; the frame of each
  // resumption is the one whose time reached that step.
  ASSERT_EQ(waiter->marks.size(), static_cast<std::size_t>(c.expectedSteps));
  for (std::size_t i = 0; i < waiter->marks.size(); ++i) {
    const auto& m = waiter->marks[i];
    EXPECT_EQ(m.fixedStep, i + 1);
    const double stepTime = 0.02 * static_cast<double>(i + 1);
    EXPECT_GE(m.time + 1e-6, stepTime) << "step " << i + 1;
    EXPECT_LT(m.time - c.dt, stepTime + 1e-6) << "step " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, FixedStepWait,
                         ::testing::Values(FixedCase{0.01f, 10, 5},   // a fixed step every other frame
                                           FixedCase{0.02f, 10, 10},  // one per frame
                                           FixedCase{0.05f, 4, 10},   // two or three per frame
                                           FixedCase{0.07f, 3, 10}));

TEST(Sequences, EndOfFrameResumesAfterTweensMovedAndNextFrameBefore) {
  World w;
  GameObject* mover = w.CreateObject("mover");
  w.Tweens().MoveTo(mover, {10, 0, 0}, {.time = 1, .ease = Ease::Linear});
  auto* end = w.CreateObject("end")->AddComponent<Waiter>();
  end->watched = mover;
  end->StartSequence(end->WaitEndsOfFrame(2));
  auto* next = w.CreateObject("next")->AddComponent<Waiter>();
  next->watched = mover;
  next->StartSequence(next->WaitFrames(2));
  RunFrames(w, 2, 0.1f);

  ASSERT_EQ(end->Frames(), (std::vector<uint64_t>{1, 2}));
  EXPECT_NEAR(end->marks[0].watchedPosition.x, 1, 1e-5);  // this frame's tween step is done
  EXPECT_NEAR(end->marks[1].watchedPosition.x, 2, 1e-5);
  ASSERT_EQ(next->Frames(), (std::vector<uint64_t>{1, 2}));
  EXPECT_NEAR(next->marks[0].watchedPosition.x, 0, 1e-5);  // sequences run before tweens
  EXPECT_NEAR(next->marks[1].watchedPosition.x, 1, 1e-5);

  // Begun in Update, the end of the same frame is the one waited for.
  auto* late = w.CreateObject("late")->AddComponent<Waiter>();
  late->startOnFrame = 4;
  late->startInUpdate = [late] { return late->WaitEndsOfFrame(1); };
  RunFrames(w, 3, 0.1f);
  EXPECT_EQ(late->Frames(), (std::vector<uint64_t>{4}));
}

// Waits while a counter is positive, checking every 0.1 s.
class Poller : public Component {
 public:
  int counter = 0;
  int decrementPerFrame = 0;
  mutable int checks = 0;
  std::optional<uint64_t> resumedFrame;
  std::optional<double> resumedTime;

  bool Busy() const {
    ++checks;
    return counter > 0;
  }
  void Update() override {
    if (counter > 0) counter -= decrementPerFrame;
  }
  void Resumed() {
    resumedFrame = GetWorld().GetTime().frameCount;
    resumedTime = GetWorld().GetTime().time;
  }
  Sequence WaitIdle() {
    co_await PollWhile(this, &Poller::Busy);
    Resumed();
  }
  Sequence WaitIdleNamedPredicate() {
    std::function<bool()> busy = [this] { return Busy(); };
    co_await PollWhile(busy);
    Resumed();
  }
};

TEST(Sequences, PollWhileDoesNotSuspendWhenTheConditionIsAlreadyFalse) {
  World w;
  auto* p = w.CreateObject("p")->AddComponent<Poller>();
  const SequenceId id = p->StartSequence(p->WaitIdle());
  EXPECT_EQ(p->resumedFrame, 0u);  // went straight through, inside StartSequence
  EXPECT_EQ(p->checks, 1);
  EXPECT_FALSE(p->IsSequenceRunning(id));
}

struct PollCase {
  float dt;
  int checksInTwoSeconds;  // the first check, then one per wait of 0.1 s rounded up to whole frames
};

class PollWait : public ::testing::TestWithParam<PollCase> {};

TEST_P(PollWait, ChecksEveryTenthOfASecondAndResumesAtTheFirstCheckAfterZero) {
  const float dt = GetParam().dt;
  World w;
  auto* p = w.CreateObject("p")->AddComponent<Poller>();
  p->counter = 3;
  p->StartSequence(p->WaitIdle());
  EXPECT_EQ(p->checks, 1);

  // Two seconds (up to a frame that checked) while the counter stays positive: no resumption.
  bool justChecked = false;
  while (w.GetTime().time < 2.0 - 1e-6 || !justChecked) {
    const int before = p->checks;
    w.Step(dt);
    justChecked = p->checks > before;
  }
  EXPECT_FALSE(p->resumedFrame);
  EXPECT_EQ(p->checks, GetParam().checksInTwoSeconds);

  // The counter reaches zero just after a check: the next check, 0.1 s later, sees it.
  p->counter = 0;
  const double zeroAt = w.GetTime().time;
  while (!p->resumedFrame && w.GetTime().time < 5) w.Step(dt);
  ASSERT_TRUE(p->resumedTime);
  EXPECT_GE(*p->resumedTime, zeroAt + 0.1 - 1e-6);
  EXPECT_LT(*p->resumedTime, zeroAt + 0.1 + dt);
  EXPECT_EQ(p->checks, GetParam().checksInTwoSeconds + 1);
}

INSTANTIATE_TEST_SUITE_P(Steps, PollWait,
                         ::testing::Values(PollCase{0.02f, 21}, PollCase{1 / 60.0f, 21},
                                           PollCase{0.07f, 16}));  // 0.1 s is two frames of 0.07

TEST(Sequences, PollWhileWithANamedPredicateSeesCountersChangedByUpdate) {
  World w;
  auto* p = w.CreateObject("p")->AddComponent<Poller>();
  p->counter = 7;
  p->decrementPerFrame = 1;  // zero after the Update of frame 7 (t = 0.14)
  p->StartSequence(p->WaitIdleNamedPredicate());
  RunFrames(w, 20, 0.02f);
  // Checks at 0.1 s (counter 2) and 0.2 s (counter 0): resumed on frame 10.
  EXPECT_EQ(p->resumedFrame, 10u);
  EXPECT_EQ(p->checks, 3);
}

// Writes where its nested sequences are, with the frame, into a list.
class Nester : public Component {
 public:
  std::vector<std::string> trace;
  int* framesDestroyed = nullptr;

  void Note(const std::string& what) {
    trace.push_back(what + "@" + std::to_string(GetWorld().GetTime().frameCount));
  }
  Sequence Outer() {
    Note("outer");
    co_await Middle(1);
    Note("outer after 1");
    co_await Quick();
    Note("outer after quick");
    co_await Middle(2);
    Note("outer end");
  }
  Sequence Middle(int k) {
    const std::string me = "middle" + std::to_string(k);
    Note(me);
    co_await Leaf(k);
    Note(me + " after leaf");
    co_await NextFrame();
    Note(me + " end");
  }
  Sequence Leaf(int k) {
    co_await Seconds(0.1);
    Note("leaf" + std::to_string(k));
  }
  Sequence Quick() {
    Note("quick");
    co_return;
  }
  Sequence GuardedOuter() {
    DtorCounter guard{framesDestroyed};
    co_await GuardedLeaf();
    Note("guarded outer end");
  }
  Sequence GuardedLeaf() {
    DtorCounter guard{framesDestroyed};
    co_await Seconds(10);
    Note("guarded leaf end");
  }
};

TEST(Sequences, NestedSequencesRunInOrderInsideTheirParent) {
  World w;
  auto* n = w.CreateObject("n")->AddComponent<Nester>();
  const SequenceId id = n->StartSequence(n->Outer());
  RunFrames(w, 8, 0.05f);
  const std::vector<std::string> expected = {"outer@0",
                                             "middle1@0",
                                             "leaf1@2",
                                             "middle1 after leaf@2",
                                             "middle1 end@3",
                                             "outer after 1@3",
                                             "quick@3",
                                             "outer after quick@3",
                                             "middle2@3",
                                             "leaf2@5",
                                             "middle2 after leaf@5",
                                             "middle2 end@6",
                                             "outer end@6"};
  EXPECT_EQ(n->trace, expected);
  EXPECT_FALSE(n->IsSequenceRunning(id));
}

TEST(Sequences, TheFirstSegmentRunsInsideStartSequence) {
  World w;
  auto* n = w.CreateObject("n")->AddComponent<Nester>();
  n->StartSequence(n->Outer());
  // Up to the first real wait (inside the leaf), before StartSequence returned.
  EXPECT_EQ(n->trace, (std::vector<std::string>{"outer@0", "middle1@0"}));
}

// Counts the frames of its loops; each loop holds a destructor-counting local.
class Looper : public Component {
 public:
  std::map<std::string, int> ticks;
  int* framesDestroyed = nullptr;
  SequenceId selfId = 0;
  int afterSelfStop = 0;

  Sequence Loop(std::string tag) {
    DtorCounter guard{framesDestroyed};
    for (;;) {
      co_await NextFrame();
      ++ticks[tag];
    }
  }
  Sequence StopsItself() {
    DtorCounter guard{framesDestroyed};
    co_await NextFrame();
    StopSequence(selfId);
    co_await NextFrame();
    ++afterSelfStop;
  }
};

TEST(Sequences, StopByIdAndByNameEndsOnlyThoseAndDestroysTheirFrames) {
  World w;
  int destroyed = 0, otherDestroyed = 0;
  auto* a = w.CreateObject("a")->AddComponent<Looper>();
  a->framesDestroyed = &destroyed;
  auto* b = w.CreateObject("b")->AddComponent<Looper>();
  b->framesDestroyed = &otherDestroyed;

  const SequenceId byId = a->StartSequence(a->Loop("byId"));
  a->StartSequence(a->Loop("named1"), "bee");
  a->StartSequence(a->Loop("named2"), "bee");
  const SequenceId kept = a->StartSequence(a->Loop("kept"), "wasp");
  b->StartSequence(b->Loop("otherBee"), "bee");  // same name, other component
  a->selfId = a->StartSequence(a->StopsItself());
  RunFrames(w, 3, 0.1f);

  a->StopSequence(byId);
  a->StopSequence("bee");
  EXPECT_FALSE(a->IsSequenceRunning(byId));
  EXPECT_TRUE(a->IsSequenceRunning(kept));
  RunFrames(w, 3, 0.1f);

  EXPECT_EQ(a->ticks["byId"], 3);
  EXPECT_EQ(a->ticks["named1"], 3);
  EXPECT_EQ(a->ticks["named2"], 3);
  EXPECT_EQ(a->ticks["kept"], 6);
  EXPECT_EQ(b->ticks["otherBee"], 6);
  EXPECT_EQ(a->afterSelfStop, 0);
  EXPECT_EQ(destroyed, 4);  // three stopped loops and the one that stopped itself
  EXPECT_EQ(otherDestroyed, 0);
}

TEST(Sequences, StoppingANestedSequenceDestroysEveryFrameOfIt) {
  World w;
  int destroyed = 0;
  auto* n = w.CreateObject("n")->AddComponent<Nester>();
  n->framesDestroyed = &destroyed;
  const SequenceId id = n->StartSequence(n->GuardedOuter());
  RunFrames(w, 2, 0.1f);
  n->StopSequence(id);
  EXPECT_EQ(destroyed, 0);  // frames go at the end of the frame, never from inside a resumption
  RunFrames(w, 200, 0.1f);
  EXPECT_EQ(destroyed, 2);
  EXPECT_TRUE(n->trace.empty());
}

class Thrower : public Component {
 public:
  int* framesDestroyed = nullptr;
  int afterNested = 0;
  Sequence Explode() {
    DtorCounter guard{framesDestroyed};
    co_await NextFrame();
    throw std::runtime_error("boom");
  }
  Sequence ExplodeNested() {
    DtorCounter guard{framesDestroyed};
    co_await Explode();
    ++afterNested;
  }
  Sequence ExplodeAtOnce() {
    DtorCounter guard{framesDestroyed};
    throw std::runtime_error("early boom");
    co_return;
  }
};

TEST(Sequences, AnExceptionIsLoggedAndEndsOnlyItsSequence) {
  World w;
  int destroyed = 0, loopsDestroyed = 0;
  auto* t = w.CreateObject("t")->AddComponent<Thrower>();
  t->framesDestroyed = &destroyed;
  auto* bystander = w.CreateObject("bystander")->AddComponent<Looper>();
  bystander->framesDestroyed = &loopsDestroyed;
  bystander->StartSequence(bystander->Loop("tick"));

  LogSince log;
  const SequenceId flat = t->StartSequence(t->Explode(), "exploder");
  const SequenceId nested = t->StartSequence(t->ExplodeNested(), "nested exploder");
  const SequenceId early = t->StartSequence(t->ExplodeAtOnce(), "early exploder");
  // Thrown inside StartSequence: logged there, and StartSequence itself returns normally.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("early exploder"), std::string::npos);
  EXPECT_NE(log.Lines()[0].find("early boom"), std::string::npos);
  EXPECT_FALSE(t->IsSequenceRunning(early));

  RunFrames(w, 1, 0.1f);
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[1].find("'exploder'"), std::string::npos);
  EXPECT_NE(lines[1].find("boom"), std::string::npos);
  EXPECT_NE(lines[2].find("'nested exploder'"), std::string::npos);
  EXPECT_NE(lines[2].find("boom"), std::string::npos);
  EXPECT_FALSE(t->IsSequenceRunning(flat));
  EXPECT_FALSE(t->IsSequenceRunning(nested));
  EXPECT_EQ(t->afterNested, 0);  // the parent does not go on after its child threw
  EXPECT_EQ(destroyed, 4);       // early, flat, and the nested pair

  RunFrames(w, 3, 0.1f);
  EXPECT_EQ(bystander->ticks["tick"], 4);
  EXPECT_EQ(loopsDestroyed, 0);
  EXPECT_EQ(log.Lines().size(), 3u);
}

}  // namespace
