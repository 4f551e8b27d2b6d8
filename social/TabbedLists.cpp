/*
 * Runs a screen part with three tabs that share one scroll view, each tab with its own content
 * object and row template. The owner calls Bind first, then ListenToTabs, which needs the handles
 * found there, and then fills the tabs with Clear and AddRow and shows one with Select. A
 * content's height doubles as the place for its next row. Scrolling, selecting and relayout all
 * end in Cull, which keeps only the rows near the view active.
 */
#include "social/TabbedLists.h"

#include "engine/core/ChildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/render/Button.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectTransform.h"
#include "engine/render/ScrollRect.h"
#include "social/PlayerRows.h"
#include "ui/AnimatedButton.h"
#include "ui/Popup.h"

namespace {

const engine::Color kRed{0.85f, 0.12f, 0.1f, 1};
const engine::Color kBlack{0.14f, 0.08f, 0.04f, 1};

// A path that is no string, or that names no child, gives an empty handle; the methods below test
// for that, so a screen may lack some of these objects.
engine::ObjectHandle Child(engine::GameObject& root, const nlohmann::json& path) {
  if (!path.is_string()) return {};
  engine::GameObject* o = root.FindChild(path.get<std::string>());
  return o ? o->Handle() : engine::ObjectHandle{};
}

// Entries beyond a short array keep their old value, and those after the third are ignored.
template <class T>
void ReadThree(const nlohmann::json& settings, const char* key, std::array<T, 3>& out,
               const std::function<T(const nlohmann::json&)>& read) {
  const auto it = settings.find(key);
  if (it == settings.end() || !it->is_array()) return;
  for (std::size_t k = 0; k < 3 && k < it->size(); ++k) out[k] = read((*it)[k]);
}

}  // namespace

void TabbedLists::Bind(engine::GameObject& root) {
  // Spelled out as std::function because ReadThree deduces T from this parameter, which a bare
  // lambda would not match.
  const std::function<engine::ObjectHandle(const nlohmann::json&)> child = [&root](const nlohmann::json& p) {
    return Child(root, p);
  };
  const std::function<std::string(const nlohmann::json&)> str = [](const nlohmann::json& p) {
    return p.is_string() ? p.get<std::string>() : std::string();
  };
  ReadThree(settings_, "arrObjListTab", arrObjListTab, child);
  ReadThree(settings_, "arrListContent", arrListContent, child);
  ReadThree(settings_, "arrprefUnit", arrprefUnit, str);
  ReadThree(settings_, "arrSpriteTab", arrSpriteTab, str);
  ImgTabFrame = Child(root, settings_.value("ImgTabFrame", nlohmann::json()));
  pScroll = Child(root, settings_.value("pScroll", nlohmann::json()));
  rowHeight = settings_.value("rowHeight", rowHeight);
}

namespace {

// A row without a PlayerRow component counts as still in the list.
bool Removed(const engine::GameObject& row) {
  const auto* r = row.GetComponent<PlayerRow>();
  return r && r->removed;
}

}  // namespace

void TabbedLists::ListenToTabs(engine::Component& owner, std::function<void(int)> onTab) {
  const engine::Ref<engine::Component> self(&owner);
  if (auto* scroll = engine::ComponentOf<engine::ScrollRect>(pScroll))
    scroll->AddValueChangedListener([self, this](engine::Vec2) {
      if (self.Get() && selected >= 0) Cull(selected);
    });
  for (int t = 0; t < 3; ++t)
    ListenToButton(arrObjListTab[t], [self, onTab, t] {
      if (self.Get()) onTab(t);
    });
}

void TabbedLists::Select(int i) {
  if (i < 0 || i > 2) return;
  selected = i;
  if (auto* frame = engine::ComponentOf<engine::Image>(ImgTabFrame); frame && !arrSpriteTab[i].empty())
    frame->sprite = arrSpriteTab[i];
  for (int j = 0; j < 3; ++j) {
    // The label is expected to be the tab's first child; a tab without one just keeps its colours.
    if (engine::GameObject* tab = arrObjListTab[j].Get())
      if (engine::GameObject* label = tab->Child(0))
        if (auto* t = label->GetComponent<engine::Text>()) t->color = j == i ? kRed : kBlack;
    if (engine::GameObject* c = arrListContent[j].Get()) c->SetActive(j == i);
  }
  if (auto* scroll = engine::ComponentOf<engine::ScrollRect>(pScroll)) {
    scroll->content = arrListContent[i];
    // Movement left over from the previous tab would otherwise carry on in the new list, which
    // starts at its top.
    scroll->StopMovement();
    if (auto* rect = engine::ComponentOf<engine::RectTransform>(arrListContent[i]))
      rect->SetAnchoredPosition({rect->AnchoredPosition().x, 0});
  }
  // Last, because Cull works from the scroll position just reset.
  Cull(i);
}

void TabbedLists::Clear(engine::World& world, int t) {
  engine::GameObject* c = arrListContent[t].Get();
  if (!c) return;
  // Copied first, so the loop does not walk a child list that destroying rows may change.
  const std::vector<engine::GameObject*> rows = c->Children();
  for (engine::GameObject* row : rows) world.Destroy(row);
  // Back to zero so that the next AddRow starts at the top.
  if (auto* rect = c->GetComponent<engine::RectTransform>()) rect->sizeDelta.y = 0;
}

engine::GameObject* TabbedLists::AddRow(engine::World& world, int t) {
  engine::GameObject* c = arrListContent[t].Get();
  const engine::Prefab* prefab = arrprefUnit[t].empty() ? nullptr : engine::Prefab::Get(arrprefUnit[t]);
  if (!c || !prefab) return nullptr;
  auto* content = c->GetComponent<engine::RectTransform>();
  // The current height is where the new row goes: with a rowHeight of 100, three calls place rows
  // at 0, -100 and -200 and leave the height at 300. Nothing is culled here; a later Select or
  // Relayout does that.
  const float y = content ? content->sizeDelta.y : 0;
  engine::GameObject* row = prefab->Instantiate(world, c);
  // Rows are told apart by their place (tools and tests find a row by its path).
  row->SetName("Row" + std::to_string(c->Children().size()));
  if (auto* rect = row->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({0, -y});
  if (content) content->sizeDelta.y = y + rowHeight;
  return row;
}

void TabbedLists::Relayout(int t) {
  engine::GameObject* c = arrListContent[t].Get();
  if (!c) return;
  float y = 0;
  for (engine::GameObject* row : c->Children()) {
    // Removed rows take no space: with a rowHeight of 100 and the second of three removed, the
    // third moves to -100 and the height becomes 200.
    if (Removed(*row)) continue;
    if (auto* rect = row->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({0, -y});
    y += rowHeight;
  }
  if (auto* rect = c->GetComponent<engine::RectTransform>()) rect->sizeDelta.y = y;
  Cull(t);
}

void TabbedLists::Cull(int t) {
  engine::GameObject* c = arrListContent[t].Get();
  auto* content = c ? c->GetComponent<engine::RectTransform>() : nullptr;
  const auto* view = engine::ComponentOf<engine::RectTransform>(pScroll);
  if (!content || !view) return;
  const float top = content->AnchoredPosition().y;  // how far the list is scrolled down
  const float height = view->Size().y;
  for (engine::GameObject* row : c->Children()) {
    const auto* rect = row->GetComponent<engine::RectTransform>();
    if (!rect) continue;
    const float y = -rect->AnchoredPosition().y;
    // Keeps one view height of rows on either side of the view, so they are active before they
    // scroll in. With top 500, height 400 and rowHeight 100, rows from 0 to 1300 stay active.
    const bool near = y + rowHeight >= top - height && y <= top + 2 * height;
    const bool active = near && !Removed(*row);
    // Touches only rows whose state changes, since this runs on every scroll event.
    if (row->ActiveSelf() != active) row->SetActive(active);
  }
}

void TabbedLists::SetLabel(int t, const std::string& label) {
  if (engine::GameObject* tab = arrObjListTab[t].Get())
    if (engine::GameObject* l = tab->Child(0))
      if (auto* text = l->GetComponent<engine::Text>()) text->text = label;
}

// A screen with a Popup is left to the popup to close; the return keeps it from also being
// destroyed here. Other screens are destroyed directly.
void CloseScreen(engine::GameObject& screen) {
  if (auto* popup = screen.GetComponent<Popup>()) {
    popup->Close();
    return;
  }
  screen.GetWorld().Destroy(&screen);
}
