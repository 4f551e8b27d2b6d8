/*
 * Connects the map settings popup's audio switches and close button in Awake, then fills in the
 * version label in Start from the game configuration. The label must be bound before it is filled,
 * which the order of the two methods ensures.
 */
#include "scenes/UISettingMap.h"

#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "config/ConfigGameManager.h"
#include "engine/render/Graphic.h"
#include "scenes/MapButtons.h"

std::string UISettingMap::VersionText(const std::string& version) {
  std::string out;
  // Each hyphen is widened, not just the first: "1.2-3-4" becomes "1.2 - 3 - 4".
  for (char c : version)
    if (c == '-')
      out += " - ";
    else
      out.push_back(c);
  return out;
}

void UISettingMap::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
}

void UISettingMap::Awake() {
  for (const char* key : {"musicButton", "soundButton"})
    ListenToAudioSwitch(paths_.Find(Object(), key).Get());
  paths_.Bind(Object(), "txVersion", txVersion);
  paths_.Bind(Object(), "closeButton", closeButton);
  ListenToButton(closeButton, [this] {
    ButtonClickAudio();
    ClosePopupObject(&Object());
  });
}

void UISettingMap::Start() {
  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  // If the label or the configuration is absent, the text stays as it was.
  if (auto* text = engine::ComponentOf<engine::Text>(txVersion); text && config)
    text->text = VersionText(config->strAppVersion_AND);
}

void UISettingMap::ButtonClickAudio() {
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
}
