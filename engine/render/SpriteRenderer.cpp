/*
 * Reads the settings of sprite renderers and sprite masks from JSON and resolves the names in
 * them. A sorting layer is kept as a name and turned into an index on request, so a later
 * SortingLayers::Set takes effect without configuring again. SpriteOfPrefab reads a prefab's
 * stored settings instead of a live component.
 */
#include "engine/render/SpriteRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/render/SortingLayers.h"

namespace engine {

MaskInteraction MaskInteractionFromName(const std::string& name, MaskInteraction fallback) {
  if (name == "none") return MaskInteraction::None;
  if (name == "inside") return MaskInteraction::VisibleInsideMask;
  if (name == "outside") return MaskInteraction::VisibleOutsideMask;
  Log::Warning("unknown mask interaction '" + name + "' (expected none, inside or outside)");
  return fallback;
}

int SpriteRenderer::SortingLayerIndex() const {
  return SortingLayers::Index(sortingLayerName);
}

void SpriteRenderer::Configure(const nlohmann::json& s) {
  ReadSetting(s, "sprite", sprite);
  ReadSetting(s, "color", color);
  ReadSetting(s, "sortingLayer", sortingLayerName);
  ReadSetting(s, "order", sortingOrder);
  ReadSetting(s, "size", size);
  ReadSetting(s, "flipX", flipX);
  ReadSetting(s, "flipY", flipY);
  std::string mask;
  // The current value goes in as the fallback, so a misspelt name logs a warning and leaves the
  // interaction as it was.
  if (ReadSetting(s, "maskInteraction", mask))
    maskInteraction = MaskInteractionFromName(mask, maskInteraction);
}

void SpriteMask::Configure(const nlohmann::json& s) {
  ReadSetting(s, "sprite", sprite);
  ReadSetting(s, "size", size);
  ReadSetting(s, "isCustomRange", isCustomRange);
  ReadSetting(s, "frontSortingLayer", frontSortingLayerName);
  ReadSetting(s, "frontSortingOrder", frontSortingOrder);
  ReadSetting(s, "backSortingLayer", backSortingLayerName);
  ReadSetting(s, "backSortingOrder", backSortingOrder);
}

std::string SpriteOfPrefab(const std::string& prefabPath) {
  if (prefabPath.empty()) return {};
  const Prefab* prefab = Prefab::Get(prefabPath);
  if (!prefab) return {};
  // The first root component with a string sprite wins; one whose sprite is missing or not a
  // string is passed over, and children are not searched.
  for (const auto& c : prefab->Root().components)
    if ((c.type == "SpriteRenderer" || c.type == "Image") && c.settings.contains("sprite") &&
        c.settings["sprite"].is_string())
      return c.settings["sprite"].get<std::string>();
  return {};
}

}  // namespace engine
