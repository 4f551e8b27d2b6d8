/*
 * Connects the title screen's press areas in Awake and afterwards just reacts to them. The start
 * press goes through TouchStartClick to PerformTransition, the other two go straight to the
 * SceneTransition.
 */
#include "scenes/HomeSceneScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Button.h"
#include "scenes/flow/SceneTransition.h"
#include "ui/AnimatedButton.h"

namespace {

// Both kinds of button take the same listener: the animated ones for what the player sees as a
// button, the plain ones for invisible areas.
template <class F>
void OnPress(engine::ObjectHandle handle, F listener) {
  engine::GameObject* o = handle.Get();
  if (!o) return;
  // An object that carries both components gets the listener on both.
  if (auto* animated = o->GetComponent<AnimatedButton>()) animated->AddListener(listener);
  if (auto* plain = o->GetComponent<engine::Button>()) plain->AddListener(listener);
}

}  // namespace

void HomeSceneScript::Awake() {
  paths_.Bind(Object(), "objMoreBtn", objMoreBtn);
  if (engine::GameObject* more = objMoreBtn.Get()) more->SetActive(true);
  engine::ObjectHandle start, hidden, outside;
  paths_.Bind(Object(), "startButton", start);
  paths_.Bind(Object(), "hiddenArea", hidden);
  paths_.Bind(Object(), "outsideArea", outside);
  const engine::Ref<HomeSceneScript> self(this);
  OnPress(start, [self] {
    if (HomeSceneScript* home = self.Get()) home->TouchStartClick();
  });
  // Looked up once for both tap areas, so the SceneTransition must already be on the object when
  // Awake runs. TouchStartClick looks it up again on each press.
  const engine::Ref<SceneTransition> transition(Object().GetComponent<SceneTransition>());
  OnPress(hidden, [transition] {
    if (SceneTransition* t = transition.Get()) t->ClickInside();
  });
  OnPress(outside, [transition] {
    if (SceneTransition* t = transition.Get()) t->ClickOutSide();
  });
}

void HomeSceneScript::TouchStartClick() {
  if (auto* transition = Object().GetComponent<SceneTransition>()) transition->PerformTransition();
}
