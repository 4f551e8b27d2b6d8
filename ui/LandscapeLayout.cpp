/*
 * Loads a list of places and applies them once, at Start, if the safe area (not the full screen)
 * is wider than tall. A place whose object or RectTransform is not found is logged and skipped,
 * and the others still move.
 */
#include "ui/LandscapeLayout.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/RectTransform.h"

void LandscapeLayout::Configure(const nlohmann::json& s) {
  // Cleared first, so configuring again replaces the list instead of adding to it.
  places.clear();
  const auto it = s.find("places");
  if (it == s.end() || !it->is_array()) return;
  for (const nlohmann::json& p : *it) {
    Place place;
    engine::ReadSetting(p, "path", place.path);
    engine::ReadSetting(p, "anchor", place.anchor);
    engine::ReadSetting(p, "position", place.position);
    engine::ReadSetting(p, "size", place.size);
    if (!place.path.empty()) places.push_back(std::move(place));
  }
}

void LandscapeLayout::Start() {
  engine::World& w = GetWorld();
  const engine::Screen& screen = w.Service<engine::Screen>();
  if (screen.safeWidth <= screen.safeHeight) return;
  for (const Place& p : places) {
    // The root by name, the rest inactive or not: a booster the level does not offer is hidden,
    // but it has its place in the column all the same.
    const auto slash = p.path.find('/');
    engine::GameObject* o = w.Find(p.path.substr(0, slash));
    // For "Canvas/Row/Hint" slash is 6, which gives the root "Canvas" and the child path
    // "Row/Hint"; without a slash the root is the whole path.
    if (o && slash != std::string::npos) o = o->FindChild(std::string_view(p.path).substr(slash + 1));
    engine::RectTransform* r = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    if (!r) {
      engine::Log::Warning("landscape layout: no interface object " + p.path);
      continue;
    }
    r->anchorMin = r->anchorMax = p.anchor;
    // Both sides must be above 0: a size of 200 x 0 is ignored as a whole.
    if (p.size.x > 0 && p.size.y > 0) r->sizeDelta = p.size;
    r->SetAnchoredPosition(p.position);
  }
}
