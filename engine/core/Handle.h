#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class GameObject;
class Component;

// A weak reference to a scene object: slot index plus the generation the slot had when the handle
// was taken. A destroyed object (or one whose destruction is pending) resolves to nothing, and a
// slot reused later carries a new generation, so an old handle never reaches the new object.
struct ObjectHandle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is the null handle

  inline GameObject* Get() const;
  bool IsAlive() const { return Get() != nullptr; }
  explicit operator bool() const { return generation != 0; }
  bool operator==(const ObjectHandle&) const = default;
};

// A weak reference to one component, checked the same way.
struct ComponentHandle {
  uint32_t index = 0;
  uint32_t generation = 0;

  inline Component* Get() const;
  explicit operator bool() const { return generation != 0; }
  bool operator==(const ComponentHandle&) const = default;
};

namespace detail {
// One entry of a world's object table; the generation is cleared as soon as the object is
// destroyed, so a handle is told live or stale without reading the object.
struct ObjectSlot {
  std::unique_ptr<GameObject> object;
  uint32_t generation = 0;
};
// One entry of a world's component table; the generation is cleared as soon as the component or
// its object is destroyed.
struct ComponentSlot {
  Component* component = nullptr;
  uint32_t generation = 0;
};
// The component table of the thread's current world, set by the world whenever it becomes or stops
// being the current one. Component handles are resolved in the innermost loops of the board (every
// cell's piece, tile and cage), so they resolve here, inline, without a call into the world.
inline thread_local const std::vector<ComponentSlot>* t_componentSlots = nullptr;
// The object table of the same world: the tweens resolve their objects' handles every frame.
inline thread_local const std::vector<ObjectSlot>* t_objectSlots = nullptr;
}  // namespace detail

inline GameObject* ObjectHandle::Get() const {
  const std::vector<detail::ObjectSlot>* slots = detail::t_objectSlots;
  if (generation == 0 || !slots || index >= slots->size()) return nullptr;
  const detail::ObjectSlot& s = (*slots)[index];
  return s.generation == generation ? s.object.get() : nullptr;
}

inline Component* ComponentHandle::Get() const {
  const std::vector<detail::ComponentSlot>* slots = detail::t_componentSlots;
  if (generation == 0 || !slots || index >= slots->size()) return nullptr;
  const detail::ComponentSlot& s = (*slots)[index];
  return s.generation == generation ? s.component : nullptr;
}

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* component);  // defined in Component.h
  T* Get() const { return static_cast<T*>(handle_.Get()); }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  ComponentHandle Handle() const { return handle_; }
  bool operator==(const Ref&) const = default;

 private:
  ComponentHandle handle_;
};

}  // namespace engine
