#include "online/MGItemManager.h"

#include "engine/core/GameObject.h"
#include "online/ScreenBindings.h"

void MGItemManager::Awake() {
  BindWidgets();
  // The whole row is its button.
  const engine::Ref<MGItemManager> self(this);
  screen::BindButton(Object().Handle(), [self] {
    if (MGItemManager* row = self.Get()) row->OnClickItem();
  });
}

void MGItemManager::SetItemInfo(int itemIndex, const std::string& picture, const std::string& name,
                                const std::string& description, const std::string& package) {
  // The panel fills its rows before it shows them, so this may come before Awake.
  BindWidgets();
  index = itemIndex;
  strPackage = package;
  if (!picture.empty()) screen::SetSprite(icon_, picture);
  screen::SetText(name_, name.empty() ? "App Name Loading..." : name);
  screen::SetText(description_, description);
}

void MGItemManager::BindWidgets() {
  paths_.Bind(Object(), "icon", icon_);
  paths_.Bind(Object(), "name", name_);
  paths_.Bind(Object(), "description", description_);
}

void MGItemManager::OnClickItem() {
  screen::ButtonSound();
  if (!strPackage.empty()) screen::OpenStorePage(strPackage);
}
