#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

// What happened in the game, as a trace or a log wants to hear it: a scene shown, a popup opened
// or closed, a transition begun, a notification delivered. Game code emits; the headless runner
// writes each as one JSON line, the window program may log them. Nothing listens by default, so
// emitting costs little.
class GameEvents {
 public:
  using Listener = std::function<void(std::string_view type, const nlohmann::json& fields)>;

  explicit GameEvents(World&) {}
  int AddListener(Listener listener);
  void RemoveListener(int id);
  void Emit(std::string_view type, const nlohmann::json& fields = nlohmann::json::object());
  bool HasListeners() const { return !listeners_.empty(); }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int next_ = 1;
};

// Emits on the current world's event hub (nothing when no world exists).
void EmitGameEvent(std::string_view type, const nlohmann::json& fields = nlohmann::json::object());

}  // namespace engine
