/*
 * Builds popups from templates under "CanvasUIPopup". Both ways of opening name the copy, activate
 * it, put it last and then call Popup::Open. OpenPopup makes a new copy at each call, while
 * OpenPopupOnce returns one that is already under the canvas; OfferFreeCoins relies on the latter.
 */
#include "ui/PopupOpener.h"

#include <nlohmann/json.hpp>

#include "engine/core/ChildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "ui/Popup.h"

engine::GameObject* PopupOpener::FindCanvas() {
  if (engine::GameObject* c = m_canvas.Get()) return c;
  if (engine::GameObject* c = GetWorld().Find("CanvasUIPopup")) {
    m_canvas = c->Handle();
    return c;
  }
  return nullptr;
}

// Only fills the cached handle early. OpenPopup looks the canvas up itself, so it also works on a
// component added a moment before.
void PopupOpener::Start() {
  FindCanvas();
}

engine::GameObject* PopupOpener::OpenPopup() {
  const engine::Prefab* prefab = engine::Prefab::Get(popupPrefab);
  if (!prefab) return nullptr;
  engine::GameObject* canvas = FindCanvas();
  engine::World& w = GetWorld();
  // Built under the canvas from the start, so its layout is taken in the canvas's units.
  engine::GameObject* copy = prefab->Instantiate(w, canvas);
  // Must come before Popup::Open, which reads the name for its event and for the timed popup. The
  // checks for an open copy search for this name too.
  copy->SetName(prefab->Root().name + "(Clone)");
  copy->SetActive(true);
  copy->SetAsLastSibling();
  // A template without a Popup is still shown and returned, but gets no background and no "popup"
  // event.
  if (Popup* popup = copy->GetComponent<Popup>())
    popup->Open();
  else
    engine::Log::Warning("popup template '" + popupPrefab + "' has no Popup component");
  return copy;
}

void PopupOpener::Configure(const nlohmann::json& s) {
  engine::ReadSetting(s, "popupPrefab", popupPrefab);
}

engine::GameObject* OpenPopupOnce(const std::string& prefabPath) {
  engine::World* world = engine::World::CurrentOrNull();
  const engine::Prefab* prefab = engine::Prefab::Get(prefabPath);
  engine::GameObject* canvas = world ? world->Find("CanvasUIPopup") : nullptr;
  // Null means nothing was opened, and OfferFreeCoins then takes its fallback.
  if (!prefab || !canvas) return nullptr;
  const std::string name = prefab->Root().name + "(Clone)";
  if (engine::GameObject* open = canvas->FindChild(name)) return open;
  engine::GameObject* popup = prefab->Instantiate(*world, canvas);
  popup->SetName(name);
  popup->SetActive(true);
  popup->SetAsLastSibling();
  if (auto* p = popup->GetComponent<Popup>()) p->Open();
  return popup;
}

// Opens the opener's popup or leaves the one already there. If the handle has no PopupOpener, its
// path is empty or the popup cannot be made, the unpaid price is punched in x and y instead; with
// no price either, nothing happens.
void OfferFreeCoins(engine::ObjectHandle opener, engine::ObjectHandle unpaidPrice) {
  if (const auto* o = engine::ComponentOf<PopupOpener>(opener); o && !o->popupPrefab.empty())
    if (OpenPopupOnce(o->popupPrefab)) return;
  engine::GameObject* price = unpaidPrice.Get();
  if (!price) return;
  price->GetWorld().Tweens().PunchScale(price, {0.35f, 0.35f, 0}, {.name = "NotEnough", .time = 0.4f});
}
