#include "engine/core/GameEvents.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

int GameEvents::AddListener(Listener listener) {
  listeners_.emplace_back(next_, std::move(listener));
  return next_++;
}

void GameEvents::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void GameEvents::Emit(std::string_view type, const nlohmann::json& fields) {
  // A listener may add or remove listeners while it hears an event: walk a copy.
  const auto listeners = listeners_;
  for (const auto& [id, listener] : listeners) listener(type, fields);
}

void EmitGameEvent(std::string_view type, const nlohmann::json& fields) {
  if (World* world = World::CurrentOrNull()) world->Service<GameEvents>().Emit(type, fields);
}

}  // namespace engine
