#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "tests/engine/core/CoreTestSupport.h"

using namespace engine;
using coretest::DtorCounter;
using coretest::RunFrames;

namespace {

// Writes every hook it receives, with its tag and the frame, into a shared journal.
class Journal : public Component {
 public:
  Journal(std::vector<std::string>* out, std::string tag) : out_(out), tag_(std::move(tag)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) {
    out_->push_back(tag_ + ":" + hook + "@" + std::to_string(GetWorld().GetTime().frameCount));
  }
  std::vector<std::string>* out_;
  std::string tag_;
};

using Lines = std::vector<std::string>;

// Returns the journal's lines since the last call.
struct JournalReader {
  Lines* journal;
  std::size_t seen = 0;
  Lines Next() {
    Lines out(journal->begin() + static_cast<std::ptrdiff_t>(seen), journal->end());
    seen = journal->size();
    return out;
  }
};

TEST(Lifecycle, HooksComeInOrderAcrossActivationAndDestruction) {
  Lines journal;
  JournalReader read{&journal};
  World w;
  GameObject* o = w.CreateObject("o");
  o->AddComponent<Journal>(&journal, "j");
  EXPECT_EQ(read.Next(), (Lines{"j:Awake@0", "j:OnEnable@0"}));

  // One fixed step per frame: the one of frame 1 comes before Start and so skips the component.
  w.Step(0.02f);
  EXPECT_EQ(read.Next(), (Lines{"j:Start@1", "j:Update@1"}));
  w.Step(0.02f);
  EXPECT_EQ(read.Next(), (Lines{"j:FixedUpdate@2", "j:Update@2"}));

  o->SetActive(false);
  EXPECT_EQ(read.Next(), (Lines{"j:OnDisable@2"}));
  w.Step(0.02f);
  EXPECT_EQ(read.Next(), Lines{});
  o->SetActive(true);
  EXPECT_EQ(read.Next(), (Lines{"j:OnEnable@3"}));  // no second Awake
  w.Step(0.02f);
  EXPECT_EQ(read.Next(), (Lines{"j:FixedUpdate@4", "j:Update@4"}));  // no second Start

  w.Destroy(o);
  EXPECT_EQ(read.Next(), Lines{});  // destruction waits for the end of the frame
  w.Step(0.02f);
  EXPECT_EQ(read.Next(), (Lines{"j:OnDisable@5", "j:OnDestroy@5"}));
  w.Step(0.02f);
  EXPECT_EQ(read.Next(), Lines{});
}

TEST(Lifecycle, AComponentOfAnInactiveObjectWakesWhenTheObjectIsActivated) {
  Lines journal;
  JournalReader read{&journal};
  World w;
  GameObject* parent = w.CreateObject("parent");
  parent->SetActive(false);
  GameObject* child = w.CreateObject("child", parent);
  child->AddComponent<Journal>(&journal, "c");
  w.Step(0.1f);
  EXPECT_EQ(read.Next(), Lines{});
  parent->SetActive(true);
  EXPECT_EQ(read.Next(), (Lines{"c:Awake@1", "c:OnEnable@1"}));
  w.Step(0.1f);
  EXPECT_EQ(read.Next(), (Lines{"c:Start@2", "c:Update@2"}));
}

// A destroyed component gets its last two calls once, whether or not its object goes with it.
enum class Doomed { Component, ComponentThenObject, ObjectThenComponent };

class DestroyComponent : public ::testing::TestWithParam<Doomed> {};

TEST_P(DestroyComponent, EndsItOnceAndCallsNothingElse) {
  Lines journal;
  World w;
  GameObject* o = w.CreateObject("o");
  auto* j = o->AddComponent<Journal>(&journal, "j");
  w.Step(0.02f);
  journal.clear();
  switch (GetParam()) {
    case Doomed::Component:
      w.Destroy(j);
      break;
    case Doomed::ComponentThenObject:
      w.Destroy(j);
      w.Destroy(o);
      break;
    case Doomed::ObjectThenComponent:
      w.Destroy(o);
      w.Destroy(j);
      break;
  }
  w.Step(0.02f);  // with a fixed step: no FixedUpdate either
  EXPECT_EQ(journal, (Lines{"j:OnDisable@2", "j:OnDestroy@2"}));
  EXPECT_EQ(w.ObjectCount(), GetParam() == Doomed::Component ? 1u : 0u);
  if (GetParam() == Doomed::Component) {
    EXPECT_EQ(o->GetComponent<Journal>(), nullptr);
    EXPECT_TRUE(o->Components().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, DestroyComponent,
                         ::testing::Values(Doomed::Component, Doomed::ComponentThenObject,
                                           Doomed::ObjectThenComponent),
                         [](const auto& info) {
                           switch (info.param) {
                             case Doomed::Component:
                               return "ComponentOnly";
                             case Doomed::ComponentThenObject:
                               return "ComponentThenObject";
                             case Doomed::ObjectThenComponent:
                               return "ObjectThenComponent";
                           }
                           return "";
                         });

// On the frame it is told, adds a journaled component to a new object and to its own.
class Spawner : public Component {
 public:
  Spawner(Lines* journal, uint64_t frame) : journal_(journal), frame_(frame) {}
  void Update() override {
    if (GetWorld().GetTime().frameCount != frame_) return;
    GetWorld().CreateObject("spawned")->AddComponent<Journal>(journal_, "new");
    Object().AddComponent<Journal>(journal_, "own");
  }

 private:
  Lines* journal_;
  uint64_t frame_;
};

TEST(Lifecycle, ComponentsAddedDuringUpdateStartOnTheNextFrame) {
  Lines journal;
  World w;
  w.CreateObject("spawner")->AddComponent<Spawner>(&journal, 1);
  GameObject* later = w.CreateObject("later");  // updated after the spawner in the same traversal
  later->AddComponent<Journal>(&journal, "later");
  journal.clear();
  w.Step(0.01f);  // no fixed step yet
  // Every pending Start runs before the frame's Updates.
  EXPECT_EQ(journal, (Lines{"later:Start@1", "new:Awake@1", "new:OnEnable@1", "own:Awake@1", "own:OnEnable@1",
                            "later:Update@1"}));
  journal.clear();
  w.Step(0.01f);  // the first fixed step, which skips the components not started
  EXPECT_EQ(journal, (Lines{"later:FixedUpdate@2", "new:Start@2", "own:Start@2", "later:Update@2",
                            "new:Update@2", "own:Update@2"}));
}

// Calls `act` from its Update or its Start (once), and journals its own hooks like a Journal.
class Switcher : public Journal {
 public:
  Switcher(Lines* out, std::string tag, bool fromStart, std::function<void()> act)
      : Journal(out, std::move(tag)), fromStart_(fromStart), act_(std::move(act)) {}
  void Start() override {
    Journal::Start();
    if (fromStart_ && act_) std::exchange(act_, nullptr)();
  }
  void Update() override {
    Journal::Update();
    if (!fromStart_ && act_) std::exchange(act_, nullptr)();
  }

 private:
  bool fromStart_;
  std::function<void()> act_;
};

// A frame walks only the components that are active and enabled, yet in creation order: one
// enabled by an Update is updated in the same frame when it comes later in that order, and the
// next frame when it comes earlier; one enabled by a Start starts in the same pass when it comes
// later, whether or not earlier frames passed it over while it was inactive.
TEST(Lifecycle, ComponentsEnabledDuringAFrameKeepTheirPlaceInCreationOrder) {
  for (bool fromStart : {false, true}) {
    SCOPED_TRACE(fromStart ? "enabled from a Start" : "enabled from an Update");
    Lines journal;
    World w;
    GameObject* before = w.CreateObject("before");
    before->AddComponent<Journal>(&journal, "before");
    before->SetActive(false);
    GameObject* after = nullptr;
    GameObject* switcherObject = w.CreateObject("switcher");
    switcherObject->SetActive(false);
    switcherObject->AddComponent<Switcher>(&journal, "switcher", fromStart, [&] {
      before->SetActive(true);
      after->SetActive(true);
    });
    after = w.CreateObject("after");
    after->AddComponent<Journal>(&journal, "after");
    after->SetActive(false);
    RunFrames(w, 3, 0.01f);  // all three stay unstarted, passed over as inactive
    switcherObject->SetActive(true);
    journal.clear();
    w.Step(0.01f);
    w.Step(0.01f);
    const Lines expected =
        fromStart ? Lines{"switcher:Start@4",  "before:OnEnable@4", "after:OnEnable@4", "after:Start@4",
                          "switcher:Update@4", "after:Update@4",    "before:Start@5",   "before:Update@5",
                          "switcher:Update@5", "after:Update@5"}
                  : Lines{"switcher:Start@4", "switcher:Update@4", "before:OnEnable@4",
                          "after:OnEnable@4", "before:Start@5",    "after:Start@5",
                          "before:Update@5",  "switcher:Update@5", "after:Update@5"};
    EXPECT_EQ(journal, expected);
  }
}

// Shared by a victim and the test: it outlives the component.
struct VictimStats {
  int updates = 0, resumes = 0, polls = 0, tweenCalls = 0, onDestroy = 0;
  int framesDestroyed = 0, afterDestroyCall = 0;
  bool operator==(const VictimStats&) const = default;
};

// Keeps every kind of timed work going on its object.
class Victim : public Component {
 public:
  explicit Victim(VictimStats* s) : s_(s) {}
  void Update() override { ++s_->updates; }
  void OnDestroy() override { ++s_->onDestroy; }
  bool Busy() const {
    ++s_->polls;
    return true;
  }
  Sequence Tick() {
    DtorCounter guard{&s_->framesDestroyed};
    for (;;) {
      co_await NextFrame();
      ++s_->resumes;
    }
  }
  Sequence Poll() {
    DtorCounter guard{&s_->framesDestroyed};
    co_await PollWhile(this, &Victim::Busy);
    ++s_->resumes;
  }
  Sequence DestroySelfAfter(double seconds) {
    DtorCounter guard{&s_->framesDestroyed};
    co_await Seconds(seconds);
    GetWorld().Destroy(&Object());
    ++s_->afterDestroyCall;  // the rest of this segment still runs
    co_await NextFrame();
    ++s_->resumes;
  }
  // With dt 0.1: the move ends, the delayed punch starts and the value tween steps on frame 3.
  void StartTweens() {
    VictimStats* s = s_;
    auto& tweens = GetWorld().Tweens();
    tweens.MoveTo(&Object(), {5, 0, 0}, {.time = 0.3f, .onComplete = [s] { ++s->tweenCalls; }});
    tweens.PunchScale(&Object(), {1, 1, 0}, {.time = 1, .delay = 0.25f, .onStart = [s] { ++s->tweenCalls; }});
    tweens.ValueTo(&Object(), 0, 1, {.time = 10, .onUpdate = [s](float) { ++s->tweenCalls; }});
  }
  void StartAll() {
    StartSequence(Tick());
    StartSequence(Poll());
    StartTweens();
  }

 private:
  VictimStats* s_;
};

// Destroys its target from Update on the given frame and notes what the target could still be seen as.
class Killer : public Component {
 public:
  ObjectHandle target;
  ComponentHandle targetComponent;
  uint64_t frame = 0;
  std::vector<VictimStats*> watched;
  std::vector<VictimStats> atDestroy;
  bool handleNullAtOnce = false, componentNullAtOnce = false, findNullAtOnce = false, childFindNull = false;
  bool nullHandleNull = false;

  void Update() override {
    if (GetWorld().GetTime().frameCount != frame) return;
    GetWorld().Destroy(target.Get());
    for (auto* s : watched) atDestroy.push_back(*s);
    handleNullAtOnce = target.Get() == nullptr && !target.IsAlive();
    // The dead object's slot has no generation left; the null handle at its index still finds nothing.
    nullHandleNull = GetWorld().Resolve(ObjectHandle{target.index, 0}) == nullptr;
    componentNullAtOnce = targetComponent.Get() == nullptr;
    findNullAtOnce = GetWorld().Find("victim") == nullptr;
    childFindNull = GetWorld().Find("victim/child") == nullptr && GetWorld().Find("child") == nullptr;
  }
};

class DestroyFromUpdate : public ::testing::TestWithParam<bool> {};

TEST_P(DestroyFromUpdate, EndsItsSequencesAndTweensAndNothingTouchesItAfter) {
  const bool killerUpdatesFirst = GetParam();
  VictimStats parentStats, childStats;  // declared before the world: its destruction reports to them
  World w;
  Killer* killer = nullptr;
  if (killerUpdatesFirst) killer = w.CreateObject("killer")->AddComponent<Killer>();
  GameObject* victim = w.CreateObject("victim");
  GameObject* child = w.CreateObject("child", victim);
  auto* v = victim->AddComponent<Victim>(&parentStats);
  auto* cv = child->AddComponent<Victim>(&childStats);
  cv->StartAll();
  v->StartAll();
  if (!killerUpdatesFirst) killer = w.CreateObject("killer")->AddComponent<Killer>();
  killer->target = victim->Handle();
  killer->targetComponent = v->Handle();
  killer->frame = 3;
  killer->watched = {&parentStats, &childStats};
  const ObjectHandle victimHandle = victim->Handle();
  const ObjectHandle childHandle = child->Handle();
  const Ref<Victim> ref(v), childRef(cv);

  RunFrames(w, 2, 0.1f);
  EXPECT_EQ(parentStats.tweenCalls, 2);  // the value tween stepped on frames 1 and 2
  w.Step(0.1f);                          // the victim dies in frame 3

  EXPECT_TRUE(killer->handleNullAtOnce);
  EXPECT_TRUE(killer->nullHandleNull);
  EXPECT_TRUE(killer->componentNullAtOnce);
  EXPECT_TRUE(killer->findNullAtOnce);
  EXPECT_TRUE(killer->childFindNull);
  ASSERT_EQ(killer->atDestroy.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    VictimStats expected = killer->atDestroy[static_cast<std::size_t>(i)];
    expected.onDestroy = 1;
    expected.framesDestroyed = 2;  // both sequences' frames, without resuming them
    const VictimStats& actual = i == 0 ? parentStats : childStats;
    EXPECT_EQ(actual, expected) << (i == 0 ? "parent" : "child");
    EXPECT_EQ(actual.updates, killerUpdatesFirst ? 2 : 3);
    EXPECT_EQ(actual.tweenCalls, 2);  // nothing of frame 3's tween phase ran
  }
  EXPECT_EQ(w.ObjectCount(), 1u);
  EXPECT_EQ(w.Tweens().Count(), 0);
  EXPECT_EQ(w.Sequences().Count(), 0u);

  const VictimStats parentAfter = parentStats, childAfter = childStats;
  RunFrames(w, 30, 0.1f);
  EXPECT_EQ(parentStats, parentAfter);
  EXPECT_EQ(childStats, childAfter);
  EXPECT_FALSE(victimHandle.Get());
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);

  // The freed slots are reused; the old handles must not reach the new tenants.
  GameObject* fresh = w.CreateObject("fresh");
  GameObject* freshChild = w.CreateObject("fresh child");
  auto* freshComponent = fresh->AddComponent<Victim>(&parentStats);
  ASSERT_TRUE(fresh->Handle().index == victimHandle.index || fresh->Handle().index == childHandle.index);
  ASSERT_TRUE(freshChild->Handle().index == victimHandle.index ||
              freshChild->Handle().index == childHandle.index);
  EXPECT_EQ(victimHandle.Get(), nullptr);
  EXPECT_EQ(childHandle.Get(), nullptr);
  EXPECT_EQ(fresh->Handle().Get(), fresh);
  const uint32_t slot = freshComponent->Handle().index;
  ASSERT_TRUE(slot == ref.Handle().index || slot == childRef.Handle().index);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(Ref<Victim>(freshComponent).Get(), freshComponent);
}

INSTANTIATE_TEST_SUITE_P(UpdateOrder, DestroyFromUpdate, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "KillerFirst" : "KillerLast"; });

TEST(Lifecycle, AnObjectDestroyedFromItsOwnSequenceIsNeverResumedAgain) {
  VictimStats stats;
  World w;
  GameObject* victim = w.CreateObject("victim");
  auto* v = victim->AddComponent<Victim>(&stats);
  v->StartAll();
  v->StartSequence(v->DestroySelfAfter(0.2));
  const ObjectHandle h = victim->Handle();

  RunFrames(w, 2, 0.1f);  // destroyed in the sequence phase of frame 2
  EXPECT_EQ(stats.afterDestroyCall, 1);
  EXPECT_EQ(stats.onDestroy, 1);
  EXPECT_EQ(stats.framesDestroyed, 3);
  EXPECT_EQ(stats.resumes, 2);     // Tick on frames 1 and 2 (it runs before the self-destruction)
  EXPECT_EQ(stats.tweenCalls, 1);  // the value tween's step of frame 1 only
  EXPECT_FALSE(h.Get());
  const VictimStats after = stats;
  RunFrames(w, 20, 0.1f);
  EXPECT_EQ(stats, after);
  EXPECT_EQ(w.ObjectCount(), 0u);
}

// Deactivates its target from Update on a given frame.
class Deactivator : public Component {
 public:
  GameObject* target = nullptr;
  uint64_t frame = 0;
  void Update() override {
    if (GetWorld().GetTime().frameCount == frame) target->SetActive(false);
  }
};

TEST(Lifecycle, DeactivatingAnObjectStopsTheSequencesOfItsComponentsAndItsChildren) {
  VictimStats parentStats, childStats;  // declared before the world: its destruction reports to them
  World w;
  auto* deactivator = w.CreateObject("deactivator")->AddComponent<Deactivator>();
  GameObject* parent = w.CreateObject("parent");
  GameObject* child = w.CreateObject("child", parent);
  auto* pv = parent->AddComponent<Victim>(&parentStats);
  auto* cv = child->AddComponent<Victim>(&childStats);
  const SequenceId parentTick = pv->StartSequence(pv->Tick());
  const SequenceId childTick = cv->StartSequence(cv->Tick());
  deactivator->target = parent;
  deactivator->frame = 3;

  RunFrames(w, 3, 0.1f);
  // Deactivated in Update of frame 3, before the sequence phase: frames 1 and 2 only.
  EXPECT_EQ(parentStats.resumes, 2);
  EXPECT_EQ(childStats.resumes, 2);
  EXPECT_FALSE(pv->IsSequenceRunning(parentTick));
  EXPECT_FALSE(cv->IsSequenceRunning(childTick));
  EXPECT_EQ(parentStats.framesDestroyed, 1);
  EXPECT_EQ(childStats.framesDestroyed, 1);

  // Inactive objects cannot start sequences, and activating again restarts nothing.
  EXPECT_EQ(cv->StartSequence(cv->Tick()), 0u);
  EXPECT_EQ(childStats.framesDestroyed, 1);  // the refused sequence never began
  parent->SetActive(true);
  RunFrames(w, 3, 0.1f);
  EXPECT_EQ(parentStats.resumes, 2);
  EXPECT_EQ(childStats.resumes, 2);
  EXPECT_EQ(parentStats.onDestroy, 0);
}

// Records, in Awake, which objects of its prefab it can find.
class AwakeProbe : public Component {
 public:
  static inline std::vector<std::string>* seen = nullptr;
  void Awake() override {
    std::string line = Object().Name() + " sees";
    for (const char* path : {"Panel", "Panel/Left", "Panel/Left/Icon", "Panel/Right"})
      if (GetWorld().Find(path)) line += std::string(" ") + path;
    seen->push_back(line);
  }
};

TEST(Lifecycle, EveryObjectOfAPrefabExistsWhenTheFirstAwakeRuns) {
  ComponentRegistry::Register<AwakeProbe>("AwakeProbe");
  std::vector<std::string> seen;
  AwakeProbe::seen = &seen;
  auto prefab = Prefab::Parse(R"({
    "name": "Panel", "components": [{"type": "AwakeProbe"}],
    "children": [
      {"name": "Left", "components": [{"type": "AwakeProbe"}],
       "children": [{"name": "Icon", "components": [{"type": "AwakeProbe"}]}]},
      {"name": "Right", "components": [{"type": "AwakeProbe"}]}
    ]})",
                              "inline panel");
  ASSERT_TRUE(prefab);
  World w;
  prefab->Instantiate(w);
  const std::string all = " sees Panel Panel/Left Panel/Left/Icon Panel/Right";
  EXPECT_EQ(seen, (std::vector<std::string>{"Panel" + all, "Left" + all, "Icon" + all, "Right" + all}));

  // The same holds for a batch opened by hand.
  seen.clear();
  World w2;
  w2.BeginBatch();
  GameObject* panel = w2.CreateObject("Panel");
  panel->AddComponent<AwakeProbe>();
  GameObject* left = w2.CreateObject("Left", panel);
  w2.CreateObject("Icon", left);
  w2.CreateObject("Right", panel);
  EXPECT_TRUE(seen.empty());
  w2.EndBatch();
  EXPECT_EQ(seen, (std::vector<std::string>{"Panel" + all}));
  AwakeProbe::seen = nullptr;
}

}  // namespace
