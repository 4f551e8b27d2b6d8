#pragma once
#include "engine/core/Component.h"
#include "scenes/MapWorlds.h"

// A button that leads to another world's map, named after the world it leads to ("BtnToWorld2").
// It shows only once that world is open; its press stores which world and which level the map
// shows next and fades to the map through the button's own scene transition.
class SwitchWorldController : public engine::Component {
 public:
  eWorldSelect pEFromWorld = eWorldSelect::WORLD_1;
  eWorldSelect pEToWorld = eWorldSelect::WORLD_1;

  void OnClickBtnSwitchWorld();

  void Configure(const nlohmann::json& settings) override;
  void Start() override;

 private:
  bool switching_ = false;
};
