#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class World;
class GameObject;
class Component;

// One object of a prefab or scene file:
//   { "name": "Board", "active": true, "layer": 0,
//     "position": [x, y, z], "rotation": degrees, "scale": [x, y, z],
//     "components": [ { "type": "SpriteRenderer", ...settings } ],
//     "children": [ ... ] }
// or { "prefab": "Prefabs/Cookie", ...overrides of name, active, transform, extra components }.
struct ObjectDescription {
  std::string name = "GameObject";
  bool active = true;
  int layer = 0;
  Vec3 position;
  float rotation = 0;
  Vec3 scale = Vec3::One();
  struct ComponentDescription {
    std::string type;
    nlohmann::json settings;
    const std::function<std::unique_ptr<Component>()>* factory = nullptr;  // resolved when read
    // The first instance's component as its settings configured it, copied into later instances
    // instead of reading the settings again (the board places thousands of pieces a game); only
    // for components that offer CopySettings.
    mutable std::shared_ptr<const Component> configured;
  };
  std::vector<ComponentDescription> components;
  std::vector<ObjectDescription> children;
};

// A tree of objects read from "Prefabs/…" (one root object). The whole file is checked before
// anything is created: a file that does not parse, or names an unknown component, is logged in
// one line (file and position) and yields nothing.
class Prefab {
 public:
  static std::optional<Prefab> Parse(std::string_view text, std::string_view source);
  static std::optional<Prefab> Load(std::string_view resourcePath);
  // A prefab read once and kept for the life of the program; null (logged once) when broken.
  static const Prefab* Get(std::string_view resourcePath);
  static void ClearCache();
  // Counts the clearings of the cache: a pointer from Get kept by the caller is good while this
  // stays the same.
  static uint64_t CacheGeneration();

  const ObjectDescription& Root() const { return root_; }
  GameObject* Instantiate(World& world, GameObject* parent = nullptr) const;

 private:
  ObjectDescription root_;
};

// A scene file, "Scenes/…": { "objects": [ object descriptions ] }.
class SceneFile {
 public:
  static std::optional<SceneFile> Parse(std::string_view text, std::string_view source);
  static std::optional<SceneFile> Load(std::string_view resourcePath);
  void Instantiate(World& world) const;
  const std::vector<ObjectDescription>& Objects() const { return objects_; }

 private:
  std::vector<ObjectDescription> objects_;
};

// Adds the described component to `object`: a copy of the first instance's settings where it has one,
// else made and configured from the description (and kept for the next instances).
Component* AddDescribedComponent(GameObject& object, const ObjectDescription::ComponentDescription& c);

// Builds one object tree from its description; components are configured, then woken together.
GameObject* InstantiateDescription(World& world, const ObjectDescription& desc, GameObject* parent);

}  // namespace engine
