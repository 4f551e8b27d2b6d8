/*
 * Enters the component classes of the splash, home, map and pause screens in the engine's
 * ComponentRegistry, each under a text key. The compiler does not compare key and class, so a
 * renamed class keeps its old key and a mistyped key still builds.
 */
#include "scenes/RegisterScenesComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "scenes/BackKeyRouter.h"
#include "scenes/DeveloperPanel.h"
#include "scenes/HomeSceneScript.h"
#include "scenes/LineMapCameraController.h"
#include "scenes/MapScene.h"
#include "scenes/PauseButton.h"
#include "scenes/PausePopupOpener.h"
#include "scenes/QuitPopup.h"
#include "scenes/SplashSceneScript.h"
#include "scenes/SwitchWorldController.h"
#include "scenes/UILevel.h"
#include "scenes/UISettingMap.h"
#include "scenes/UISettingsPopup.h"

// Each key spells its class name exactly. A new component needs its header above as well as a line
// here, because Register takes the class itself as template argument.
void RegisterScenesComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<SplashSceneScript>("SplashSceneScript");
  ComponentRegistry::Register<HomeSceneScript>("HomeSceneScript");
  ComponentRegistry::Register<BackKeyRouter>("BackKeyRouter");
  ComponentRegistry::Register<QuitPopup>("QuitPopup");
  ComponentRegistry::Register<DeveloperPanel>("DeveloperPanel");
  ComponentRegistry::Register<MapScene>("MapScene");
  ComponentRegistry::Register<UILevel>("UILevel");
  ComponentRegistry::Register<LineMapCameraController>("LineMapCameraController");
  ComponentRegistry::Register<SwitchWorldController>("SwitchWorldController");
  ComponentRegistry::Register<UISettingMap>("UISettingMap");
  ComponentRegistry::Register<UISettingsPopup>("UISettingsPopup");
  ComponentRegistry::Register<PauseButton>("PauseButton");
  ComponentRegistry::Register<PausePopupOpener>("PausePopupOpener");
}
