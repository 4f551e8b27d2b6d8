#include "scenes/RegisterScenesComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "scenes/BackKeyRouter.h"
#include "scenes/DeveloperPanel.h"
#include "scenes/HomeSceneScript.h"
#include "scenes/QuitPopup.h"
#include "scenes/SplashSceneScript.h"

void RegisterScenesComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<SplashSceneScript>("SplashSceneScript");
  ComponentRegistry::Register<HomeSceneScript>("HomeSceneScript");
  ComponentRegistry::Register<BackKeyRouter>("BackKeyRouter");
  ComponentRegistry::Register<QuitPopup>("QuitPopup");
  ComponentRegistry::Register<DeveloperPanel>("DeveloperPanel");
}
