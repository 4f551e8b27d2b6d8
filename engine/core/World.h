#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SequenceScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

namespace engine {

// Places in the frame where services outside the core (input, network, preferences, drawing)
// hook their work. The frame runs, in this order:
//   Input hooks, fixed steps (FixedUpdate, then fixed-step sequences), Start/Update of components,
//   due sequences, tweens, end-of-frame sequences, the pending scene change, EndOfFrame hooks,
//   then the destruction of everything destroyed during the frame.
enum class FramePhase { Input, EndOfFrame };

// One running game: the scene objects, their components, sequences, tweens and scenes.
// A world makes itself the thread's current world while it exists (handles resolve against it).
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull();

  // Objects.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void MarkPersistent(GameObject* object);
  GameObject* Resolve(ObjectHandle handle) const;
  Component* Resolve(ComponentHandle handle) const;
  // An active object by name or by path from a root object ("CanvasUITop/Booster/Single Booster").
  // A path through an inactive or missing object yields nothing.
  GameObject* Find(std::string_view path) const;
  std::vector<GameObject*> Roots() const;
  std::size_t ObjectCount() const { return liveObjects_; }
  template <class T>
  T* FindComponent() const {
    // The game asks for a handful of types (the board, its top bar), often for one that is not
    // there, in a world of thousands of components: each type asked for gets a list of its own,
    // kept in creation order from then on.
    for (Component* c : ComponentsOf<T>())
      if (!c->IsDestroyed() && c->IsActiveAndEnabled()) return ComponentCast<T>(c);
    return nullptr;
  }
  // Every component that is a T, in creation order, from the same lists: a pass over one kind of
  // component (the sprites to draw) reads them without walking the scene's objects. Components
  // destroyed this frame are still listed until its end (IsDestroyed, or their object's).
  template <class T>
  const std::vector<Component*>& ComponentsOf() const {
    static const std::size_t slot = NextTypeSlot();
    return ComponentsOfType(slot, [](Component* c) { return ComponentCast<T>(c) != nullptr; });
  }

  // Components created while a batch is open get Awake and OnEnable when it closes, so a prefab's
  // components all see the finished tree.
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();

  // One frame of `dt` seconds of game time (`realDt` of wall-clock time, default the same).
  void Step(float dt, double realDt = -1);

  const Time& GetTime() const { return time_; }
  Time& MutableTime() { return time_; }
  SequenceScheduler& Sequences() { return sequences_; }
  TweenSystem& Tweens() { return tweens_; }
  SceneManager& Scenes() { return scenes_; }

  void AddPhaseHook(FramePhase phase, std::function<void()> hook);

  // Engine services that live as long as the world (pointer input, device services...), one per type.
  template <class T>
  T& Service() {
    // One slot per service type, numbered on first use: a lookup is an index, not a hash. The
    // lookup is inline (the frame asks for the pointer, the screen and the cameras many times);
    // making the service is not.
    static const std::size_t slot = ServiceSlot<T>();
    if (slot < services_.size() && services_[slot]) [[likely]]
      return *static_cast<T*>(services_[slot].get());
    return MakeService<T>(slot);
  }

  // The service of type T when something has made it; null otherwise (nothing is made).
  template <class T>
  T* FindService() {
    static const std::size_t slot = ServiceSlot<T>();
    return slot < services_.size() ? static_cast<T*>(services_[slot].get()) : nullptr;
  }

  // Earliest game time at which anything scheduled may change (a sequence's wake-up, a running
  // tween means the next frame). Lets a headless clock jump over idle frames.
  double NextActivityTime() const;
  bool HasPendingSceneChange() const { return scenes_.HasPending(); }
  // A world nobody looks at (the simulator's runs): what only shows what happened, an effect's
  // burst, need not be made. Rules never depend on it.
  bool Unseen() const { return unseen_; }
  void SetUnseen(bool unseen) { unseen_ = unseen; }
  // Called during a frame by code that needs the very next frame (an animation driven by Update).
  void KeepAwake() { keepAwakeFrame_ = time_.frameCount; }
  // Between frames: ends what is pending destruction, then sets game time and the frame count back
  // to those of a new world, so that a world kept for another game (the bot's next run) plays it
  // as a fresh one would. Only while no sequence or tween is left waiting on the old clock and no
  // scene change is asked for; false, with the clock unchanged, otherwise.
  bool RestartClock();

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneManager;

  using ObjectSlot = detail::ObjectSlot;
  using ComponentSlot = detail::ComponentSlot;

  void CountName(std::string_view name, int delta);
  static std::size_t NextTypeSlot();
  const std::vector<Component*>& ComponentsOfType(std::size_t slot, bool (*isA)(Component*)) const;
  void RegisterComponent(Component* component);
  void DeliverAwake(Component* component);
  void SetLiveEnabled(Component* component, bool live);
  void MarkDestroyed(GameObject* object);
  void FlushDestroyed();
  void FreeObject(GameObject* object, std::vector<std::unique_ptr<GameObject>>& graveyard);
  void PruneComponents();
  void RunFixedSteps(float dt);
  void RunUpdates();
  uint32_t NextGeneration();

  Time time_;
  double fixedAccumulator_ = 0;
  std::vector<ObjectSlot> objects_;
  std::vector<uint32_t> freeObjects_;
  std::vector<ComponentSlot> componentSlots_;
  std::vector<uint32_t> freeComponents_;
  // Every component in creation order, for the lists FindComponent starts. Freed ones are swept
  // out only once they outnumber the live ones: the entry keeps the slot and generation it was
  // registered with, so telling a freed one never touches its memory.
  struct Registered {
    Component* component;
    uint32_t index;
    uint32_t generation;
  };
  bool Freed(const Registered& r) const {
    const ComponentSlot& s = componentSlots_[r.index];
    return s.component != r.component || (s.generation != 0 && s.generation != r.generation);
  }
  std::vector<Registered> components_;
  // The components Update and FixedUpdate may call, in registration order: each enters its lists
  // when it becomes active and enabled, and leaves them after a traversal found it inactive,
  // disabled or without the hook. A scene holds many inactive components (popups, panels not
  // shown) that a frame need not walk over.
  void Subscribe(Component* c);
  void Traverse(std::vector<Component*>& list, uint64_t& version, bool Component::*member,
                void (*call)(Component*), bool (*stays)(const Component*));
  uint64_t nextSerial_ = 1;
  uint64_t updateVersion_ = 0, fixedVersion_ = 0;
  std::vector<Component*> updateUsers_;
  // Registered components whose Start has not run, in the order Start is to reach them. One found
  // inactive or disabled stays, marked dormant: until a dormant component is enabled, the frame
  // passes over the dormant ones without reading them (an interface holds many).
  struct Unstarted {
    Component* component;
    bool dormant;
  };
  std::vector<Unstarted> unstarted_;
  std::vector<Unstarted> startPass_;  // the entries of unstarted_ a Start pass is going through
  bool dormantTrusted_ = false;
  std::size_t undecided_ = 0;  // entries of unstarted_ not marked dormant
  uint64_t wakes_ = 0;
  std::vector<Component*> fixedUsers_;
  std::vector<GameObject*> roots_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<Component*> pendingAwake_;
  std::size_t liveObjects_ = 0;
  // The components of each type FindComponent was asked for, in creation order; filled at
  // registration, pruned with the other lists.
  struct TypeList {
    bool (*isA)(Component*) = nullptr;
    std::vector<Component*> components;
  };
  mutable std::vector<TypeList> typeLists_;
  // For each dynamic type registered, the type lists its components join.
  mutable std::unordered_map<const std::type_info*, std::vector<std::size_t>> listsOfType_;
  // How many objects of the world bear each name, destroyed ones included until they are freed:
  // the game looks for popups and panels by name every frame, mostly for ones that are not there,
  // and a name no object bears needs no walk over the whole scene.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> nameCounts_;
  int batchDepth_ = 0;
  SequenceScheduler sequences_;
  TweenSystem tweens_;
  SceneManager scenes_;
  std::vector<std::function<void()>> inputHooks_;
  std::vector<std::function<void()>> endOfFrameHooks_;
  std::vector<std::shared_ptr<void>> services_;
  static std::size_t NextServiceSlot();
  template <class T>
  [[gnu::noinline]] T& MakeService(std::size_t slot) {
    if (slot >= services_.size()) services_.resize(slot + 1);
    if (!services_[slot]) {
      // A service's constructor may ask for other services (and grow the table): build it first.
      auto made = std::make_shared<T>(*this);
      if (slot >= services_.size()) services_.resize(slot + 1);
      services_[slot] = std::move(made);
    }
    return *static_cast<T*>(services_[slot].get());
  }
  // The slot of service type T, the same for Service and FindService.
  template <class T>
  static std::size_t ServiceSlot() {
    static const std::size_t slot = NextServiceSlot();
    return slot;
  }
  // Makes `world` the thread's current world, the one handles resolve against.
  static void MakeCurrent(World* world);
  World* previous_ = nullptr;
  uint64_t keepAwakeFrame_ = 0;
  bool unseen_ = false;
};

}  // namespace engine
