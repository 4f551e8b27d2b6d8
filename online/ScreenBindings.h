#pragma once
#include <functional>
#include <string>

#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"

// Small helpers of the online screens, which name their widgets by path below their own object.
namespace screen {

// Runs `action` when the button named by the setting `key` is pressed, while `owner` lives.
template <class T>
void OnPress(T& owner, const engine::ChildPaths& paths, const std::string& key,
             std::function<void(T&)> action);

// Sets the text of the Text widget of `object`; nothing when it has none.
void SetText(engine::ObjectHandle object, const std::string& text);
void SetSprite(engine::ObjectHandle object, const std::string& sprite);
void SetActive(engine::ObjectHandle object, bool active);
// Plays the button sound when the audio service is there.
void ButtonSound();

// The app store page of a package: the store page setting with the query key "id".
std::string StorePageAddress(const std::string& package);
void OpenStorePage(const std::string& package);

// Binds a button of `root` found by `handle` to `action`; false when there is no such button.
bool BindButton(engine::ObjectHandle button, std::function<void()> action);

}  // namespace screen

template <class T>
void screen::OnPress(T& owner, const engine::ChildPaths& paths, const std::string& key,
                     std::function<void(T&)> action) {
  const engine::Ref<T> self(&owner);
  BindButton(paths.Find(owner.Object(), key), [self, action] {
    if (T* o = self.Get()) action(*o);
  });
}
