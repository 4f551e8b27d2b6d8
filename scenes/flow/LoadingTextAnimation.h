#pragma once
#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

// "Loading ." "Loading .." "Loading ..." "Loading .." round and round under the loading picture.
class LoadingTextAnimation : public engine::Component {
 public:
  static constexpr double delay = 0.1;
  engine::Ref<engine::Text> loadingText;
  std::deque<std::string> loadingTextStates;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Sequence Animate();
};

// Turns the loading picture steadily while enabled.
class LoadingSpin : public engine::Component {
 public:
  float degreesPerSecond = -180;  // clockwise

  void Configure(const nlohmann::json& settings) override;
  void Update() override;
};
