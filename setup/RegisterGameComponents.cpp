/*
 * Runs the engine's registration function and then one for each game folder, behind a flag that
 * turns every later call into a no-op, so any start-up path may call it without checking first.
 */
#include "setup/RegisterGameComponents.h"

#include "audio/RegisterAudioComponents.h"
#include "board/RegisterBoardComponents.h"
#include "config/RegisterConfigComponents.h"
#include "data/RegisterDataComponents.h"
#include "economy/EconomyServices.h"
#include "economy/RegisterStoreComponents.h"
#include "engine/render/RegisterRenderComponents.h"
#include "online/RegisterOnlineComponents.h"
#include "scenes/RegisterScenesComponents.h"
#include "scenes/flow/RegisterFlowComponents.h"
#include "social/RegisterSocialComponents.h"
#include "ui/RegisterUiComponents.h"

void RegisterGameComponents() {
  static bool done = false;
  if (done) return;
  // Set before the calls below, so a nested call would return at once instead of registering
  // everything again; an exception from one of them would leave it set, and no later call would
  // retry.
  done = true;
  engine::RegisterEngineComponents();
  RegisterConfigComponents();
  RegisterDataComponents();
  RegisterAudioComponents();
  RegisterFlowComponents();
  RegisterUiComponents();
  RegisterOnlineComponents();
  RegisterSocialComponents();
  RegisterBoardComponents();
  RegisterStoreComponents();
  RegisterScenesComponents();
  RegisterEconomyComponents();
}
