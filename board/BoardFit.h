#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

class Board;

// Places the board in the room the play screen leaves it, as large as fits: between the lowest of
// the interface objects named in `above` and the highest of those in `below` (each counted only
// where it reaches over the board's columns), and within the safe area's sides. The board's
// object is scaled (never past kMaxScale) and moved up or down; the rules see nothing of it, as
// pieces, cells and their effects are the board's children and the pointer finds pieces by their
// colliders. It runs once, when the scene starts: the screen and the interface's layout are set.
class BoardFit : public engine::Component {
 public:
  static constexpr float kMaxScale = 1.3f;
  static constexpr float kMinScale = 0.6f;
  // What the board needs round its cells, in its own units: its frame and a little air.
  static constexpr float kMargin = 0.3f;

  std::vector<std::string> above, below;

  // A rectangle in world units: the safe area, or an interface object's place.
  struct Box {
    float left, right, bottom, top;
  };
  struct Placement {
    float scale, y;
  };
  // The largest scale (in steps of a hundredth) at which a board of `rows` x `columns` cells fits
  // the safe area between the objects above and below that reach over its width at that scale,
  // and its height, centred in that room; kMinScale where none fits.
  static Placement Fit(const Box& safe, const std::vector<Box>& above, const std::vector<Box>& below,
                       int rows, int columns);

  void Configure(const nlohmann::json& settings) override;
  void Start() override;
};
