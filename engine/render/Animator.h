#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Named animation states (a popup's "Open", "Opened", "Close", "Closed"). A state lasts its
// duration, scales its object from `scaleFrom` to `scaleTo` on the way (eased out), and then
// moves on to its `next` state when it has one.
class Animator : public Component {
 public:
  struct State {
    std::string name;
    float duration = 0;
    std::string next;
    float scaleFrom = 1, scaleTo = 1;
  };
  std::vector<State> states;

  void Play(std::string_view state);
  const std::string& CurrentStateName() const { return current_; }
  bool IsInState(std::string_view state) const { return current_ == state; }
  float StateTime() const { return time_; }

  void Configure(const nlohmann::json& settings) override;
  void OnEnable() override;
  void Update() override;

 private:
  const State* Find(std::string_view name) const;
  void Apply();
  std::string current_;
  float time_ = 0;
  Vec3 baseScale_ = Vec3::One();
  bool haveBase_ = false;
};

// A burst or stream of particles, played on demand; the window draws it, the logic only needs to
// know whether it is playing.
class ParticleEffect : public Component {
 public:
  float duration = 1;
  bool loop = false;
  bool playOnAwake = true;
  int count = 16;
  float speed = 2, lifetime = 0.6f, size = 0.2f;
  Color color = Color::White();
  std::string sprite;

  void Play();
  void Stop() { playing_ = false; }
  bool IsPlaying() const { return playing_; }
  float Time() const { return time_; }

  void Configure(const nlohmann::json& settings) override;
  std::unique_ptr<Component> CopySettings() const override { return std::make_unique<ParticleEffect>(*this); }
  void Start() override;
  void Update() override;

 private:
  bool playing_ = false;
  float time_ = 0;
};

}  // namespace engine
