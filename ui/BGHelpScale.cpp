/*
 * Sizes and centres a sprite once, at Start, from the main camera's view; later changes of screen
 * or camera are not followed.
 */
#include "ui/BGHelpScale.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/render/SpriteRenderer.h"

void BGHelpScale::Start() {
  engine::World& w = GetWorld();
  engine::Camera* cam = engine::Camera::Main(w);
  auto* sprite = Object().GetComponent<engine::SpriteRenderer>();
  const engine::Screen& screen = w.Service<engine::Screen>();
  if (!cam || !sprite || sprite->size.x <= 0 || sprite->size.y <= 0 || screen.height <= 0) return;
  const float height = 2 * cam->orthographicSize;
  // The view's width is its height times the screen's aspect: with orthographicSize 5 on a 1000 x
  // 2000 screen it is 10 / 2000 * 1000 = 5, so a sprite 2.5 wide gets a scale of 2.
  const float sx =
      height / static_cast<float>(screen.height) * static_cast<float>(screen.width) / sprite->size.x;
  const float sy = height / sprite->size.y;
  Object().SetLocalScale({sx, sy, 1});
  const engine::Vec3 c = cam->Object().Position();
  Object().SetPosition({c.x, c.y, Object().Position().z});
}
