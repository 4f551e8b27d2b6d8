/*
 * Draws the outline around the cells that hold pieces. SetBorder asks the four sides in turn; a
 * side whose neighbour also holds pieces stays open, and the others compose a prefab name from the
 * adjoining cells and pass it to AddBorder. The node and the neighbouring tiles' types must be set
 * before SetBorder runs, because borders are chosen from the types at that moment and are not
 * revised here.
 */
#include "board/Tile.h"

#include <nlohmann/json.hpp>

#include "board/Board.h"
#include "board/Node.h"
#include "config/ConfigGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"

// Accepts null so a neighbour lookup can be passed straight in. A missing cell or a cell without a
// tile counts as not holding pieces, which closes the outline there.
bool Tile::TileNode(const Node* check) {
  if (!check) return false;
  const Tile* t = check->GetTile();
  return t && (t->type == TILE_TYPE::LIGHT_TILE || t->type == TILE_TYPE::DARD_TILE);
}

void Tile::Configure(const nlohmann::json& s) {
  engine::ReadSetting(s, "borderPosition", borderPosition);
}

void Tile::SetBorder() {
  if (type != TILE_TYPE::LIGHT_TILE && type != TILE_TYPE::DARD_TILE) return;
  SetBorderTop();
  SetBorderBottom();
  SetBorderLeft();
  SetBorderRight();
}

// Each side's border name is built from what lies at the two corners of that side: a storing
// diagonal neighbour gives a bevel, a storing side neighbour a straight edge, neither a corner.
void Tile::SetBorderTop() {
  // Two storing cells that meet on this side need no line between them.
  if (TileNode(node->TopNeighbor())) return;
  std::string name = "top_";
  // The diagonal is tested first, so it wins when the side neighbour stores too. With storing
  // cells at the left and top right, the name becomes "top_top_right_bevel".
  name += TileNode(node->TopLeftNeighbor()) ? "left_bevel_"
          : TileNode(node->LeftNeighbor())  ? "top_"
                                            : "left_corner_";
  name += TileNode(node->TopRightNeighbor()) ? "right_bevel"
          : TileNode(node->RightNeighbor())  ? "top"
                                             : "right_corner";
  AddBorder(ConfigGameManager::TileBorderTop(), name, {0, borderPosition, 0});
}

void Tile::SetBorderBottom() {
  if (TileNode(node->BottomNeighbor())) return;
  std::string name = "bottom_";
  // A cell with no storing neighbours gets "bottom_left_corner_right_corner".
  name += TileNode(node->BottomLeftNeighbor()) ? "left_bevel_"
          : TileNode(node->LeftNeighbor())     ? "bottom_"
                                               : "left_corner_";
  name += TileNode(node->BottomRightNeighbor()) ? "right_bevel"
          : TileNode(node->RightNeighbor())     ? "bottom"
                                                : "right_corner";
  AddBorder(ConfigGameManager::TileBorderBottom(), name, {0, -borderPosition, 0});
}

void Tile::SetBorderLeft() {
  if (TileNode(node->LeftNeighbor())) return;
  std::string name = "left_";
  // For the vertical sides the ends are top and bottom, and the name lists the top end first.
  // Storing cells only above and below give "left_left_left".
  name += TileNode(node->TopLeftNeighbor()) ? "top_bevel_"
          : TileNode(node->TopNeighbor())   ? "left_"
                                            : "top_corner_";
  name += TileNode(node->BottomLeftNeighbor()) ? "bottom_bevel"
          : TileNode(node->BottomNeighbor())   ? "left"
                                               : "bottom_corner";
  AddBorder(ConfigGameManager::TileBorderLeft(), name, {-borderPosition, 0, 0});
}

void Tile::SetBorderRight() {
  if (TileNode(node->RightNeighbor())) return;
  std::string name = "right_";
  name += TileNode(node->TopRightNeighbor()) ? "top_bevel_"
          : TileNode(node->TopNeighbor())    ? "right_"
                                             : "top_corner_";
  name += TileNode(node->BottomRightNeighbor()) ? "bottom_bevel"
          : TileNode(node->BottomNeighbor())    ? "right"
                                                : "bottom_corner";
  AddBorder(ConfigGameManager::TileBorderRight(), name, {borderPosition, 0, 0});
}

// The folder and name are joined without a separator, so the folder string has to bring its own.
// The finished piece becomes a child of this tile's object.
void Tile::AddBorder(const std::string& folder, const std::string& name, engine::Vec3 offset) {
  // A border piece without a prefab is left out, like any missing resource.
  const engine::Prefab* prefab = engine::Prefab::Get(folder + name);
  if (!prefab) return;
  engine::GameObject* border = prefab->Instantiate(GetWorld(), nullptr);
  border->SetName(name);
  border->SetPosition(Object().Position() + offset);
  border->SetParent(&Object(), true);
}
