/*
 * Enters eleven component classes in the engine's registry, each under a text name that equals its
 * class name.
 */
#include "online/RegisterOnlineComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "online/AGAssetsStorage.h"
#include "online/ControllerServer.h"
#include "online/LoginFB.h"
#include "online/MGAssetsStorage.h"
#include "online/MGItemManager.h"
#include "online/MoreGameController.h"
#include "online/NAVAssetsStorage.h"
#include "online/ServerGameController.h"
#include "online/SocialLoginScreen.h"
#include "online/UpdateGameController.h"
#include "online/WWWServer.h"

// Must run before a scene that uses these components is loaded, since the registry is what links a
// name to a class.
void RegisterOnlineComponents() {
  using engine::ComponentRegistry;
  // The string is what scene files refer to. If a class is renamed, change the template argument
  // and keep the string, or existing scenes no longer find it.
  ComponentRegistry::Register<ServerGameController>("ServerGameController");
  ComponentRegistry::Register<ControllerServer>("ControllerServer");
  ComponentRegistry::Register<WWWServer>("WWWServer");
  ComponentRegistry::Register<MGAssetsStorage>("MGAssetsStorage");
  ComponentRegistry::Register<AGAssetsStorage>("AGAssetsStorage");
  ComponentRegistry::Register<NAVAssetsStorage>("NAVAssetsStorage");
  ComponentRegistry::Register<MoreGameController>("MoreGameController");
  ComponentRegistry::Register<MGItemManager>("MGItemManager");
  ComponentRegistry::Register<UpdateGameController>("UpdateGameController");
  ComponentRegistry::Register<LoginFB>("LoginFB");
  ComponentRegistry::Register<SocialLoginScreen>("SocialLoginScreen");
}
