/*
 * Decides what one press of the back key does. A running transition blocks it, an open popup has
 * its close button pressed, and only when no popup is open does the configured action open one or
 * load a scene. Update marks the key as used only when Back returns true, so a press that found
 * nothing to do stays unused.
 */
#include "scenes/BackKeyRouter.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/KeyInput.h"
#include "engine/render/PointerHandler.h"
#include "scenes/flow/Transition.h"
#include "ui/Popup.h"
#include "ui/PopupOpener.h"

namespace {

// Takes the first live, enabled component that handles pointers, so a button whose handler is
// disabled is not pressed.
engine::PointerHandler* HandlerOf(engine::GameObject* o) {
  for (const auto& c : o->Components())
    if (!c->IsDestroyed() && c->IsActiveAndEnabled())
      if (auto* h = dynamic_cast<engine::PointerHandler*>(c.get())) return h;
  return nullptr;
}

// Close buttons sit anywhere in a popup (on its frame, beside its title).
engine::GameObject* Descendant(const engine::GameObject& root, const std::string& name) {
  // Depth first: a child's whole subtree is searched before its next sibling. Inactive objects are
  // returned too, and PressClose checks for them.
  for (engine::GameObject* c : root.Children()) {
    if (c->IsDestroyed()) continue;
    if (c->Name() == name) return c;
    if (engine::GameObject* found = Descendant(*c, name)) return found;
  }
  return nullptr;
}

// The popup's own close button, pressed as a tap would: the popup closes its way (its sound, its
// animation, what closing means to it).
bool PressClose(engine::GameObject& popup) {
  // "CloseButton" is tried before "Close"; if the first is missing, inactive or has no handler,
  // the second gets its turn.
  for (const char* name : {"CloseButton", "Close"}) {
    engine::GameObject* button = Descendant(popup, name);
    if (!button || !button->ActiveInHierarchy()) continue;
    if (engine::PointerHandler* h = HandlerOf(button)) {
      h->OnPointerDown();
      h->OnPointerUp();
      h->OnPointerClick();
      return true;
    }
  }
  return false;
}

}  // namespace

void BackKeyRouter::Configure(const nlohmann::json& s) {
  std::string kind;
  if (engine::ReadSetting(s, "action", kind)) {
    // An unknown word is logged and leaves the action as it was.
    if (kind == "popup")
      action = Action::Popup;
    else if (kind == "scene")
      action = Action::Scene;
    else if (kind == "none")
      action = Action::None;
    else
      engine::Log::Warning("BackKeyRouter: unknown action '" + kind + "' (popup, scene or none)");
  }
  engine::ReadSetting(s, "popupCanvas", popupCanvas);
  engine::ReadSetting(s, "opener", opener);
  engine::ReadSetting(s, "scene", scene);
  engine::ReadSetting(s, "duration", duration);
  engine::ReadSetting(s, "color", color);
}

engine::GameObject* BackKeyRouter::TopmostPopup() const {
  engine::GameObject* canvas = GetWorld().Find(popupCanvas);
  if (!canvas) return nullptr;
  const auto& children = canvas->Children();
  // Walks the children backwards, treating the last as topmost. Popups already closing are passed
  // over: with A below a closing B, the press goes to A. Only direct children of the canvas count.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    engine::GameObject* o = *it;
    if (o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
    if (const Popup* popup = o->GetComponent<Popup>(); popup && !popup->IsClosing()) return o;
  }
  return nullptr;
}

bool BackKeyRouter::Back() {
  // A second press during a scene change must not start another load or close a popup; the key
  // stays unused.
  if (Transition::Running()) return false;
  if (engine::GameObject* popup = TopmostPopup()) {
    PressClose(*popup);
    return true;  // a popup without a close button keeps the key: it is not the scene's to take
  }
  switch (action) {
    case Action::Popup:
      // If the opener object or its PopupOpener is not found, nothing opens and the key is left
      // unused.
      if (engine::GameObject* o = GetWorld().Find(opener))
        if (auto* popupOpener = o->GetComponent<PopupOpener>()) {
          popupOpener->OpenPopup();
          return true;
        }
      return false;
    case Action::Scene:
      Transition::LoadLevel(scene, duration, color);
      return true;
    case Action::None:
      return false;
  }
  return false;
}

void BackKeyRouter::Update() {
  engine::KeyInput& keys = GetWorld().Service<engine::KeyInput>();
  if (!keys.BackPressed()) return;
  if (Back()) keys.UseBack();
}
