/*
 * Ties the flow component classes to type names in the engine's component registry, with one
 * Register call per class and no other work.
 */
#include "scenes/flow/RegisterFlowComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "scenes/flow/CameraResolution.h"
#include "scenes/flow/CanvasGuiController.h"
#include "scenes/flow/LoadingTextAnimation.h"
#include "scenes/flow/ResourceManager.h"
#include "scenes/flow/SafeAreaCamera.h"
#include "scenes/flow/ScaleToScreenSize.h"
#include "scenes/flow/SceneTransition.h"
#include "scenes/flow/Transition.h"
#include "scenes/flow/UIScrollViewport.h"

void RegisterFlowComponents() {
  using engine::ComponentRegistry;
  // The name is a string of its own, not derived from the class: renaming a class leaves its
  // registered name as it was, while editing the string changes the name a lookup has to use.
  ComponentRegistry::Register<SceneTransition>("SceneTransition");
  ComponentRegistry::Register<Transition>("Transition");
  ComponentRegistry::Register<CanvasGuiController>("CanvasGuiController");
  ComponentRegistry::Register<LoadingTextAnimation>("LoadingTextAnimation");
  ComponentRegistry::Register<LoadingSpin>("LoadingSpin");
  ComponentRegistry::Register<SafeAreaCamera>("SafeAreaCamera");
  ComponentRegistry::Register<CameraResolution>("CameraResolution");
  ComponentRegistry::Register<ScaleToScreenSize>("ScaleToScreenSize");
  ComponentRegistry::Register<UIScrollViewport>("UIScrollViewport");
  ComponentRegistry::Register<ResourceManager>("ResourceManager");
}
