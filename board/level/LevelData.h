#pragma once
#include <map>
#include <string>
#include <vector>

#include "board/level/BoardTypes.h"

// One level as its file gives it: grid size, the four layers in cell order (row by row, left to
// right), the colours in play with their weights, obstacles, collectibles, moves, targets and
// star scores. Plain data, so a level can be read and checked without a running world.
struct LevelData {
  int column = 0;  // grid width
  int row = 0;     // grid height
  int moves = 0;
  // One entry per cell, or empty when the file has no such layer.
  std::vector<TILE_TYPE> tileLayerData;
  std::vector<WAFFLE_TYPE> waffleLayerData;
  std::vector<ITEM_TYPE> itemLayerData;
  std::vector<CAGE_TYPE> cageLayerData;
  // Tile id (decimal text, counted from the tileset's first id) -> image base name.
  std::map<std::string, std::string> names;
  std::vector<ITEM_TYPE> usingCookies;  // COOKIE_1..COOKIE_6 in play
  std::vector<int> usingColors;         // their colour codes, parallel to usingCookies
  std::vector<int> cookieWeight;        // parallel to usingCookies
  std::vector<ITEM_TYPE> usingGingerbreads;
  std::vector<int> gingerbreadWeight;   // parallel to usingGingerbreads
  std::vector<int> gingerbreadMarkers;  // columns where gingerbread may appear
  int maxGingerbread = 0;
  TARGET_TYPE target1Type = TARGET_TYPE::NONE;
  TARGET_TYPE target2Type = TARGET_TYPE::NONE;
  TARGET_TYPE target3Type = TARGET_TYPE::NONE;
  TARGET_TYPE target4Type = TARGET_TYPE::NONE;
  int target1Amount = 0;
  int target2Amount = 0;
  int target3Amount = 0;
  int target4Amount = 0;
  // Cookie colour of a COOKIE target, collectible number of a COLLECTIBLE target, else 0.
  int target1Color = 0;
  int target2Color = 0;
  int target3Color = 0;
  int target4Color = 0;
  int score1Star = 0;
  int score2Star = 0;
  int score3Star = 0;
  std::string targetText;
  std::vector<int> collectibleCollectColumnMarkers;  // columns whose bottom cell collects
  std::vector<int> collectibleCollectNodeMarkers;    // cell orders that collect
  std::vector<int> collectibleGenerateMarkers;       // columns where collectibles may enter
  int collectibleMaxOnBoard = 0;
  int marshmallowMoreThanTarget = 0;
  int cake = 0;
  // The number layer cells use for the tileset's first tile (Tiled's "firstgid").
  int firstGid = 1;

  bool operator==(const LevelData&) const = default;

  // Layer entries by cell order; NONE for an order outside the layer (or a missing layer).
  TILE_TYPE TileAt(int order) const;
  WAFFLE_TYPE WaffleAt(int order) const;
  ITEM_TYPE ItemAt(int order) const;
  CAGE_TYPE CageAt(int order) const;
  // Target slots 1..4; NONE / 0 for any other slot.
  TARGET_TYPE TargetType(int slot) const;
  int TargetAmount(int slot) const;
  int TargetColor(int slot) const;

  // Empties the layers, colour, gingerbread and marker lists and zeroes the targets,
  // maxGingerbread, collectibleMaxOnBoard and marshmallowMoreThanTarget; names and the other
  // numbers stay.
  void Clear();

  // A layer cell value -> layer value through `names`; 0, an unknown id or a name that the layer
  // does not use give NONE.
  TILE_TYPE DataToTileType(int key) const;
  WAFFLE_TYPE DataToWaffleType(int key) const;
  ITEM_TYPE DataToItemType(int key) const;
  CAGE_TYPE DataToCageType(int key) const;
  static TARGET_TYPE DataToTargetType(int data);

  // Weighted draws through engine::Random: one uniform draw over the sum of the weights of the
  // plain cookies (gingerbreads) in play, exactly as picking from a pool holding each type
  // `weight` times. With nothing to draw from they log an error and give NONE (RandomColor 0).
  ITEM_TYPE RandomCookie() const;
  int RandomColor() const;
  ITEM_TYPE RandomGingerbread() const;
  // All six cookies at weight 10 (the end-of-level bonus play); usingColors is left as it is.
  void SetFull_CookieAndCookieWeight();

 private:
  const std::string* NameOf(int key) const;
};
