#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/PointerHandler.h"
#include "scenes/MapWorlds.h"

class MapScene;

// One level button of the map. Its level comes from its place among the level container's
// children and the world shown; its look (status picture, number, stars) is set once when it
// starts, so a map of 500 buttons costs nothing per frame. It takes its own presses: a press
// shrinks it a little (not a locked one), and a click on release, which a swipe over it cancels,
// chooses the level.
class UILevel : public engine::Component, public engine::PointerHandler {
 public:
  int level = 0;
  MAP_LEVEL_STATUS status = MAP_LEVEL_STATUS::LOCKED;
  engine::ObjectHandle background, number, star1, star2, star3, button;
  std::string Particle;  // effect template shown on the current level
  engine::Ref<MapScene> scriptComponent;

  void LevelClick();

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;
  void OnPointerDown() override;
  void OnPointerUp() override;
  void OnPointerClick() override { LevelClick(); }

 private:
  void ShowStars(int stars);
};
