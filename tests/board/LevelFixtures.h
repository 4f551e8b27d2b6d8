#pragma once
// Level files the board tests share: the two checked-in fixtures (the shipped layout and the same
// level after a round trip through Tiled) and edits of them.
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/TestSupport.h"

namespace levelfixtures {

inline std::filesystem::path Dir() {
  return std::filesystem::path(__FILE__).parent_path() / "fixtures";
}
inline std::string Text(const char* name) {
  return testsupport::ReadAll(Dir() / name);
}
inline nlohmann::json Json(const char* name) {
  return nlohmann::json::parse(Text(name));
}

// classic_layout.json: 5 x 4, tileset tiles keyed by id, a flat properties object.
inline std::string Classic() {
  return Text("classic_layout.json");
}
// tiled_layout.json: the same level as Tiled 1.8 saves it (arrays of tiles and typed properties).
inline std::string Tiled() {
  return Text("tiled_layout.json");
}

inline std::string Edited(const char* name, const std::function<void(nlohmann::json&)>& edit) {
  auto root = Json(name);
  edit(root);
  return root.dump();
}
inline std::string EditedClassic(const std::function<void(nlohmann::json&)>& edit) {
  return Edited("classic_layout.json", edit);
}

inline nlohmann::json& Layer(nlohmann::json& root, const std::string& name) {
  for (auto& layer : root["layers"])
    if (layer["name"] == name) return layer;
  throw std::runtime_error("fixture has no layer " + name);
}

}  // namespace levelfixtures
