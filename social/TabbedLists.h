#pragma once
#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The three tabs the ranking and friends screens share: tab buttons with their labels, a row
// template and a row container per tab, a tab frame whose picture says which tab is on, and one
// scroll view whose content is the selected container.
//
// Settings (paths below the screen's object unless said): "arrObjListTab" (3 buttons, child 0 of
// each holds its label), "arrprefUnit" (3 row template resources), "arrSpriteTab" (3 pictures),
// "ImgTabFrame", "arrListContent" (3 containers inside the scroll view), "pScroll", "rowHeight"
// (canvas units a row takes, default 120).
class TabbedLists {
 public:
  std::array<engine::ObjectHandle, 3> arrObjListTab, arrListContent;
  std::array<std::string, 3> arrprefUnit, arrSpriteTab;
  engine::ObjectHandle ImgTabFrame, pScroll;
  float rowHeight = 120;
  int selected = -1;

  void Configure(const nlohmann::json& settings) { settings_ = settings; }
  void Bind(engine::GameObject& root);
  // The tab buttons call `onTab` with their index, and the scroll view culls the rows, while
  // `owner` (the screen holding these lists) lives.
  void ListenToTabs(engine::Component& owner, std::function<void(int)> onTab);
  // Shows tab i: its frame picture, its container in the scroll view (scrolled to the top), its
  // label red and the others black.
  void Select(int i);
  // Destroys the rows of tab t.
  void Clear(engine::World& world, int t);
  // A new row of tab t from its template, placed below the rows already there; null without a
  // template or container.
  engine::GameObject* AddRow(engine::World& world, int t);
  void SetLabel(int t, const std::string& label);
  // Stacks the rows of tab t that are shown from the top again (a removed row leaves no gap).
  void Relayout(int t);
  // Only the rows in view (and a screen's height either side) stay active: a list of a thousand
  // players costs a frame what a dozen do. Runs whenever the content moves.
  void Cull(int t);

 private:
  nlohmann::json settings_ = nlohmann::json::object();
};

// The screens' close button closes them as popups close; a screen that is not a popup is removed.
void CloseScreen(engine::GameObject& screen);
