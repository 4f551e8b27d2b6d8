/*
 * Looks up, resets and draws from the data of one level. The layer and target accessors answer an
 * out-of-range question with NONE or 0 instead of failing, so callers need no bounds check. Raw
 * cell numbers go through NameOf to an image name and from there to a layer's enum, which works
 * only once names and firstGid are filled. The random draws read a type list and its weight list
 * side by side, so code that changes one must change the other in step.
 */
#include "board/level/LevelData.h"

#include "board/level/ImageNames.h"
#include "board/level/ItemTypes.h"
#include "board/level/WeightedDraw.h"
#include "engine/core/Log.h"

namespace {

// E{} is the enum's zero value, so the NONE that the accessors promise relies on NONE being 0 in
// each layer enum.
template <class E>
E At(const std::vector<E>& layer, int order) {
  return order >= 0 && static_cast<std::size_t>(order) < layer.size() ? layer[static_cast<std::size_t>(order)]
                                                                      : E{};
}

}  // namespace

TILE_TYPE LevelData::TileAt(int order) const {
  return At(tileLayerData, order);
}
WAFFLE_TYPE LevelData::WaffleAt(int order) const {
  return At(waffleLayerData, order);
}
ITEM_TYPE LevelData::ItemAt(int order) const {
  return At(itemLayerData, order);
}
CAGE_TYPE LevelData::CageAt(int order) const {
  return At(cageLayerData, order);
}

TARGET_TYPE LevelData::TargetType(int slot) const {
  switch (slot) {
    case 1:
      return target1Type;
    case 2:
      return target2Type;
    case 3:
      return target3Type;
    case 4:
      return target4Type;
    default:
      return TARGET_TYPE::NONE;
  }
}
int LevelData::TargetAmount(int slot) const {
  switch (slot) {
    case 1:
      return target1Amount;
    case 2:
      return target2Amount;
    case 3:
      return target3Amount;
    case 4:
      return target4Amount;
    default:
      return 0;
  }
}
int LevelData::TargetColor(int slot) const {
  switch (slot) {
    case 1:
      return target1Color;
    case 2:
      return target2Color;
    case 3:
      return target3Color;
    case 4:
      return target4Color;
    default:
      return 0;
  }
}

void LevelData::Clear() {
  tileLayerData.clear();
  waffleLayerData.clear();
  itemLayerData.clear();
  cageLayerData.clear();
  usingCookies.clear();
  usingColors.clear();
  cookieWeight.clear();
  usingGingerbreads.clear();
  gingerbreadWeight.clear();
  gingerbreadMarkers.clear();
  collectibleCollectColumnMarkers.clear();
  collectibleCollectNodeMarkers.clear();
  collectibleGenerateMarkers.clear();
  target1Type = target2Type = target3Type = target4Type = TARGET_TYPE::NONE;
  target1Amount = target2Amount = target3Amount = target4Amount = 0;
  target1Color = target2Color = target3Color = target4Color = 0;
  maxGingerbread = 0;
  collectibleMaxOnBoard = 0;
  marshmallowMoreThanTarget = 0;
}

const std::string* LevelData::NameOf(int key) const {
  if (key <= 0) return nullptr;
  // Subtracting firstGid turns a layer number into the tileset's own id: with firstGid 1, key 5
  // looks up "4". The returned pointer aims into names, so it lasts only as long as that entry.
  const auto it = names.find(std::to_string(key - firstGid));
  return it == names.end() ? nullptr : &it->second;
}

TILE_TYPE LevelData::DataToTileType(int key) const {
  const auto* name = NameOf(key);
  return name ? TileTypeOfImage(*name) : TILE_TYPE::NONE;
}
WAFFLE_TYPE LevelData::DataToWaffleType(int key) const {
  const auto* name = NameOf(key);
  return name ? WaffleTypeOfImage(*name) : WAFFLE_TYPE::NONE;
}
ITEM_TYPE LevelData::DataToItemType(int key) const {
  const auto* name = NameOf(key);
  return name ? ItemTypeOfImage(*name) : ITEM_TYPE::NONE;
}
CAGE_TYPE LevelData::DataToCageType(int key) const {
  const auto* name = NameOf(key);
  return name ? CageTypeOfImage(*name) : CAGE_TYPE::NONE;
}

TARGET_TYPE LevelData::DataToTargetType(int data) {
  // The range test comes before the cast, so 0, 14 or a negative number becomes NONE instead of
  // being cast.
  return data >= 1 && data <= 13 ? static_cast<TARGET_TYPE>(data) : TARGET_TYPE::NONE;
}

ITEM_TYPE LevelData::RandomCookie() const {
  const ITEM_TYPE type = WeightedDraw(usingCookies, cookieWeight, &IsCookie);
  if (type == ITEM_TYPE::NONE)
    engine::Log::Error("RandomCookie: no cookie colour is in play with a positive weight");
  return type;
}

int LevelData::RandomColor() const {
  // The same weighted draw as for a cookie, turned into a colour code; a failed draw gives 0
  // without asking ColorOf about NONE.
  const ITEM_TYPE type = RandomCookie();
  return IsCookie(type) ? ColorOf(type) : 0;
}

ITEM_TYPE LevelData::RandomGingerbread() const {
  const ITEM_TYPE type = WeightedDraw(usingGingerbreads, gingerbreadWeight, &IsGingerbread);
  if (type == ITEM_TYPE::NONE)
    engine::Log::Error("RandomGingerbread: no gingerbread is in play with a positive weight");
  return type;
}

void LevelData::SetFull_CookieAndCookieWeight() {
  usingCookies.clear();
  cookieWeight.clear();
  // Equal weights give each colour the same chance, 10 in 60 with six colours. Both lists were
  // emptied first, so a repeated call does not double the entries.
  for (int k = 1; k <= kColorCount; ++k) {
    usingCookies.push_back(CookieOfColor(k));
    cookieWeight.push_back(10);
  }
}
