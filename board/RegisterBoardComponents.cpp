/*
 * Connects the board's classes to the rest of the program at startup. Each component class gets
 * the string it is created by, two hooks let transition and help code reach the board, and the
 * sorting layers get their order.
 */
#include "board/RegisterBoardComponents.h"

#include "board/Board.h"
#include "board/BoardButton.h"
#include "board/BoardFit.h"
#include "board/BoardHelp.h"
#include "board/Booster.h"
#include "board/Cage.h"
#include "board/Item.h"
#include "board/LevelLoader.h"
#include "board/Node.h"
#include "board/Tile.h"
#include "board/Waffle.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/SortingLayers.h"
#include "scenes/flow/Transition.h"
#include "ui/NewHelpController.h"

void RegisterBoardComponents() {
  using engine::ComponentRegistry;
  // The string is the key data files use, so renaming a class is harmless while changing its
  // string is not.
  ComponentRegistry::Register<Board>("Board");
  ComponentRegistry::Register<Booster>("Booster");
  ComponentRegistry::Register<BoardButton>("BoardButton");
  ComponentRegistry::Register<BoardFit>("BoardFit");
  ComponentRegistry::Register<Node>("Node");
  ComponentRegistry::Register<Item>("Item");
  ComponentRegistry::Register<Tile>("Tile");
  ComponentRegistry::Register<Waffle>("Waffle");
  ComponentRegistry::Register<Cage>("Cage");
  ComponentRegistry::Register<LevelLoader>("LevelLoader");
  // The fade into a level opens its target popup once the board shows.
  Transition::openTargetPopup = [](engine::GameObject& object) {
    // An object without a Board is passed over, so the fade opens no popup there.
    if (Board* board = object.GetComponent<Board>()) board->TargetPopup();
  };
  NewHelpController::boardOf = BoardHelpOf;
  // List position decides what covers what: Cage hides Item, and Item hides Waffle.
  engine::SortingLayers::Set(
      {"Background", "Default", "Tile", "Border", "Waffle", "Item", "Cage", "Effect", "ItemFly", "UI"});
}
