#pragma once
#include <string>

#include "board/level/BoardTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Node;

// The background tile of a cell; decides whether the cell holds pieces and draws its borders.
class Tile : public engine::Component {
 public:
  TILE_TYPE type = TILE_TYPE::NONE;
  Node* node = nullptr;
  float borderPosition = 0.55f;

  bool NoTile() const { return type == TILE_TYPE::NONE || type == TILE_TYPE::PASS_THROUGH; }
  static bool TileNode(const Node* check);

  void SetBorder();
  void SetBorderTop();
  void SetBorderBottom();
  void SetBorderLeft();
  void SetBorderRight();

  void Configure(const nlohmann::json& settings) override;

 private:
  void AddBorder(const std::string& folder, const std::string& name, engine::Vec3 offset);
};
