#include "engine/platform/Preferences.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/platform/DataDirectory.h"

namespace engine {
namespace {

std::unique_ptr<PreferenceStore>& Current() {
  static std::unique_ptr<PreferenceStore> store;
  return store;
}

}  // namespace

PreferenceStore& Preferences::Store() {
  auto& store = Current();
  const auto folder = DataDirectory::Path();
  if (!store || store->Folder() != folder) {
    if (store) store->Save();
    store = std::make_unique<PreferenceStore>(folder);
  }
  return *store;
}

void Preferences::Attach(World& world) {
  // Through the facade, not a captured store: the store may be replaced when the folder changes.
  world.AddPhaseHook(FramePhase::EndOfFrame, [] {
    if (auto& store = Current()) store->SaveIfDirty();
  });
}

}  // namespace engine
