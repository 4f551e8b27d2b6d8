#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Named sorting layers in drawing order (first drawn first). Renderers refer to them by name;
// an unknown name draws with "Default".
class SortingLayers {
 public:
  static void Set(std::vector<std::string> names);
  static const std::vector<std::string>& Names();
  static int Index(std::string_view name);
};

}  // namespace engine
