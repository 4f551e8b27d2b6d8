#pragma once
#include <cstdint>

namespace engine {

class GameObject;
class Component;

// A weak reference to a scene object: slot index plus the generation the slot had when the handle
// was taken. A destroyed object (or one whose destruction is pending) resolves to nothing, and a
// slot reused later carries a new generation, so an old handle never reaches the new object.
struct ObjectHandle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is the null handle

  GameObject* Get() const;
  bool IsAlive() const { return Get() != nullptr; }
  explicit operator bool() const { return generation != 0; }
  bool operator==(const ObjectHandle&) const = default;
};

// A weak reference to one component, checked the same way.
struct ComponentHandle {
  uint32_t index = 0;
  uint32_t generation = 0;

  Component* Get() const;
  explicit operator bool() const { return generation != 0; }
  bool operator==(const ComponentHandle&) const = default;
};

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
