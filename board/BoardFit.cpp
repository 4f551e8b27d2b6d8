/*
 * Scales the board and sets its height on the screen so that it fits the safe area between the
 * objects listed above and below it. Start turns the screen rectangles into world boxes and
 * applies the result, while Fit works on numbers alone. It runs once, so the board must have its
 * rows and columns by then; otherwise its scale and position stay untouched.
 */
#include "board/BoardFit.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "board/Board.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/render/ScreenRect.h"

void BoardFit::Configure(const nlohmann::json& s) {
  engine::ReadSetting(s, "above", above);
  engine::ReadSetting(s, "below", below);
}

BoardFit::Placement BoardFit::Fit(const Box& safe, const std::vector<Box>& above,
                                  const std::vector<Box>& below, int rows, int columns) {
  const float width = static_cast<float>(columns) * Board::kNodeSize + 2 * kMargin;
  const float height = static_cast<float>(rows) * Board::kNodeSize + 2 * kMargin;
  Placement p{kMinScale, 0};
  // Tries scales from the largest down in steps of 0.01. The smallest is returned even if the
  // board does not fit, which also ends the loop.
  for (int step = 0;; ++step) {
    const float scale = kMaxScale - 0.01f * static_cast<float>(step);
    const bool last = scale <= kMinScale + 1e-4f;
    // Recomputed for each scale, because a smaller board may no longer reach a box. With half at
    // 3, a box from 2.5 to 3.5 limits the height and one from 3.2 to 4 does not.
    const float half = width * scale / 2;
    // A button beside the board (a landscape screen) leaves the board its height.
    float top = safe.top, bottom = safe.bottom;
    for (const Box& b : above)
      if (b.left < half && b.right > -half) top = std::min(top, b.bottom);
    for (const Box& b : below)
      if (b.left < half && b.right > -half) bottom = std::max(bottom, b.top);
    // The cells' middle lies kCellsCentreY above the board's origin (Board::CalculateFirstNodePosition).
    p = {last ? kMinScale : scale, (top + bottom) / 2 - Board::kCellsCentreY * (last ? kMinScale : scale)};
    // Width is held against the safe area, height against the remaining gap: top 4 and bottom -2
    // leave 6, so a height of 8 needs a scale of 0.75 or less.
    if (last || (2 * half <= safe.right - safe.left && height * scale <= top - bottom)) return p;
  }
}

void BoardFit::Start() {
  engine::World& w = GetWorld();
  Board* board = w.FindComponent<Board>();
  engine::Camera* cam = engine::Camera::Main(w);
  if (!board || !cam || board->Rows() <= 0 || board->Columns() <= 0) return;
  const engine::Screen& screen = w.Service<engine::Screen>();
  const auto box = [cam](float x, float y, float width, float height) {
    const engine::Vec3 a = cam->ScreenToWorldPoint({x, y + height}),
                       b = cam->ScreenToWorldPoint({x + width, y});
    return Box{a.x, b.x, a.y, b.y};
  };
  const Box safe = box(static_cast<float>(screen.safeX), static_cast<float>(screen.safeY),
                       static_cast<float>(screen.safeWidth), static_cast<float>(screen.safeHeight));
  const auto boxes = [&](const std::vector<std::string>& paths) {
    std::vector<Box> out;
    // A path that finds no object, or an object without a screen rectangle, adds no box and so
    // sets no limit.
    for (const std::string& path : paths)
      if (const engine::GameObject* o = w.Find(path))
        if (auto r = engine::ScreenRect(*o)) out.push_back(box(r->x, r->y, r->w, r->h));
    return out;
  };
  const Placement p = Fit(safe, boxes(above), boxes(below), board->Rows(), board->Columns());
  engine::GameObject& o = board->Object();
  o.SetLocalScale({p.scale, p.scale, 1});
  const engine::Vec3 at = o.LocalPosition();
  o.SetLocalPosition({at.x, p.y, at.z});
}
