#include "scenes/RegisterScenesComponents.h"

#include "engine/core/ComponentRegistry.h"

void RegisterScenesComponents() {
  using engine::ComponentRegistry;
}
