#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// Draws one sprite at its object's transform. The sprite is a resource path without extension
// ("Sprites/Items/cookie_blue"); `size` is the drawn size in world units before the object's scale.
class SpriteRenderer : public Component {
 public:
  std::string sprite;
  Color color = Color::White();
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  MaskInteraction maskInteraction = MaskInteraction::None;
  Vec2 size{1, 1};
  bool flipX = false, flipY = false;

  float Alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  int SortingLayerIndex() const;

  void Configure(const nlohmann::json& settings) override;
  std::unique_ptr<Component> CopySettings() const override { return std::make_unique<SpriteRenderer>(*this); }
};

// Limits the sprites that interact with masks to the mask's shape. Only sprites whose sorting
// position lies in (back, front] are masked when `isCustomRange` is set; otherwise all are.
class SpriteMask : public Component {
 public:
  std::string sprite;
  Vec2 size{1, 1};
  bool isCustomRange = false;
  std::string frontSortingLayerName = "Default";
  int frontSortingOrder = 0;
  std::string backSortingLayerName = "Default";
  int backSortingOrder = 0;

  void Configure(const nlohmann::json& settings) override;
};

// The sprite a prefab's root shows (its SpriteRenderer or Image setting); empty when none.
std::string SpriteOfPrefab(const std::string& prefabPath);

MaskInteraction MaskInteractionFromName(const std::string& name, MaskInteraction fallback);

}  // namespace engine
