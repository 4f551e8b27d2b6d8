#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}

// Opens copies of one popup template on the popup canvas (the scene object "CanvasUIPopup"). The
// copy is named after the template with "(Clone)", which is how other code finds it again.
class PopupOpener : public engine::Component {
 public:
  std::string popupPrefab;  // template resource ("Prefabs/PlayScene/Popups/WinPopup")
  engine::ObjectHandle m_canvas;

  void Start() override;
  // Creates and shows a copy of the template; returns it (null when the template is missing).
  virtual engine::GameObject* OpenPopup();
  void Configure(const nlohmann::json& settings) override;

 protected:
  engine::GameObject* FindCanvas();
};

// Opens a copy of a popup template on the current scene's popup canvas ("CanvasUIPopup"), named
// after it with "(Clone)", unless such a copy is open already (then that one is returned). Null
// when the template or the canvas is missing.
engine::GameObject* OpenPopupOnce(const std::string& prefabPath);

// A price the player cannot pay: the free-coins popup of `opener` opens (once), or, where the
// scene has none, the unpaid price shakes.
void OfferFreeCoins(engine::ObjectHandle opener, engine::ObjectHandle unpaidPrice);
