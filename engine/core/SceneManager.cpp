#include "engine/core/SceneManager.h"

#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace engine {

void SceneManager::Register(std::string name, SceneBuilder builder) {
  builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::Exists(const std::string& name) const {
  return builders_.count(name) > 0 || Resources::Exists("Scenes/" + name);
}

void SceneManager::Load(const std::string& name) {
  if (!Exists(name)) {
    Log::Error("scene '" + name + "' is not registered and has no scene file");
    return;
  }
  pending_ = name;
}

void SceneManager::AddLoadedListener(std::function<void(const std::string&)> listener) {
  listeners_.push_back(std::move(listener));
}

namespace {

// The scene file last parsed under each resource path, with the text it was parsed from: the bot
// opens the same play scene for every game, and only a changed file is parsed again.
struct ParsedScene {
  std::string text;
  SceneFile scene;
};

const SceneFile* ParsedSceneFile(const std::string& path) {
  thread_local std::map<std::string, ParsedScene> parsed;
  const auto text = Resources::LoadText(path);
  if (!text) {
    Log::Error("no scene file '" + path + "'");
    return nullptr;
  }
  const std::string key = Resources::Root().string() + '\n' + path;
  if (auto hit = parsed.find(key); hit != parsed.end() && hit->second.text == *text)
    return &hit->second.scene;
  auto scene = SceneFile::Parse(*text, path);
  if (!scene) return nullptr;
  auto& entry = parsed[key];
  entry.text = *text;
  entry.scene = std::move(*scene);
  return &entry.scene;
}

}  // namespace

bool SceneManager::LoadNow(const std::string& name) {
  auto builder = builders_.find(name);
  const SceneFile* file = nullptr;
  if (builder == builders_.end()) {
    // Parse before anything is torn down: a broken scene file leaves the current scene running.
    file = ParsedSceneFile("Scenes/" + name);
    if (!file) return false;
  }
  for (GameObject* root : world_.Roots())
    if (!root->IsPersistent()) world_.Destroy(root);
  active_ = name;
  if (builder != builders_.end()) {
    builder->second(world_);
  } else {
    file->Instantiate(world_);
  }
  Log::Info("scene loaded: " + name);
  for (auto& l : listeners_) l(name);
  return true;
}

void SceneManager::ApplyPending() {
  if (!pending_) return;
  std::string name = std::move(*pending_);
  pending_.reset();
  LoadNow(name);
}

}  // namespace engine
