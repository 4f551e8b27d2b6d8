#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// Keeps the map's camera, and with it the world's background pictures, in step with the scroll
// content of the level buttons: the camera travels `distance` world units for each canvas unit
// the content moves. Its object is the camera.
class LineMapCameraController : public engine::Component {
 public:
  engine::ObjectHandle container;  // the scroll content (a RectTransform)
  float distance = 0;
  float m_iLimitCameraCur = 0, m_iLimitCanvasCur = 0;

  // Puts the camera where the content's position says.
  void CameraPosUpdate();

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;
  void Update() override { CameraPosUpdate(); }

 private:
  std::string containerPath_;
};
