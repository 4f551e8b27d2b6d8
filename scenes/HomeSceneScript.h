#pragma once
#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The title screen: the start button leads to the world map through the SceneTransition on the
// same object; the title hides the developer screen's tap area, the rest of the screen resets it.
class HomeSceneScript : public engine::Component {
 public:
  engine::ObjectHandle objMoreBtn;  // the more-games button

  void TouchStartClick();

  void Configure(const nlohmann::json& settings) override { paths_.Keep(settings); }
  void Awake() override;

 private:
  engine::ChildPaths paths_;
};
