#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;
class World;
struct ObjectDescription;

// Pictures a scene will show for the first time in the middle of play (an effect's), so that the
// renderer makes them ready in frames with time to spare instead of in the frame they first
// appear, when a big move starts dozens of effects at once. Sizes are in the local units of the
// object their instances will be made under, whose scale the renderer reads when it gets to them.
class PictureWarmUp {
 public:
  struct Picture {
    std::string sprite;
    Vec2 size;  // the largest the picture is drawn at, in the space's units
    ObjectHandle space;
    int attempts = 0;  // frames that had no time left for it (a missing sprite never gets any)
  };

  explicit PictureWarmUp(World&) {}

  // Every sprite of the prefab, at the largest size its curve animations grow it to. The prefab
  // is read only when the renderer comes to it.
  void WantPrefab(std::string resourcePath, const GameObject* space);
  void Want(Picture picture) { pictures_.push_back(std::move(picture)); }
  bool Empty() const { return prefabs_.empty() && pictures_.empty(); }
  // The next picture to make ready; nullopt when none is left.
  std::optional<Picture> Next();

  // The pictures of a prefab's objects, each sprite at its largest drawn size in the prefab root's
  // parent space.
  static std::vector<Picture> PicturesOf(const ObjectDescription& root);

 private:
  struct PendingPrefab {
    std::string path;
    ObjectHandle space;
  };
  std::deque<PendingPrefab> prefabs_;
  std::deque<Picture> pictures_;
};

}  // namespace engine
