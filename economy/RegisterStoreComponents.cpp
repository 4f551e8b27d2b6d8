/*
 * Ties the type names of five store and shop components to their classes in the component
 * registry, so that they can be created by name.
 */
#include "economy/RegisterStoreComponents.h"

#include "economy/InAppManager.h"
#include "economy/ShopManager.h"
#include "economy/TestStore.h"
#include "engine/core/ComponentRegistry.h"

void RegisterStoreComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<InAppManager>("InAppManager");
  ComponentRegistry::Register<TestStore>("TestStore");
  ComponentRegistry::Register<TestStoreDialog>("TestStoreDialog");
  ComponentRegistry::Register<ShopManager>("ShopManager");
  ComponentRegistry::Register<Package>("Package");
}
