#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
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

namespace detail {

// "AudioManager" for T = AudioManager, read from the compiler's name of this function.
template <class T>
constexpr std::string_view ServiceName() {
  constexpr std::string_view f = __PRETTY_FUNCTION__;
  constexpr auto from = f.find("T = ") + 4;
  return f.substr(from, f.find_first_of(";]", from) - from);
}

}  // namespace detail

// The one way game code reaches a service: its instance, or null when none is in service, and
// then the caller's step does nothing. The first miss of each service on a thread is logged, so
// a scene without one says so once rather than on every step.
template <class T>
T* Find() {
  T* found = T::instance;
  if (!found) {
    static thread_local bool reported = false;
    if (!reported) {
      reported = true;
      Log::Info("no " + std::string(detail::ServiceName<T>()) +
                " in service: the steps that need it do nothing");
    }
  }
  return found;
}

}  // namespace engine
