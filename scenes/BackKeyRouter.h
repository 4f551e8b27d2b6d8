#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

// What the back key (Escape on the desktop) means in a scene. An open popup comes first: the
// topmost one is closed through its own close button, and a popup without one (the target popup)
// keeps the key to itself. Otherwise the scene's action runs: open a popup through a PopupOpener
// (the play scene's pause popup, the home screen's quit question), or fade to a scene (the map
// goes home). During a fade the key does nothing.
class BackKeyRouter : public engine::Component {
 public:
  enum class Action { None, Popup, Scene };
  Action action = Action::None;
  std::string popupCanvas = "CanvasUIPopup";
  std::string opener;  // object path of the PopupOpener, for Action::Popup
  std::string scene;   // target of Action::Scene
  float duration = 1;
  engine::Color color{0, 0, 0, 1};

  // The topmost popup open on the popup canvas (not already closing), or null.
  engine::GameObject* TopmostPopup() const;
  // Runs what back means now; false when it means nothing here.
  bool Back();

  void Configure(const nlohmann::json& settings) override;
  void Update() override;
};
