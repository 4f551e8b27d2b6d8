/*
 * Fits the sprite to the camera once, at Start, so later camera changes are not followed.
 */
#include "ui/ViewBackground.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/render/SpriteRenderer.h"

void ViewBackground::Start() {
  auto* sprite = Object().GetComponent<engine::SpriteRenderer>();
  const engine::Camera* cam = engine::Camera::Main(GetWorld());
  if (!sprite || !cam || sprite->size.x <= 0 || sprite->size.y <= 0) return;
  // orthographicSize is half the view's height: 5 at aspect 0.5 gives 10 by 5.
  const float h = 2 * cam->orthographicSize, w = h * cam->Aspect();
  // A hair over, so no edge pixel of the clear colour shows through rounding.
  const float k = std::max(w / sprite->size.x, h / sprite->size.y) * 1.01f;
  Object().SetLocalScale({k, k, 1});
  const engine::Vec3 c = cam->Object().Position();
  // Keeps its own z, so centring leaves its depth alone.
  Object().SetLocalPosition({c.x, c.y, Object().LocalPosition().z});
}
