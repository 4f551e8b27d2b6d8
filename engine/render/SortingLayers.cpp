/*
 * Holds one process-wide list of layer names, whose positions give the drawing order.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<std::string>& Storage() {
  static std::vector<std::string> names{"Default"};
  return names;
}
}  // namespace

void SortingLayers::Set(std::vector<std::string> names) {
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  Storage() = std::move(names);
}

const std::vector<std::string>& SortingLayers::Names() {
  return Storage();
}

int SortingLayers::Index(std::string_view name) {
  const auto& n = Storage();
  auto it = std::find(n.begin(), n.end(), name);
  // Set puts "Default" first when it is missing, so this second search finds an entry and the
  // index stays valid.
  if (it == n.end()) it = std::find(n.begin(), n.end(), "Default");
  return static_cast<int>(it - n.begin());
}

}  // namespace engine
