/*
 * Stores the screen's width and usable height in the game configuration, shortening the height
 * only on an object that has a camera.
 */
#include "scenes/flow/SafeAreaCamera.h"

#include "config/ConfigGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"

int SafeAreaCamera::ViewHeight(int height, int safeHeight) {
  // A screen 2400 high with a safe height of 2300 loses 100, more than 20, and gives 2308; a loss
  // of exactly 20 changes nothing.
  return height - safeHeight > kNotchTolerance ? height - kShortening : height;
}

void SafeAreaCamera::Awake() {
  const engine::Screen& screen = GetWorld().Service<engine::Screen>();
  int height = screen.height;
  if (Object().GetComponent<engine::Camera>()) height = ViewHeight(screen.height, screen.safeHeight);
  if (ConfigGameManager* config = engine::Find<ConfigGameManager>()) {
    config->m_fScreenWidth = static_cast<float>(screen.width);
    config->m_fScreenHeight = static_cast<float>(height);
  }
}
