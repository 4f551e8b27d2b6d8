/*
 * Turns a press of the object's AnimatedButton into one open popup. Open looks for a live copy by
 * name before it hands the template path to the object's PopupOpener, which it adds on first use.
 */
#include "ui/OpenPopupButton.h"

#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/World.h"
#include "ui/AnimatedButton.h"
#include "ui/PopupOpener.h"

void OpenPopupButton::Configure(const nlohmann::json& s) {
  engine::ReadSetting(s, "popupPrefab", popupPrefab);
}

void OpenPopupButton::Start() {
  if (auto* b = Object().GetComponent<AnimatedButton>()) b->AddListener([this] { Open(); });
}

void OpenPopupButton::Open() {
  if (popupPrefab.empty()) return;
  // "a/b/Shop" gives "Shop". Without a slash, npos + 1 wraps to 0 and keeps the whole path. The
  // check below works only while this last part equals the template root's name, from which
  // PopupOpener names the copy.
  const std::string name = popupPrefab.substr(popupPrefab.find_last_of('/') + 1);
  if (GetWorld().Find(name + "(Clone)")) return;
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
  auto* opener = Object().GetComponent<PopupOpener>();
  if (!opener) opener = Object().AddComponent<PopupOpener>();
  opener->popupPrefab = popupPrefab;
  opener->OpenPopup();
}
