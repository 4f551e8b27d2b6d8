/*
 * Picks a random background sprite and scales it to fill the main camera's view, using the screen
 * size held in the configuration, which SafeAreaCamera writes in its Awake.
 */
#include "scenes/flow/ScaleToScreenSize.h"

#include "config/ConfigGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/render/SpriteRenderer.h"

void ScaleToScreenSize::Configure(const nlohmann::json& s) {
  engine::ReadSetting(s, "bg", bg);
}

void ScaleToScreenSize::Start() {
  auto* sprite = Object().GetComponent<engine::SpriteRenderer>();
  if (!sprite) return;
  // A list shorter than the draw range keeps the sprite it has for the indices it lacks.
  const int index = engine::Random::Range(0, kCandidates);
  if (index < static_cast<int>(bg.size())) sprite->sprite = bg[static_cast<std::size_t>(index)];
  const engine::Camera* cam = engine::Camera::Main(GetWorld());
  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  if (!cam || !config || config->m_fScreenHeight <= 0 || sprite->size.x <= 0 || sprite->size.y <= 0) return;
  const float h = cam->orthographicSize;
  const engine::Vec3 scale = Object().LocalScale();
  // Twice the orthographic size is the view's height, and the screen's aspect gives its width:
  // size 5 on 720 by 1280 is 5.625 wide, so a sprite 5 wide scales to 1.125 plus the 0.05 margin.
  Object().SetLocalScale({(2 * h / config->m_fScreenHeight * config->m_fScreenWidth) / sprite->size.x + 0.05f,
                          2 * h / sprite->size.y + 0.05f, scale.z});
}
