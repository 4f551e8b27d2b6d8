/*
 * Ties the name of each interface component to its C++ class in the engine's component registry,
 * one call per class. It keeps no state of its own; the names given here are the ones by which
 * prefab and scene files refer to these components.
 */
#include "ui/RegisterUiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/AnimatedButton.h"
#include "ui/BGHelpScale.h"
#include "ui/ClosePopupButton.h"
#include "ui/ControllTimeLine.h"
#include "ui/HelpButton.h"
#include "ui/HelpPopup.h"
#include "ui/LandscapeLayout.h"
#include "ui/NewHelpController.h"
#include "ui/NumberCoin.h"
#include "ui/OpenPopupButton.h"
#include "ui/Popup.h"
#include "ui/PopupOpener.h"
#include "ui/TapToSkip.h"
#include "ui/UIBoosterPopup.h"
#include "ui/UILevelPopup.h"
#include "ui/UILosePopup.h"
#include "ui/UIShopPopup.h"
#include "ui/UITarget.h"
#include "ui/UITargetPopup.h"
#include "ui/UITop.h"
#include "ui/UIWinPopup.h"
#include "ui/ViewBackground.h"
#include "ui/descreamove.h"

// A new component needs its header included above as well as a line here.
void RegisterUiComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<PopupOpener>("PopupOpener");
  ComponentRegistry::Register<Popup>("Popup");
  ComponentRegistry::Register<LandscapeLayout>("LandscapeLayout");
  ComponentRegistry::Register<ViewBackground>("ViewBackground");
  ComponentRegistry::Register<AnimatedButton>("AnimatedButton");
  ComponentRegistry::Register<UITop>("UITop");
  ComponentRegistry::Register<UITarget>("UITarget");
  // The string is data shared with the files, so it follows the class name letter for letter.
  // Changing the spelling here alone would part it from the files that use it.
  ComponentRegistry::Register<descreamove>("descreamove");
  ComponentRegistry::Register<UITargetPopup>("UITargetPopup");
  ComponentRegistry::Register<UIWinPopup>("UIWinPopup");
  ComponentRegistry::Register<UIBoosterPopup>("UIBoosterPopup");
  ComponentRegistry::Register<TapToSkip>("TapToSkip");
  ComponentRegistry::Register<UILevelPopup>("UILevelPopup");
  ComponentRegistry::Register<UILosePopup>("UILosePopup");
  ComponentRegistry::Register<NumberCoin>("NumberCoin");
  ComponentRegistry::Register<OpenPopupButton>("OpenPopupButton");
  ComponentRegistry::Register<ClosePopupButton>("ClosePopupButton");
  // The shop popup has two registered classes and no entry called plain UIShopPopup, so a file has
  // to name one of the two.
  ComponentRegistry::Register<UIShopPopupPlay>("UIShopPopupPlay");
  ComponentRegistry::Register<UIShopPopupMap>("UIShopPopupMap");
  ComponentRegistry::Register<NewHelpController>("NewHelpController");
  ComponentRegistry::Register<HelpPopup>("HelpPopup");
  ComponentRegistry::Register<HelpButton>("HelpButton");
  ComponentRegistry::Register<BGHelpScale>("BGHelpScale");
  ComponentRegistry::Register<ControllTimeLine>("ControllTimeLine");
}
