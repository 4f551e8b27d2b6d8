/*
 * Turns prefab and scene JSON into trees of ObjectDescription and builds live objects from them.
 * ReadObject expands nested "prefab" references and lays the placing object's own keys on top
 * through ReadOverrides. Structural errors travel as DescriptionError up to the Parse functions,
 * which log one line and return nullopt. Two caches save work: one holds whole prefabs by path for
 * Prefab::Get, the other holds expanded templates for nesting, and ClearCache empties both.
 * Instantiation walks the finished tree inside a World batch.
 */
#include "engine/core/Prefab.h"

#include <set>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// A structural error in an object tree, with the JSON pointer where it sits.
struct DescriptionError : std::runtime_error {
  // Empty means the root of the document and is logged as "/".
  std::string where;
  DescriptionError(std::string w, const std::string& what) : std::runtime_error(what), where(std::move(w)) {}
};

// Only z of `fallback` is used, when the array has two numbers: a scale of [2, 2] becomes (2, 2,
// 1).
Vec3 ReadVec3(const nlohmann::json& j, const std::string& where, Vec3 fallback) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3)
    throw DescriptionError(where, "expected an array of 2 or 3 numbers");
  for (const auto& v : j)
    if (!v.is_number()) throw DescriptionError(where, "expected an array of 2 or 3 numbers");
  return {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : fallback.z};
}

// Declared ahead because ReadOverrides and ReadObject call each other for children. `expanding`
// holds the prefab paths that are open at this point of the recursion.
ObjectDescription ReadObject(const nlohmann::json& j, const std::string& where,
                             std::set<std::string>& expanding);

// Applies only the keys that are present, so `desc` keeps its template's values for the others.
// Components and children are appended, not replaced: a template with two components, placed with
// one more, yields three.
void ReadOverrides(const nlohmann::json& j, const std::string& where, ObjectDescription& desc,
                   std::set<std::string>& expanding) {
  if (j.contains("name")) {
    if (!j["name"].is_string()) throw DescriptionError(where + "/name", "expected a string");
    desc.name = j["name"].get<std::string>();
  }
  if (j.contains("active")) {
    if (!j["active"].is_boolean()) throw DescriptionError(where + "/active", "expected true or false");
    desc.active = j["active"].get<bool>();
  }
  if (j.contains("layer")) {
    if (!j["layer"].is_number_integer()) throw DescriptionError(where + "/layer", "expected an integer");
    desc.layer = j["layer"].get<int>();
  }
  // A two-number position takes its z from the fallback given here, not from the template.
  if (j.contains("position")) desc.position = ReadVec3(j["position"], where + "/position", {});
  if (j.contains("rotation")) {
    if (!j["rotation"].is_number()) throw DescriptionError(where + "/rotation", "expected a number");
    desc.rotation = j["rotation"].get<float>();
  }
  if (j.contains("scale")) desc.scale = ReadVec3(j["scale"], where + "/scale", {1, 1, 1});
  if (j.contains("components")) {
    const auto& list = j["components"];
    if (!list.is_array()) throw DescriptionError(where + "/components", "expected an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string at = where + "/components/" + std::to_string(i);
      const auto& c = list[i];
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        throw DescriptionError(at, "a component needs a \"type\" string");
      std::string type = c["type"].get<std::string>();
      if (!ComponentRegistry::Has(type)) throw DescriptionError(at, "unknown component type '" + type + "'");
      // The copy loses "type" because the rest is handed to Configure as the component's settings.
      nlohmann::json settings = c;
      settings.erase("type");
      // Keeping the factory pointer spares a lookup by type name at instantiation, but the
      // registry entry must stay in place as long as the description is in use.
      const auto* factory = ComponentRegistry::Find(type);
      desc.components.push_back({std::move(type), std::move(settings), factory});
    }
  }
  if (j.contains("children")) {
    const auto& list = j["children"];
    if (!list.is_array()) throw DescriptionError(where + "/children", "expected an array");
    for (std::size_t i = 0; i < list.size(); ++i)
      desc.children.push_back(ReadObject(list[i], where + "/children/" + std::to_string(i), expanding));
  }
}

// The templates other files place, read once per resource folder (a test may switch folders).
std::map<std::string, ObjectDescription, std::less<>>& NestedCache() {
  static std::map<std::string, ObjectDescription, std::less<>> cache;
  return cache;
}

ObjectDescription ReadObject(const nlohmann::json& j, const std::string& where,
                             std::set<std::string>& expanding) {
  if (!j.is_object()) throw DescriptionError(where.empty() ? "/" : where, "expected an object");
  ObjectDescription desc;
  if (j.contains("prefab")) {
    if (!j["prefab"].is_string()) throw DescriptionError(where + "/prefab", "expected a resource path");
    const std::string path = j["prefab"].get<std::string>();
    // If A places B and B places A, the set holds both paths when A comes up again, and the error
    // stops an endless recursion.
    if (expanding.count(path))
      throw DescriptionError(where + "/prefab", "prefab '" + path + "' contains itself");
    // A map places the same button or prop hundreds of times: each template is read and parsed
    // once, then copied.
    const std::string key = Resources::Root().string() + '\n' + path;
    auto& cache = NestedCache();
    if (auto hit = cache.find(key); hit != cache.end()) {
      // The copy is taken before the overrides, so the cached template stays as its file describes
      // it.
      desc = hit->second;
      ReadOverrides(j, where, desc, expanding);
      return desc;
    }
    auto text = Resources::LoadText(path);
    if (!text) throw DescriptionError(where + "/prefab", "no prefab '" + path + "'");
    nlohmann::json inner;
    try {
      inner = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
      throw DescriptionError(where + "/prefab", "prefab '" + path + "' does not parse: " + e.what());
    }
    // The path stays in the set only while its own file is expanded, so siblings may place the
    // same prefab again. A throw skips the erase, but it also ends the Parse call that owns the
    // set.
    expanding.insert(path);
    try {
      // Places inside the nested file are counted from its own root, hence the empty start; the
      // catch below adds the outer place and the prefab's path.
      desc = ReadObject(inner, "", expanding);
    } catch (const DescriptionError& e) {
      // The inner place alone would read as a place in the outer file.
      throw DescriptionError(where + "/prefab",
                             "in '" + path + "' at " + (e.where.empty() ? "/" : e.where) + ": " + e.what());
    }
    expanding.erase(path);
    // Stored before ReadOverrides runs, so this placement's changes do not reach later ones. A
    // template that failed has thrown by now and is not cached.
    cache.emplace(key, desc);
  }
  ReadOverrides(j, where, desc, expanding);
  return desc;
}

// Parses a file into JSON, logging one line with the file and line:column on failure.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view source) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The parser counts bytes from 1, so byte 1 is offset 0; a byte of 0 also maps to the start of
    // the text.
    const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
    auto [line, column] = LineAndColumn(text, at);
    std::string what = e.what();
    if (auto p = what.find("parse error"); p != std::string::npos) what = what.substr(p);
    Log::Error(std::string(source) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what);
    return std::nullopt;
  }
}

void LogDescriptionError(std::string_view source, const DescriptionError& e) {
  Log::Error(std::string(source) + ": at " + (e.where.empty() ? "/" : e.where) + ": " + e.what());
}

// Looked up for every piece and effect the board makes: hashed, since the paths share long
// beginnings ("Prefabs/Cookies/...") that an ordered map compares again at every step.
struct PathHash {
  using is_transparent = void;
  // Together with std::equal_to<>, is_transparent lets find take a string_view without building a
  // string. The standard gives a string and a string_view of equal text the same hash.
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
// An empty optional records a failed load, so a bad path is read and logged once, not at every
// request.
std::unordered_map<std::string, std::optional<Prefab>, PathHash, std::equal_to<>>& Cache() {
  static std::unordered_map<std::string, std::optional<Prefab>, PathHash, std::equal_to<>> cache;
  return cache;
}

}  // namespace

std::optional<Prefab> Prefab::Parse(std::string_view text, std::string_view source) {
  auto json = ParseJson(text, source);
  if (!json) return std::nullopt;
  try {
    // The prefab's own path is in the set from the start, so a file that places itself is caught
    // at the first nested reference.
    std::set<std::string> expanding{std::string(source)};
    Prefab p;
    p.root_ = ReadObject(*json, "", expanding);
    return p;
  } catch (const DescriptionError& e) {
    LogDescriptionError(source, e);
    return std::nullopt;
  }
}

std::optional<Prefab> Prefab::Load(std::string_view resourcePath) {
  auto text = Resources::LoadText(resourcePath);
  if (!text) {
    Log::Error("no prefab '" + std::string(resourcePath) + "'");
    return std::nullopt;
  }
  return Parse(*text, resourcePath);
}

// The pointer stays valid while other prefabs are added, since unordered_map does not move its
// elements on a rehash; ClearCache ends its life.
const Prefab* Prefab::Get(std::string_view resourcePath) {
  auto& cache = Cache();
  auto it = cache.find(resourcePath);
  if (it == cache.end()) it = cache.emplace(std::string(resourcePath), Load(resourcePath)).first;
  return it->second ? &*it->second : nullptr;
}

namespace {
// Goes up with each ClearCache, so code that keeps a pointer from Get can compare values and fetch
// it again.
uint64_t g_cacheGeneration = 0;
}  // namespace

void Prefab::ClearCache() {
  Cache().clear();
  NestedCache().clear();
  ++g_cacheGeneration;
}

uint64_t Prefab::CacheGeneration() {
  return g_cacheGeneration;
}

GameObject* Prefab::Instantiate(World& world, GameObject* parent) const {
  return InstantiateDescription(world, root_, parent);
}

std::optional<SceneFile> SceneFile::Parse(std::string_view text, std::string_view source) {
  auto json = ParseJson(text, source);
  if (!json) return std::nullopt;
  try {
    if (!json->is_object() || !json->contains("objects") || !(*json)["objects"].is_array())
      throw DescriptionError("/objects", "a scene file needs an \"objects\" array");
    SceneFile scene;
    // One set serves the whole list, and each prefab leaves it once expanded, so many objects can
    // place the same one.
    std::set<std::string> expanding;
    const auto& list = (*json)["objects"];
    for (std::size_t i = 0; i < list.size(); ++i)
      scene.objects_.push_back(ReadObject(list[i], "/objects/" + std::to_string(i), expanding));
    return scene;
  } catch (const DescriptionError& e) {
    LogDescriptionError(source, e);
    return std::nullopt;
  }
}

std::optional<SceneFile> SceneFile::Load(std::string_view resourcePath) {
  auto text = Resources::LoadText(resourcePath);
  if (!text) {
    Log::Error("no scene file '" + std::string(resourcePath) + "'");
    return std::nullopt;
  }
  return Parse(*text, resourcePath);
}

void SceneFile::Instantiate(World& world) const {
  // One batch for the whole scene: every Awake sees every object of the scene.
  world.BeginBatch();
  // Each call opens and closes its own batch inside the outer one, so this relies on World batches
  // being nestable.
  for (const auto& desc : objects_) InstantiateDescription(world, desc, nullptr);
  world.EndBatch();
}

namespace {
// Creates the parent before its children, as CreateObject needs the parent, and keeps the children
// in file order. The active flag, layer and transform are set before the first component is
// attached.
GameObject* Build(World& world, const ObjectDescription& desc, GameObject* parent) {
  GameObject* o = world.CreateObject(desc.name, parent);
  o->SetActive(desc.active);
  o->SetLayer(desc.layer);
  o->SetLocalPosition(desc.position);
  o->SetLocalRotation(desc.rotation);
  o->SetLocalScale(desc.scale);
  for (const auto& c : desc.components) AddDescribedComponent(*o, c);
  for (const auto& child : desc.children) Build(world, child, o);
  return o;
}
}  // namespace

// The first use of a description creates the component, configures it from JSON and keeps a
// settings copy in `c`; later uses clone that copy and skip Configure. If CopySettings returns
// null, every use takes the long way.
Component* AddDescribedComponent(GameObject& object, const ObjectDescription::ComponentDescription& c) {
  if (c.configured) return object.AddComponent(c.configured->CopySettings());
  Component* comp = object.AddComponent(c.factory ? (*c.factory)() : ComponentRegistry::Create(c.type));
  comp->Configure(c.settings);
  // Taken before Awake, so the copy holds what the settings made and nothing else.
  c.configured = comp->CopySettings();
  return comp;
}

// The batch spans the whole tree, so it closes only after the last child and component have been
// added.
GameObject* InstantiateDescription(World& world, const ObjectDescription& desc, GameObject* parent) {
  world.BeginBatch();
  GameObject* o = Build(world, desc, parent);
  world.EndBatch();
  return o;
}

}  // namespace engine
