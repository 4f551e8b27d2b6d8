#include "ui/PopupOpener.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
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
  copy->SetName(prefab->Root().name + "(Clone)");
  copy->SetActive(true);
  copy->SetAsLastSibling();
  if (Popup* popup = copy->GetComponent<Popup>())
    popup->Open();
  else
    engine::Log::Warning("popup template '" + popupPrefab + "' has no Popup component");
  return copy;
}

void PopupOpener::Configure(const nlohmann::json& s) {
  engine::ReadSetting(s, "popupPrefab", popupPrefab);
}
