/*
 * Resolves a path from the kept settings anew on each call; an empty path yields the root itself.
 */
#include "engine/core/ChildPaths.h"

#include "engine/core/JsonSettings.h"

namespace engine {

ObjectHandle ChildPaths::Find(const GameObject& root, const std::string& key) const {
  std::string path;
  if (!ReadSetting(settings_, key, path)) return {};
  const GameObject* child = root.FindChild(path);
  return child ? child->Handle() : ObjectHandle{};
}

}  // namespace engine
