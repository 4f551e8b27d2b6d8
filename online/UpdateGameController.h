#pragma once
#include <string>

#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"

// The update button and the prompt: shown when the app list publishes a newer version code of
// this game than the one running; the prompt once per device for each published version.
class UpdateGameController : public engine::Component {
 public:
  // Settings: "updateButton", "currentVersion", "latestVersion", "updateCount" (the button's
  // texts), "prompt", "promptCurrentVersion", "promptLatestVersion", "updateNowButton" and
  // "noThanksButton".
  void Configure(const nlohmann::json& settings) override { paths_.Keep(settings); }
  void Awake() override;
  void Start() override;

  void OnClickBtn_UPDATEGAME();
  void OnClickBtnPopup_UpdateNow();
  void OnClickBtnPopup_NoThanks();

  // The version code of a version setting "name - code" ("1.1.01-12" -> 12); 0 when there is none.
  static int VersionCode(const std::string& version);

 private:
  engine::ChildPaths paths_;
  engine::ObjectHandle button_, prompt_;
};
