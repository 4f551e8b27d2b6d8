#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ease.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

struct Time;
class GameObject;
using TweenId = uint64_t;

struct TweenOptions {
  std::string name;  // for stopping by name
  float time = 1;    // seconds
  float delay = 0;   // seconds before the first step
  Ease ease = Ease::EaseOutExpo;
  bool local = false;                   // move in the parent's space instead of world space
  bool moveToPath = true;               // a path starts from the object's position at the first step
  bool pathSpline = true;               // curve through the path points; false: straight segments
  std::function<void()> onStart;        // at the first step, never inside the call that made the tween
  std::function<void()> onComplete;     // after the last step has set the final value
  std::function<void(float)> onUpdate;  // value tweens: the current value each step
  // Only looks depend on the steps in between (a counting score text): a headless clock may
  // jump over them; the last step still comes with the final value.
  bool cosmetic = false;
};

enum class TweenKind : uint8_t {
  Move,
  MovePath,
  Scale,
  Rotate,
  PunchPosition,
  PunchScale,
  PunchRotation,
  ShakePosition,
  ShakeScale,
  ShakeRotation,
  Value,
};

// Runs every tween of a world once per frame. A tween is bound weakly to its object: it is
// dropped without callbacks when the object dies. Starting a move, scale or rotation on an object
// replaces a running tween of the same kind there, so two tweens never fight over one value.
class TweenSystem {
 public:
  explicit TweenSystem(const Time& time) : time_(time) {}

  TweenId MoveTo(GameObject* target, Vec3 to, TweenOptions options);
  TweenId MoveBy(GameObject* target, Vec3 amount, TweenOptions options);
  TweenId MovePath(GameObject* target, std::vector<Vec3> path, TweenOptions options);
  TweenId ScaleTo(GameObject* target, Vec3 to, TweenOptions options);
  TweenId RotateTo(GameObject* target, float degrees, TweenOptions options);
  TweenId RotateBy(GameObject* target, float degrees, TweenOptions options);
  TweenId PunchPosition(GameObject* target, Vec3 amount, TweenOptions options);
  TweenId PunchScale(GameObject* target, Vec3 amount, TweenOptions options);
  TweenId PunchRotation(GameObject* target, float degrees, TweenOptions options);
  TweenId ShakePosition(GameObject* target, Vec3 amount, TweenOptions options);
  TweenId ShakeScale(GameObject* target, Vec3 amount, TweenOptions options);
  TweenId ShakeRotation(GameObject* target, float degrees, TweenOptions options);
  // Tweens a number from `from` to `to`, reported through options.onUpdate; bound to `owner`.
  TweenId ValueTo(GameObject* owner, float from, float to, TweenOptions options);

  void Stop(TweenId id);
  void Stop(GameObject* target);
  void Stop(GameObject* target, std::string_view name);
  void StopByName(std::string_view name);
  bool IsRunning(TweenId id) const;
  int Count(const GameObject* target) const;
  int Count() const;
  // Game time of the next step that matters: a tween not yet started needs the next frame; a running
  // one needs the frame of its end (positions in between are only looks).
  double NextEventTime() const;

  void Update(float dt);
  void DropDead();

 private:
  struct Tween {
    TweenId id = 0;
    TweenKind kind = TweenKind::Move;
    ObjectHandle target;
    TweenOptions options;
    Vec3 from, to, amount, base;
    float fromAngle = 0, toAngle = 0, baseAngle = 0;
    std::vector<Vec3> path;
    uint64_t createdFrame = 0;
    float elapsed = 0;
    bool started = false;
    bool dead = false;
  };

  TweenId Add(Tween tween);
  void Begin(Tween& t, GameObject& o);
  void Apply(Tween& t, GameObject& o, float progress);
  Vec3 PathPoint(const Tween& t, float u) const;

  const Time& time_;
  std::vector<Tween> tweens_;
  std::vector<Tween> added_;
  TweenId nextId_ = 1;
  bool updating_ = false;
};

// The damped oscillation of a punch: 0 at both ends, peaks early and settles.
float PunchCurve(float t);

}  // namespace engine
