/*
 * Shows the cached app list as rows built from the prepared items. Awake binds the widgets and
 * buttons and hides the panel; each opening discards the old rows, sizes the content, builds new
 * rows and only then shows the panel. Items are copied into the rows at opening, so a picture that
 * lands later appears at the next opening.
 */
#include "online/MoreGameController.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/render/RectTransform.h"
#include "online/DataManager.h"
#include "online/MGAssetsStorage.h"
#include "online/MGItemManager.h"
#include "online/ScreenBindings.h"

namespace {

constexpr float kRowHeight = 170;
// Total for both ends of the list; half of it lies above the first row.
constexpr float kPadding = 110;

// 2.9, not 2.9000001: the shortest text that reads back as the same number.
std::string Shortest(float v) {
  char out[32];
  auto [end, ec] = std::to_chars(out, out + sizeof out, v);
  // If the number does not fit the buffer, the fixed six-decimal form is used instead.
  return ec == std::errc() ? std::string(out, end) : std::to_string(v);
}

}  // namespace

void MoreGameController::Configure(const nlohmann::json& settings) {
  paths_.Keep(settings);
  engine::ReadSetting(settings, "prefMGItem", prefMGItem);
}

void MoreGameController::Awake() {
  paths_.Bind(Object(), "content", content_);
  paths_.Bind(Object(), "versionText", versionText_);
  // Entries that are not text, or whose path finds no child, are skipped.
  if (paths_.Settings().contains("arrObjComponent") && paths_.Settings()["arrObjComponent"].is_array())
    for (const auto& path : paths_.Settings()["arrObjComponent"])
      if (path.is_string())
        if (engine::GameObject* o = Object().FindChild(path.get<std::string>()))
          arrObjComponent.push_back(o->Handle());
  screen::OnPress<MoreGameController>(*this, paths_, "openButton", [](MoreGameController& m) {
    screen::ButtonSound();
    m.EnableMoreGame();
  });
  screen::OnPress<MoreGameController>(*this, paths_, "closeButton", [](MoreGameController& m) {
    screen::ButtonSound();
    m.DisableMoreGame();
  });
  // Must follow the filling of arrObjComponent, since that list is what gets hidden.
  DisableMoreGame();
}

void MoreGameController::DisableMoreGame() {
  for (engine::ObjectHandle h : arrObjComponent) screen::SetActive(h, false);
}

int MoreGameController::RowCount() const {
  const engine::GameObject* content = content_.Get();
  if (!content) return 0;
  int n = 0;
  // A destroyed row can still be among the children, so it is left out of the count.
  for (const engine::GameObject* row : content->Children()) n += !row->IsDestroyed();
  return n;
}

void MoreGameController::EnableMoreGame() {
  engine::GameObject* content = content_.Get();
  if (!content) return;
  // A copy, so the loop does not rely on the child list staying unchanged while rows are
  // destroyed.
  const std::vector<engine::GameObject*> old = content->Children();
  for (engine::GameObject* row : old) GetWorld().Destroy(row);
  screen::SetText(versionText_, "Version " + Shortest(DataManager::GetClientVersion()));
  // An empty or malformed cache gives a discarded value, which counts as no rows.
  auto list = nlohmann::json::parse(DataManager::GetClientDataListApp(), nullptr, false);
  std::size_t rows =
      list.is_object() && list.contains("data") && list["data"].is_array() ? list["data"].size() : 0;
  // Only the rows prepared in this run: the panel shows what it can fill.
  const MGAssetsStorage* storage = engine::Find<MGAssetsStorage>();
  // The smaller count keeps the storage index below in range: 17 cached rows with nothing prepared
  // give 0.
  rows = std::min(rows, storage ? storage->m_pStructItem.size() : 0);
  // Three rows give 170 * 3 + 110 = 620.
  if (auto* rect = content->GetComponent<engine::RectTransform>())
    rect->sizeDelta.y = kRowHeight * static_cast<float>(rows) + kPadding;
  const engine::Prefab* row = prefMGItem.empty() ? nullptr : engine::Prefab::Get(prefMGItem);
  for (std::size_t i = 0; row && i < rows; ++i) {
    engine::GameObject* made = row->Instantiate(GetWorld(), content);
    made->SetName("Row" + std::to_string(i));
    // Row centres step down by the row height: -55 - 85 = -140 for the first row, then -310 and
    // -480.
    if (auto* rect = made->GetComponent<engine::RectTransform>())
      rect->SetAnchoredPosition({0, -kPadding / 2 - kRowHeight * (static_cast<float>(i) + 0.5f)});
    if (auto* item = made->GetComponent<MGItemManager>()) {
      const auto& info = storage->m_pStructItem[i];
      item->SetItemInfo(static_cast<int>(i), info.spriteIcon, info.strName, info.strDescription,
                        info.strPack);
    }
  }
  for (engine::ObjectHandle h : arrObjComponent) screen::SetActive(h, true);
}
