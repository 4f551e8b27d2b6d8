#pragma once
#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The first scene: the studio's logo shows from black and goes back to black, then the home scene
// takes over through the splash object's SceneTransition.
class SplashSceneScript : public engine::Component {
 public:
  engine::ObjectHandle imgFade;  // full-screen black image whose alpha fades

  void Configure(const nlohmann::json& settings) override { paths_.Keep(settings); }
  void Awake() override;
  void Start() override;

 private:
  engine::Sequence Run();
  engine::Sequence FadeIn();
  engine::Sequence FadeOut();
  void SetFadeAlpha(float alpha);

  engine::ChildPaths paths_;
  float alpha_ = 1;
};
