#include "ui/RegisterUiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/AnimatedButton.h"
#include "ui/Popup.h"
#include "ui/PopupOpener.h"

void RegisterUiComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<PopupOpener>("PopupOpener");
  ComponentRegistry::Register<Popup>("Popup");
  ComponentRegistry::Register<AnimatedButton>("AnimatedButton");
}
