#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {

// The settings of a component that name its widgets by path below its own object ("Panel/Score"):
// kept when the component is configured and resolved when it wakes, once the object's children
// exist. A missing setting or child leaves the handle empty, so the step that uses it does nothing.
class ChildPaths {
 public:
  void Keep(const nlohmann::json& settings) { settings_ = settings; }
  const nlohmann::json& Settings() const { return settings_; }
  // The child of `root` that the setting `key` names; empty when either is missing.
  ObjectHandle Find(const GameObject& root, const std::string& key) const;
  // Sets `handle` to that child when there is one; keeps it otherwise.
  void Bind(const GameObject& root, const std::string& key, ObjectHandle& handle) const {
    if (ObjectHandle found = Find(root, key)) handle = found;
  }

 private:
  nlohmann::json settings_ = nlohmann::json::object();
};

// The component of type T of the object behind `handle`; null when the object is gone or has none.
template <class T>
T* ComponentOf(ObjectHandle handle) {
  GameObject* o = handle.Get();
  return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace engine
