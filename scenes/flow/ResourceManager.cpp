/*
 * Redirects picture references of a scene to replacement files. Configure collects the pairs,
 * Awake starts Replace, and Replace adds the size prefix and sets an alias for each file it can
 * locate.
 */
#include "scenes/flow/ResourceManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"

std::string ResourceManager::Prefix(int screenHeight) {
  return screenHeight < kSmallScreenHeight ? "360p/" : "";
}

void ResourceManager::Configure(const nlohmann::json& s) {
  if (!s.is_object() || !s.contains("ReplacementTextures")) return;
  const auto& list = s["ReplacementTextures"];
  if (!list.is_array()) {
    engine::Log::Warning("ResourceManager: 'ReplacementTextures' must be a list");
    return;
  }
  ReplacementTextures.clear();
  for (const auto& entry : list) {
    MyTexture t;
    engine::ReadSetting(entry, "TextAssetPath", t.TextAssetPath);
    engine::ReadSetting(entry, "TextureRef", t.TextureRef);
    // An entry lacking either path is dropped, so Replace can rely on both being filled.
    if (!t.TextAssetPath.empty() && !t.TextureRef.empty()) ReplacementTextures.push_back(std::move(t));
  }
}

void ResourceManager::Awake() {
  StartSequence(Replace(), "Replace");
}

engine::Sequence ResourceManager::Replace() {
  const std::string prefix = Prefix(GetWorld().Service<engine::Screen>().height);
  for (std::size_t k = 0; k < ReplacementTextures.size(); ++k) {
    // Copied because the sequence pauses inside the loop, and a reference into the list would
    // dangle if Configure refilled it meanwhile. The pause also spreads the work to one alias a
    // frame.
    const MyTexture t = ReplacementTextures[k];
    const std::string path = prefix + t.TextAssetPath;
    // A missing replacement leaves the scene's own picture.
    if (engine::Resources::Locate(path, {".svg", ".png"})) {
      engine::Resources::SetAlias(t.TextureRef, path);
      co_await engine::NextFrame();
    }
  }
}
