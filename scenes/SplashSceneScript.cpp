/*
 * Plays the splash as one timed sequence: Run starts FadeIn, waits, starts FadeOut, waits, then
 * triggers the SceneTransition on the same object. Both fades count in the shared alpha_, so they
 * must not overlap; each takes about one second, well inside its two-second wait.
 */
#include "scenes/SplashSceneScript.h"

#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "scenes/flow/FirstRunNotifications.h"
#include "scenes/flow/SceneTransition.h"

void SplashSceneScript::Awake() {
  paths_.Bind(Object(), "imgFade", imgFade);
  ScheduleFirstRunNotifications();
}

void SplashSceneScript::Start() {
  StartSequence(Run(), "Splash");
}

void SplashSceneScript::SetFadeAlpha(float alpha) {
  if (auto* image = engine::ComponentOf<engine::Image>(imgFade)) image->color = {0, 0, 0, alpha};
}

engine::Sequence SplashSceneScript::FadeIn() {
  for (alpha_ = 1; alpha_ > 0;) {
    // The last step can carry alpha_ below 0, so the image gets a clamped copy while the loop
    // tests the raw value.
    alpha_ -= GetWorld().GetTime().deltaTime;
    SetFadeAlpha(engine::Clamp01(alpha_));
    co_await engine::NextFrame();
  }
}

engine::Sequence SplashSceneScript::FadeOut() {
  for (alpha_ = 0; alpha_ < 1;) {
    alpha_ += GetWorld().GetTime().deltaTime;
    SetFadeAlpha(engine::Clamp01(alpha_));
    co_await engine::NextFrame();
  }
}

engine::Sequence SplashSceneScript::Run() {
  SetFadeAlpha(1);
  // The waits count from the start of each fade, not from its end.
  StartSequence(FadeIn(), "FadeIn");
  co_await engine::Seconds(2.0);
  StartSequence(FadeOut(), "FadeOut");
  co_await engine::Seconds(2.0);
  if (auto* transition = Object().GetComponent<SceneTransition>()) transition->PerformTransition();
}
