#pragma once
#include <string>
#include <vector>

#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"

// The more-games panel: the studio's apps from the prepared list, one row each, with the cached
// list's version. Hidden until its button opens it.
class MoreGameController : public engine::Component {
 public:
  std::vector<engine::ObjectHandle> arrObjComponent;  // everything the panel shows
  std::string prefMGItem;                             // the row template

  // Settings: "arrObjComponent" (paths), "content" (the rows' parent), "versionText", "prefMGItem",
  // "openButton" and "closeButton".
  void Configure(const nlohmann::json& settings) override;
  void Awake() override;

  void EnableMoreGame();
  void DisableMoreGame();
  // Rows in the panel now.
  int RowCount() const;

 private:
  engine::ChildPaths paths_;
  engine::ObjectHandle content_, versionText_;
};
