#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class World;
using SceneBuilder = std::function<void(World&)>;

// Scenes by name. A scene is built by a registered builder or, failing that, from the scene file
// "Scenes/<name>" under the resources. Loading replaces every object not marked persistent, whole,
// at the end of the frame that asked for it.
class SceneManager {
 public:
  explicit SceneManager(World& world) : world_(world) {}

  void Register(std::string name, SceneBuilder builder);
  bool Exists(const std::string& name) const;
  // Asks for the scene to be loaded at the end of this frame; an unknown name is logged and ignored.
  void Load(const std::string& name);
  // Loads at once (start-up, tests). Returns false, changing nothing, for an unknown or broken scene.
  bool LoadNow(const std::string& name);
  const std::string& ActiveScene() const { return active_; }
  bool HasPending() const { return pending_.has_value(); }
  void AddLoadedListener(std::function<void(const std::string&)> listener);

  void ApplyPending();

 private:
  World& world_;
  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::optional<std::string> pending_;
  std::string active_;
  std::vector<std::function<void(const std::string&)>> listeners_;
};

}  // namespace engine
