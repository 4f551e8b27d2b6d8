#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// A game-wide service placed in start-up scenes. The first instance to wake becomes the static
// `instance` and survives every later scene load; a later copy destroys its own object. Derived
// classes call ClaimInstance() at the top of Awake and stop there when it returns false.
template <class T>
class Singleton : public Component {
 public:
  static inline thread_local T* instance = nullptr;

 protected:
  // `persistent` false: a scene's own single instance (it dies with its scene, and no copy of it
  // is made meanwhile).
  bool ClaimInstance(bool persistent = true) {
    if (instance && instance != static_cast<T*>(this)) {
      GetWorld().Destroy(&Object());
      return false;
    }
    instance = static_cast<T*>(this);
    if (persistent) GetWorld().MarkPersistent(&Object());
    return true;
  }
  bool IsInstance() const { return instance == static_cast<const T*>(this); }
  ~Singleton() override {
    if (instance && static_cast<Singleton*>(instance) == this) instance = nullptr;
  }
};

}  // namespace engine
