/*
 * Checks when a scene load takes effect, which objects outlive it and how a singleton component
 * behaves across loads. The fixture registers scenes A and B as functions, loads A at once and
 * runs one frame. A component in A can then ask for B in the middle of a frame and note what it
 * still sees. Frame numbers and update counts carry many of the checks, so another step in the
 * set-up would shift them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "tests/engine/core/CoreTestSupport.h"

using namespace engine;
using coretest::LogSince;
using coretest::RunFrames;

namespace {

// What a scene switcher saw right after asking for a scene; kept by the test, since the switcher
// dies with its scene.
struct SwitchNotes {
  std::string scene;
  // The first step is frame 1, so a test that leaves this at 0 keeps the switcher idle.
  uint64_t frame = 0;
  bool oldStillThere = false, newNotYet = false, pending = false;
  std::string activeRightAfter;
};

class SceneSwitcher : public Component {
 public:
  explicit SceneSwitcher(SwitchNotes* notes) : notes_(notes) {}
  void Update() override {
    if (GetWorld().GetTime().frameCount != notes_->frame) return;
    // Load only queues the change, so the reads below still find scene A; the pending flag alone
    // tells of the request.
    GetWorld().Scenes().Load(notes_->scene);
    notes_->oldStillThere = GetWorld().Find("RootA/ChildA") != nullptr;
    notes_->newNotYet = GetWorld().Find("RootB") == nullptr;
    notes_->pending = GetWorld().HasPendingSceneChange();
    notes_->activeRightAfter = GetWorld().Scenes().ActiveScene();
  }

 private:
  SwitchNotes* notes_;
};

class Counter : public Component {
 public:
  explicit Counter(int* updates) : updates_(updates) {}
  void Update() override { ++*updates_; }

 private:
  int* updates_;
};

struct Scenes : ::testing::Test {
  SwitchNotes notes;
  int laterUpdates = 0;
  std::vector<std::string> loaded;
  // Declared last and so destroyed first, while the notes, the counter and the list that its
  // components and listener point to still exist.
  World w;

  void SetUp() override {
    w.Scenes().Register("A", [this](World& world) {
      world.CreateObject("ChildA", world.CreateObject("RootA"));
      world.CreateObject("Switcher")->AddComponent<SceneSwitcher>(&notes);
      // Created after the switcher and so updated after it, which lets its count show whether a
      // frame goes on once a load was asked for.
      world.CreateObject("Later")->AddComponent<Counter>(&laterUpdates);
    });
    w.Scenes().Register("B", [](World& world) { world.CreateObject("RootB"); });
    w.Scenes().AddLoadedListener([this](const std::string& name) { loaded.push_back(name); });
    ASSERT_TRUE(w.Scenes().LoadNow("A"));
    // This is frame 1, so each test starts with laterUpdates at 1 and its own first step is frame
    // 2.
    w.Step(0.1f);
  }
};

TEST_F(Scenes, ALoadAskedForDuringAFrameHappensAtItsEnd) {
  notes.scene = "B";
  notes.frame = 2;
  w.Step(0.1f);
  EXPECT_TRUE(notes.oldStillThere);
  EXPECT_TRUE(notes.newNotYet);
  EXPECT_TRUE(notes.pending);
  EXPECT_EQ(notes.activeRightAfter, "A");
  EXPECT_EQ(laterUpdates, 2);  // the rest of the old scene still had its frame

  EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(w.Scenes().ActiveScene(), "B");
  EXPECT_FALSE(w.HasPendingSceneChange());
  EXPECT_EQ(w.Find("RootA"), nullptr);
  EXPECT_EQ(w.Find("Switcher"), nullptr);
  EXPECT_NE(w.Find("RootB"), nullptr);
  EXPECT_EQ(w.ObjectCount(), 1u);  // the old scene is freed in the same frame
}

TEST_F(Scenes, PersistentObjectsAndTheirChildrenSurviveALoad) {
  GameObject* keeper = w.CreateObject("Keeper");
  // This local ends before the fixture's world does. Counter writes to it only from Update, and no
  // step follows the test body.
  int keeperUpdates = 0;
  keeper->AddComponent<Counter>(&keeperUpdates);
  w.MarkPersistent(keeper);
  // A persistent object inside the scene leaves its parent and takes its own children along.
  GameObject* inner = w.CreateObject("Inner", w.Find("RootA"));
  w.CreateObject("InnerChild", inner);
  inner->SetPosition({2, 3, 0});
  w.MarkPersistent(inner);
  EXPECT_EQ(inner->Parent(), nullptr);
  EXPECT_EQ(inner->Position(), (Vec3{2, 3, 0}));

  w.Scenes().Load("B");
  w.Step(0.1f);
  RunFrames(w, 2, 0.1f);
  EXPECT_EQ(w.Find("Keeper"), keeper);
  // One update in the frame that ends with the load and two in scene B.
  EXPECT_EQ(keeperUpdates, 3);
  EXPECT_NE(w.Find("Inner/InnerChild"), nullptr);
  EXPECT_EQ(w.Find("RootA"), nullptr);
  EXPECT_EQ(w.ObjectCount(), 4u);  // RootB, Keeper, Inner, InnerChild
}

TEST_F(Scenes, AnUnknownSceneIsLoggedOnceAndChangesNothing) {
  const std::size_t before = w.ObjectCount();
  LogSince log;
  w.Scenes().Load("Nowhere");
  // The name is looked up in the call itself, so the line is there before any step.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("Nowhere"), std::string::npos);
  EXPECT_FALSE(w.HasPendingSceneChange());
  EXPECT_FALSE(w.Scenes().LoadNow("Nowhere either"));
  EXPECT_EQ(log.Lines().size(), 2u);
  // A change left in the queue despite the error would be carried out in these frames.
  RunFrames(w, 2, 0.1f);
  EXPECT_EQ(w.Scenes().ActiveScene(), "A");
  EXPECT_EQ(w.ObjectCount(), before);
  EXPECT_NE(w.Find("RootA/ChildA"), nullptr);
  EXPECT_EQ(loaded, (std::vector<std::string>{"A"}));
}

// A game-wide service: the first copy to wake stays, later ones remove themselves.
class Service : public Singleton<Service> {
 public:
  static inline int awakes = 0;
  bool claimed = false;
  int updates = 0;
  // Every copy is counted before it claims. The first becomes the instance, a persistent root
  // object; a later one loses its object.
  void Awake() override {
    ++awakes;
    claimed = ClaimInstance();
  }
  void Update() override { ++updates; }
};

// Counts instead of using Find, which returns a single object and so could not reveal a duplicate.
int CountNamed(World& w, const std::string& name) {
  int n = 0;
  for (GameObject* root : w.Roots()) n += root->Name() == name ? 1 : 0;
  return n;
}

TEST(Singletons, ALaterCopyDestroysItsOwnObjectAndTheFirstSurvivesSceneLoads) {
  // Static, so it would otherwise carry over the count of other tests in the process.
  Service::awakes = 0;
  {
    World w;
    w.Scenes().Register("Boot", [](World& world) {
      world.CreateObject("Services")->AddComponent<Service>();
      world.CreateObject("BootOnly");
    });
    w.Scenes().Register("Map", [](World& world) { world.CreateObject("MapRoot"); });
    ASSERT_TRUE(w.Scenes().LoadNow("Boot"));
    Service* first = Service::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->claimed);
    const ObjectHandle firstObject = first->Object().Handle();
    EXPECT_TRUE(first->Object().IsPersistent());

    w.Scenes().Load("Map");
    w.Step(0.1f);
    w.Scenes().Load("Boot");  // back to the scene that holds a second copy
    w.Step(0.1f);
    // One for each load of Boot: the second copy did wake, and was gone again by the end of that
    // step.
    EXPECT_EQ(Service::awakes, 2);
    EXPECT_EQ(Service::instance, first);
    EXPECT_EQ(firstObject.Get(), &first->Object());
    EXPECT_EQ(CountNamed(w, "Services"), 1);
    EXPECT_NE(w.Find("BootOnly"), nullptr);
    EXPECT_EQ(w.Find("MapRoot"), nullptr);

    w.Scenes().Load("Map");
    RunFrames(w, 3, 0.1f);
    EXPECT_EQ(Service::instance, first);
    EXPECT_EQ(w.Find("Services"), &first->Object());
    // LoadNow takes no frame; the two single steps and the last three make five, so the service
    // missed no frame during the loads.
    EXPECT_EQ(first->updates, 5);
  }
  EXPECT_EQ(Service::instance, nullptr);  // the world took the service with it
}

class Flag : public Component {
 public:
  explicit Flag(bool* awoke) : awoke_(awoke) {}
  void Awake() override { *awoke_ = true; }

 private:
  bool* awoke_;
};

TEST(Singletons, ClaimingWhileBeingActivatedDoesNotSkipTheSiblings) {
  bool siblingAwoke = false;
  World w;
  GameObject* container = w.CreateObject("Container");
  container->SetActive(false);
  // The container is inactive, so adding the component does not wake it; Awake waits for the
  // SetActive below.
  w.CreateObject("Services", container)->AddComponent<Service>();
  GameObject* sibling = w.CreateObject("Sibling", container);
  sibling->AddComponent<Flag>(&siblingAwoke);
  // The service wakes while its parent is being activated and moves itself to the root.
  container->SetActive(true);
  ASSERT_NE(Service::instance, nullptr);
  EXPECT_EQ(Service::instance->Object().Parent(), nullptr);
  EXPECT_TRUE(sibling->ActiveInHierarchy());
  // Claiming takes Services out of the container's children during the activation. Sibling moves
  // from index 1 to 0, and a walk that simply went on to index 1 would miss it.
  EXPECT_TRUE(siblingAwoke);
  EXPECT_NE(w.Find("Container/Sibling"), nullptr);
}

}  // namespace
