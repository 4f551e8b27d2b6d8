#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

// C++ component types by the name prefab and scene files use for them. Each game folder
// registers its components once at start-up (explicitly: static registrars would be dropped by
// the linker from static libraries).
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  static void Register(std::string name, Factory factory);
  template <class T>
  static void Register(std::string name) {
    Register(std::move(name), [] { return std::unique_ptr<Component>(new T()); });
  }
  static bool Has(std::string_view name);
  static std::unique_ptr<Component> Create(std::string_view name);
  // The factory for a name, stable for the life of the program (null when unknown): prefabs keep
  // it so that building an object does not look names up again.
  static const Factory* Find(std::string_view name);
};

}  // namespace engine
