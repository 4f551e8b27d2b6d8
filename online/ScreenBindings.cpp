/*
 * Gives online screens short calls to change widgets, play the click sound, bind buttons and open
 * a store page. The widget and sound helpers look up their target on each call and do nothing when
 * it is absent, so a screen may lack some of its widgets.
 */
#include "online/ScreenBindings.h"

#include "audio/AudioManager.h"
#include "config/ConfigGameManager.h"
#include "data/ProfileConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Graphic.h"
#include "ui/AnimatedButton.h"

namespace screen {

void SetText(engine::ObjectHandle object, const std::string& text) {
  if (auto* t = engine::ComponentOf<engine::Text>(object)) t->text = text;
}

void SetSprite(engine::ObjectHandle object, const std::string& sprite) {
  if (auto* i = engine::ComponentOf<engine::Image>(object)) i->sprite = sprite;
}

void SetActive(engine::ObjectHandle object, bool active) {
  if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

void ButtonSound() {
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
}

std::string StorePageAddress(const std::string& package) {
  const std::string& page = ProfileConfig().strStorePageURL;
  // The id joins a query the setting may already have: a page without "?" gets "?id=...", one that
  // contains "?" gets "&id=...".
  return page + (page.find('?') == std::string::npos ? "?" : "&") +
         engine::HttpClient::EncodeForm({{"id", package}});
}

void OpenStorePage(const std::string& package) {
  engine::UrlOpener::Open(StorePageAddress(package));
}

bool BindButton(engine::ObjectHandle button, std::function<void()> action) {
  auto* b = engine::ComponentOf<AnimatedButton>(button);
  // Without an AnimatedButton the action is dropped, and false is the only sign of it.
  if (!b) return false;
  b->AddListener(std::move(action));
  return true;
}

}  // namespace screen
