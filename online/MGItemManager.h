#pragma once
#include <string>

#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"

// One row of the more-games panel: the app's icon, name and description; a tap opens its store page.
class MGItemManager : public engine::Component {
 public:
  int index = 0;
  std::string strPackage;

  // Settings: "icon", "name", "description" (widget paths); the row's own button opens the page.
  void Configure(const nlohmann::json& settings) override { paths_.Keep(settings); }
  void Awake() override;

  // An empty picture keeps the row's own.
  void SetItemInfo(int itemIndex, const std::string& picture, const std::string& name,
                   const std::string& description, const std::string& package);
  void OnClickItem();

 private:
  void BindWidgets();
  engine::ChildPaths paths_;
  engine::ObjectHandle icon_, name_, description_;
};
