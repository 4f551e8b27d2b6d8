#include "engine/backend/sdl/GridCursor.h"

#include <SDL.h>

#include <cmath>

#include "engine/backend/sdl/SdlRuntime.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/render/UIEventSystem.h"

namespace engine::sdl {

void GridCursor::SetGrid(Grid grid) {
  grid_ = std::move(grid);
  armed_ = false;
  row_ = grid_.rows / 2;
  column_ = grid_.columns / 2;
  // Start on a real cell: the nearest one in reading order from the middle, else the first.
  if (grid_.cellCentre && !grid_.cellCentre(row_, column_)) {
    for (int i = 0; i < grid_.rows; ++i)
      for (int j = 0; j < grid_.columns; ++j)
        if (grid_.cellCentre(i, j)) {
          row_ = i;
          column_ = j;
          return;
        }
  }
}

bool GridCursor::OnKey(const KeyEvent& e) {
  if (grid_.rows <= 0 || grid_.columns <= 0 || !grid_.cellCentre) return false;
  if (!e.down)
    return e.key == Key::Left || e.key == Key::Right || e.key == Key::Up || e.key == Key::Down ||
           e.key == Key::Enter;
  int di = 0, dj = 0;
  switch (e.key) {
    case Key::Left:
      dj = -1;
      break;
    case Key::Right:
      dj = 1;
      break;
    case Key::Up:
      di = -1;
      break;
    case Key::Down:
      di = 1;
      break;
    case Key::Enter:
    case Key::Space:
      if (!e.repeat) armed_ = visible_ ? !armed_ : false;
      visible_ = true;
      return true;
    case Key::Escape:
      if (!armed_) return false;
      armed_ = false;
      return true;
    default:
      return false;
  }
  if (!visible_) {
    visible_ = true;  // the first arrow only shows where the cursor is
    return true;
  }
  if (armed_) {
    Swap(di, dj);
    armed_ = false;
  } else {
    Move(di, dj);
  }
  return true;
}

void GridCursor::Move(int di, int dj) {
  // Skip over holes; stay put when there is no cell that way.
  for (int i = row_ + di, j = column_ + dj; i >= 0 && j >= 0 && i < grid_.rows && j < grid_.columns;
       i += di, j += dj)
    if (grid_.cellCentre(i, j)) {
      row_ = i;
      column_ = j;
      return;
    }
}

Vec2 GridCursor::ToScreen(Vec3 world) const {
  Camera* cam = Camera::Main(world_);
  return cam ? cam->WorldToScreenPoint(world) : Vec2{world.x, world.y};
}

void GridCursor::Swap(int di, int dj) {
  auto from = grid_.cellCentre(row_, column_);
  if (!from || !staged_.empty()) return;
  // Rows count downwards, world y upwards.
  const Vec3 to = *from + Vec3{dj * grid_.cellSize, -di * grid_.cellSize, 0};
  staged_.push_back({PointerEvent::Kind::Press, ToScreen(*from)});
  staged_.push_back({PointerEvent::Kind::Move, ToScreen(to)});
  staged_.push_back({PointerEvent::Kind::Release, ToScreen(to)});
}

void GridCursor::BeforeFrame() {
  if (staged_.empty()) return;
  world_.Service<PointerInput>().Inject(staged_.front());
  staged_.pop_front();
}

namespace {

// A square frame `thick` wide whose outer edge is `half` from the centre.
void Frame(SDL_Renderer* r, Vec2 c, float half, float thick) {
  const SDL_FRect edges[4] = {
      {c.x - half, c.y - half, 2 * half, thick},
      {c.x - half, c.y + half - thick, 2 * half, thick},
      {c.x - half, c.y - half + thick, thick, 2 * (half - thick)},
      {c.x + half - thick, c.y - half + thick, thick, 2 * (half - thick)},
  };
  SDL_RenderFillRectsF(r, edges, 4);
}

}  // namespace

bool GridCursor::Covered() const {
  auto centre = grid_.cellCentre ? grid_.cellCentre(row_, column_) : std::nullopt;
  return centre && world_.Service<UIEventSystem>().Raycast(ToScreen(*centre)) != nullptr;
}

void GridCursor::Draw(FrameContext& frame) {
  if (!visible_ || !frame.camera || !grid_.cellCentre) return;
  auto centre = grid_.cellCentre(row_, column_);
  // Under a popup or a tutorial's panel the cell is not there to the player (nor to a press), and
  // the cursor is an overlay above every canvas: it waits until the cell shows again.
  if (!centre || Covered()) return;
  const Vec2 c = frame.camera->ToView(*centre);
  const float half = grid_.cellSize * frame.camera->pixelsPerUnit * 0.5f;
  // Bright colour between two dark edges: it stands out on the pale tiles, on every piece's colour
  // and on the dark frame of the board alike.
  const float band = std::max(4.0f, half * 0.13f);
  const float edge = std::max(2.0f, band * 0.35f);
  SDL_Renderer* r = frame.renderer;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  if (armed_) {
    // Picked up: the cell is lit as well, in the colour of the frame.
    SDL_SetRenderDrawColor(r, 255, 120, 190, 70);
    const SDL_FRect cell{c.x - half, c.y - half, 2 * half, 2 * half};
    SDL_RenderFillRectF(r, &cell);
  }
  SDL_SetRenderDrawColor(r, 40, 16, 4, 235);
  Frame(r, c, half + edge, band + 2 * edge);
  if (armed_)
    SDL_SetRenderDrawColor(r, 255, 70, 160, 255);
  else
    SDL_SetRenderDrawColor(r, 255, 208, 40, 255);
  Frame(r, c, half, band);
}

}  // namespace engine::sdl
