#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ease.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class SpriteRenderer;
class Graphic;

// A one-shot animation of keyed tracks over a fixed life: the opacity of the object's sprites and
// graphics, its scale (uniform and per axis) and a turn added to the rotation it was placed with.
// Played effects carry it so their whole life is data: they burst, sweep and fade on their own and,
// with `destroyAtEnd`, leave nothing behind.
//
// A track is a list of keys [time, value] or [time, value, "ease"], time in 0..1 of `duration`;
// the ease (linear when not given) shapes the segment that ends at its key. Before the first key
// and after the last the track holds the end value; an empty track leaves its value alone.
// Opacity and scales multiply what the object had when it was made, the turn adds to the rotation
// it had when the animation started. With `loop` the life starts over at its end, for ever (a
// pulse that lasts as long as its object): it is never destroyed at the end, having none.
class CurveAnimation : public Component {
 public:
  struct Key {
    float time = 0;
    float value = 0;
    Ease ease = Ease::Linear;
  };
  using Track = std::vector<Key>;

  float duration = 1;
  bool destroyAtEnd = true;
  bool loop = false;
  Track alpha, scale, scaleX, scaleY, rotation;

  static float Sample(const Track& track, float progress, float fallback);
  // 0 at the start, 1 at the end of the life.
  float Progress() const;
  bool Finished() const { return Progress() >= 1; }

  void Configure(const nlohmann::json& settings) override;
  std::unique_ptr<Component> CopySettings() const override { return std::make_unique<CurveAnimation>(*this); }
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Apply();
  float time_ = 0;
  Vec3 baseScale_ = Vec3::One();
  float baseRotation_ = 0;
  bool placed_ = false;
  std::vector<std::pair<Ref<SpriteRenderer>, float>> sprites_;
  std::vector<std::pair<Ref<Graphic>, float>> graphics_;
};

}  // namespace engine
