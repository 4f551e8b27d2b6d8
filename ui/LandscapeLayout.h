#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// On a screen wider than tall, moves the play screen's panels that sit under the board in
// portrait (the boosters, the hint button) to the sides, where a landscape screen has room to
// spare, so the board can take the whole height below the top bar. Each place names an interface
// object by its path from the scene's root and gives it new anchors, an anchored position and,
// where it changes shape (a row of buttons turned into a column), a new size. On a portrait or
// square screen nothing moves. It has to run before the board is fitted, so its object comes
// before the board's fitter in the scene (Start runs in creation order).
class LandscapeLayout : public engine::Component {
 public:
  struct Place {
    std::string path;
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};  // zero: keeps its size
  };
  std::vector<Place> places;

  void Configure(const nlohmann::json& settings) override;
  void Start() override;
};
