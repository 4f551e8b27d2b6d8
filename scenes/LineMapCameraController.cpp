#include "scenes/LineMapCameraController.h"

#include <nlohmann/json.hpp>

#include "engine/core/ChildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/World.h"
#include "engine/render/RectTransform.h"
#include "scenes/MapWorlds.h"

void LineMapCameraController::Configure(const nlohmann::json& s) {
  engine::ReadSetting(s, "container", containerPath_);
  engine::ReadSetting(s, "distance", distance);
  engine::ReadSetting(s, "m_iLimitCameraCur", m_iLimitCameraCur);
  engine::ReadSetting(s, "m_iLimitCanvasCur", m_iLimitCanvasCur);
}

void LineMapCameraController::Awake() {
  if (engine::GameObject* o = GetWorld().Find(containerPath_)) container = o->Handle();
}

void LineMapCameraController::Start() {
  // A world scene takes its world's extent; another scene keeps the values it was given.
  if (auto world = MapWorlds::WorldOfScene(GetWorld().Scenes().ActiveScene())) {
    m_iLimitCameraCur = MapWorlds::CameraLimit(*world);
    m_iLimitCanvasCur = MapWorlds::CanvasLimit(*world);
    distance = m_iLimitCameraCur / m_iLimitCanvasCur;
  }
  // The banner is hidden on the map by the advert service, which comes later.
  CameraPosUpdate();
}

void LineMapCameraController::CameraPosUpdate() {
  const auto* rect = engine::ComponentOf<engine::RectTransform>(container);
  if (!rect) return;
  const engine::Vec3 p = Object().Position();
  const float y = -rect->AnchoredPosition().y * distance;
  if (p.y != y) Object().SetPosition({p.x, y, p.z});
}
