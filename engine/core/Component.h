#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

namespace engine {

class World;

// Behaviour attached to a scene object. The hooks mirror the life of the object:
//   Awake      when the component first exists in an active object (after its whole prefab is built)
//   OnEnable   each time it becomes active and enabled
//   Start      before its first Update
//   Update     once per frame while active and enabled; FixedUpdate once per fixed step
//   OnDisable  when it stops being active and enabled
//   OnDestroy  when it is destroyed (at the end of the frame that asked for it)
class Component {
 public:
  virtual ~Component();
  Component& operator=(const Component&) = delete;

  GameObject& Object() const { return *object_; }
  World& GetWorld() const;
  ComponentHandle Handle() const { return handle_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_; }

  // Timed sequences owned by this component. The first segment runs at once, inside this call.
  // They stop when the component is destroyed or its object deactivated.
  SequenceId StartSequence(Sequence sequence, std::string name = {});
  void StopSequence(SequenceId id);
  void StopSequence(std::string_view name);
  void StopAllSequences();
  bool IsSequenceRunning(SequenceId id) const;
  // The clock's wake-up of a sequence that would only wait `seconds`, without the sequence
  // (SequenceScheduler::Hold); like StartSequence, nothing on an inactive or destroyed object.
  void StartWait(double seconds);

  // Reads the component's settings from a prefab or scene file. Unknown keys are ignored; a bad
  // value should be logged and the default kept.
  virtual void Configure(const nlohmann::json& settings);
  // A new, unattached component with this one's settings, for a component whose Configure only
  // reads its settings into members: a prefab placed again copies its first instance's settings
  // instead of reading them again. Null (the default): Configure runs for every instance.
  virtual std::unique_ptr<Component> CopySettings() const { return nullptr; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions note that the component does not use them, so the world stops calling them
  // (an override must therefore not call Component::Update or Component::FixedUpdate).
  virtual void Update() { noUpdate_ = true; }
  virtual void FixedUpdate() { noFixedUpdate_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 protected:
  Component() = default;
  // For CopySettings: a copy starts as a new component, unattached; only the members of the
  // derived class are copied.
  Component(const Component&) : Component() {}

 private:
  friend class World;
  friend class GameObject;
  GameObject* object_ = nullptr;
  ComponentHandle handle_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool liveEnabled_ = false;  // OnEnable delivered and OnDisable not yet
  bool destroyed_ = false;
  bool noUpdate_ = false;
  bool noFixedUpdate_ = false;
  // Order of registration in the world, and whether the world's Update and FixedUpdate lists hold
  // this component now (they hold only components that were active and enabled when last looked at).
  uint64_t serial_ = 0;
  bool inUpdateList_ = false;
  bool inFixedList_ = false;
  bool dormant_ = false;  // left unstarted by the last Start pass, inactive or disabled
};

template <class T>
Ref<T>::Ref(T* component) : handle_(component ? component->Handle() : ComponentHandle{}) {}

// `dynamic_cast<T*>(component)`, with the answer per dynamic type remembered: a cast that fails
// compares type names, and the lookups by type (GetComponent, FindComponent) mostly fail.
// A small table indexed by the type's address answers first: the interface's raycast and the
// tweens that look a text up every frame ask about several types in turn, and a hash of the map
// for each ask cost more than the walk it serves.
template <class T>
T* ComponentCast(Component* component) {
  struct Known {
    const std::type_info* type = nullptr;
    bool isA = false;
  };
  thread_local std::array<Known, 64> recent{};
  thread_local std::unordered_map<const std::type_info*, bool> isA;
  const std::type_info* type = &typeid(*component);
  Known& known = recent[(reinterpret_cast<std::uintptr_t>(type) >> 3) % recent.size()];
  if (known.type != type) {
    auto [it, fresh] = isA.try_emplace(type, false);
    if (fresh) it->second = dynamic_cast<T*>(component) != nullptr;
    known = {type, it->second};
  }
  if (!known.isA) return nullptr;
  // Known to be a T: a downcast needs no run-time check (an interface beside Component does).
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<T*>(component);
  else
    return dynamic_cast<T*>(component);
}

}  // namespace engine
