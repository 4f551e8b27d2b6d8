#pragma once
#include <deque>
#include <functional>
#include <optional>

#include "engine/backend/sdl/RenderLayer.h"
#include "engine/input/PointerInput.h"

namespace engine::sdl {

struct KeyEvent;

// Play with the keyboard on any grid of cells the game lays out in its world: the arrow keys move a
// highlighted cell, Enter arms it, and the next arrow drags it onto its neighbour that way. The
// drag goes through the engine's pointer input exactly as a mouse's would (press on the cell, a
// move towards the neighbour on the next frame, release on the one after), so the game sees no
// difference between the two.
class GridCursor : public RenderLayer {
 public:
  struct Grid {
    int rows = 0, columns = 0;
    // Centre of a cell in world units, nullopt where the grid has a hole.
    std::function<std::optional<Vec3>(int row, int column)> cellCentre;
    float cellSize = 1;  // world units between neighbouring centres
  };

  explicit GridCursor(World& world) : world_(world) {}

  void SetGrid(Grid grid);
  // Arrow keys and Enter; true when the key was used. Escape disarms an armed cell.
  bool OnKey(const KeyEvent& e);
  // Feeds the next staged pointer event; call once per frame before the world steps.
  void BeforeFrame();
  void Draw(FrameContext& frame) override;

  int Row() const { return row_; }
  int Column() const { return column_; }
  bool Armed() const { return armed_; }
  bool Visible() const { return visible_; }
  bool Busy() const { return !staged_.empty(); }
  // An interface object lies over the highlighted cell: the cursor is not drawn there.
  bool Covered() const;

 private:
  void Move(int di, int dj);
  void Swap(int di, int dj);
  Vec2 ToScreen(Vec3 world) const;

  World& world_;
  Grid grid_;
  int row_ = 0, column_ = 0;
  bool armed_ = false, visible_ = false;
  std::deque<PointerEvent> staged_;
};

}  // namespace engine::sdl
