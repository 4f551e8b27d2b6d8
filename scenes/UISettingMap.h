#pragma once
#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The map's settings popup: the game's version, and a close button.
class UISettingMap : public engine::Component {
 public:
  engine::ObjectHandle txVersion;
  engine::ObjectHandle closeButton;

  // "1.2-345" reads "1.2 - 345".
  static std::string VersionText(const std::string& version);
  void ButtonClickAudio();

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;

 private:
  engine::ChildPaths paths_;
};
