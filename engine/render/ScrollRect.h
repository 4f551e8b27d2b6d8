#pragma once
#include <functional>
#include <vector>

#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/PointerHandler.h"

namespace engine {

class RectTransform;

// A scroll view: the object's own RectTransform is the viewport, and `content` (a child with a
// RectTransform, named by the "content" setting) slides inside it. A drag moves the content with
// the finger; on release it glides on with the drag's speed, slowing by `decelerationRate` each
// second, and the wheel moves it `scrollSensitivity` canvas units a notch. The content is kept
// covering the viewport: `Elastic` lets a drag pull it past an edge with growing resistance and
// springs it back in about `elasticity` seconds, `Clamped` stops it at the edge, `Unrestricted`
// lets it go anywhere. Content smaller than the viewport stays where its pivot puts it.
//
// Presses between the content's buttons are caught by a raycast-target graphic on the viewport or
// the content (a clear Image will do); a RectMask2D on the viewport clips the content to it.
class ScrollRect : public Component, public PointerHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  ObjectHandle content;
  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to spring back, roughly
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the speed left after one second of gliding
  float scrollSensitivity = 50;     // canvas units per wheel notch
  Vec2 velocity;                    // of the content, canvas units per second

  // The content's anchored position.
  Vec2 ContentPosition() const;
  void SetContentPosition(Vec2 anchored);
  void StopMovement() { velocity = {}; }
  bool IsDragging() const { return dragging_; }
  // Runs with the content's anchored position on each frame the content has moved, whatever
  // moved it: a drag, a glide, a spring, SetContentPosition or code moving the content itself.
  void AddValueChangedListener(std::function<void(Vec2)> listener) {
    listeners_.push_back(std::move(listener));
  }

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Update() override;

  bool HandlesDrag() const override { return true; }
  void OnPotentialDrag() override { StopMovement(); }
  void OnBeginDrag() override;
  void OnDrag(Vec2 screenDelta) override;
  void OnEndDrag() override { dragging_ = false; }
  void OnScroll(Vec2 wheel) override;

 private:
  RectTransform* ContentRect() const;
  // How far the content, moved by `delta`, would have to move back to cover the viewport again
  // (zero on axes that do not scroll, and when unrestricted).
  Vec2 Offset(Vec2 delta) const;
  Vec2 ViewSize() const;
  Vec2 ScreenToContentDelta(Vec2 screenDelta) const;
  void Notify();

  ChildPaths paths_;
  std::vector<std::function<void(Vec2)>> listeners_;
  bool dragging_ = false;
  Vec2 dragStart_, dragMoved_;
  Vec2 previous_;  // content position after the last Update, for the drag's speed
  Vec2 notified_;
  bool known_ = false;  // notified_ holds a position
};

}  // namespace engine
