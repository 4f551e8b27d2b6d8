#include "engine/backend/sdl/LayoutReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/backend/sdl/SdlRuntime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/PointerHandler.h"
#include "engine/render/RectMask2D.h"
#include "engine/render/ScreenRect.h"

namespace engine::sdl {
namespace {

void Collect(SdlRuntime& rt, GameObject* o, std::map<std::string, LayoutReport::Shown>& now) {
  if (!o->ActiveInHierarchy() || o->IsDestroyed()) return;
  const char* kind = nullptr;
  bool mask = false;
  for (const auto& c : o->Components()) {
    if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
    // Anything that takes a press, the game's own buttons too; a scroll view only drags.
    if (const auto* h = dynamic_cast<const PointerHandler*>(c.get()); h && !h->HandlesDrag()) kind = "button";
    if (dynamic_cast<const RectMask2D*>(c.get())) mask = true;
  }
  if (const auto* t = o->GetComponent<Text>(); !kind && t && t->IsActiveAndEnabled()) kind = "text";
  const std::optional<ScreenBox> box = kind || mask ? ScreenRect(*o) : std::nullopt;
  // What is scrolled out of its mask or off the screen is not reported (it goes); nothing under
  // a mask that shows nothing shows either.
  if (kind && box) {
    const Vec2 a = rt.ReferenceToWindow({box->x, box->y});
    const Vec2 b = rt.ReferenceToWindow({box->x + box->w, box->y + box->h});
    const long x0 = std::lround(a.x), y0 = std::lround(a.y);
    const long x1 = std::lround(b.x), y1 = std::lround(b.y);
    now[o->Path()] = {kind, x0, y0, x1 - x0, y1 - y0};
  }
  if (mask && !box) return;
  for (GameObject* child : o->Children()) Collect(rt, child, now);
}

bool Moved(const LayoutReport::Shown& a, const LayoutReport::Shown& b) {
  constexpr long kNoise = 4;  // pixels
  return a.kind != b.kind || std::labs(a.x - b.x) > kNoise || std::labs(a.y - b.y) > kNoise ||
         std::labs(a.w - b.w) > kNoise || std::labs(a.h - b.h) > kNoise;
}

}  // namespace

void LayoutReport::Update() {
  std::map<std::string, Shown> now;
  for (Canvas* canvas : Canvas::All(runtime_.GetWorld()))
    if (!canvas->Object().IsDestroyed()) Collect(runtime_, &canvas->Object(), now);
  for (const auto& [path, was] : shown_)
    if (!now.count(path)) Log::Info("ui gone " + path);
  std::map<std::string, Shown> kept;
  for (const auto& [path, is] : now) {
    auto it = shown_.find(path);
    if (it != shown_.end() && !Moved(it->second, is)) {
      kept[path] = it->second;  // compared with what was written, so a slow drift is reported too
      continue;
    }
    char line[96];
    std::snprintf(line, sizeof line, " at (%ld, %ld) size %ld x %ld", is.x, is.y, is.w, is.h);
    Log::Info(std::string("ui ") + is.kind + " " + path + line);
    kept[path] = is;
  }
  shown_ = std::move(kept);
}

}  // namespace engine::sdl
