#pragma once
#include <functional>

#include "engine/core/ChildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/Button.h"
#include "ui/AnimatedButton.h"

// The map's screens listen to whichever button their widget carries: an animated button (the
// popups and the fixed panels) or a plain one (buttons on the scroll content, where a swipe must
// scroll rather than press).
inline bool ListenToButton(engine::GameObject* o, std::function<void()> action) {
  if (!o) return false;
  if (auto* animated = o->GetComponent<AnimatedButton>()) {
    animated->AddListener(std::move(action));
    return true;
  }
  if (auto* button = o->GetComponent<engine::Button>()) {
    button->AddListener(std::move(action));
    return true;
  }
  return false;
}

inline bool ListenToButton(engine::ObjectHandle h, std::function<void()> action) {
  return ListenToButton(h.Get(), std::move(action));
}

// A button the player cannot press: greyed and deaf to presses.
void DisableButton(engine::GameObject* o);
// Closes a popup with the animation that suits where it is: the short one while it is still
// opening, the full one once it stands open.
void ClosePopupObject(engine::GameObject* popup);
// A music or sound switch of a settings popup, flipped by its own button.
void ListenToAudioSwitch(engine::GameObject* o);
