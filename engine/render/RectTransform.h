#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// The layout rectangle of an interface object, in its parent's canvas units. Anchors are
// fractions of the parent rectangle; the object's local position is the anchor reference point
// plus `AnchoredPosition`, so tweens may move the object's position freely. A parent without a
// RectTransform is taken as the whole canvas.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  // Size in canvas units.
  Vec2 Size() const;
  // The rectangle in the object's own space (pivot at 0): x, y of the lower-left corner, w, h.
  struct Rect {
    float x, y, w, h;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  };
  Rect LocalRect() const;
  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);
  // Keeps the anchored position when the parent's size changes.
  void Relayout();
  // True when a world point lies inside the rectangle.
  bool ContainsWorldPoint(Vec3 world) const;

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;

 private:
  Vec2 ParentSize() const;
  Vec2 AnchorReference() const;
  Vec2 lastReference_;
  bool placed_ = false;
};

}  // namespace engine
