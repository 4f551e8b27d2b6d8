#include "scenes/flow/RegisterFlowComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "scenes/flow/SceneTransition.h"
#include "scenes/flow/Transition.h"

void RegisterFlowComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<SceneTransition>("SceneTransition");
  ComponentRegistry::Register<Transition>("Transition");
}
