/*
 * Sizes the cameras for the screen's shape. Awake resolves the configured paths, divides screen
 * width by height and passes the aspect to aiken, which looks up the half-height with Entry and in
 * the play scene also sets the two canvas scalers. The scalers must be resolved before aiken runs,
 * or their heights are not set.
 */
#include "scenes/flow/CameraResolution.h"

#include <cmath>

#include "config/ConfigGameManager.h"
#include "engine/core/ChildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/render/Canvas.h"

// Aspect ratios (width / height) of the phones the tables were tuned on.
const CameraResolution::Column CameraResolution::XMap = {0.4615f, 0.4864f, 0.5555f, 0.562f, 0.5625f,
                                                         0.5859f, 0.6f,    0.625f,  0.64f,  0.6428f,
                                                         0.6578f, 0.6666f, 0.7f,    0.75f};
// Entry k of each Y column belongs to aspect k here, so an aspect is added or removed in all
// columns together with kEntries. A column left short still compiles, with zeros at its end.
const CameraResolution::Column CameraResolution::XPlay = XMap;
const CameraResolution::Column CameraResolution::YMap = {9.58f, 9.13f, 7.96f, 7.87f, 7.87f, 7.51f, 7.35f,
                                                         7.08f, 6.92f, 6.92f, 6.71f, 6.58f, 6.28f, 5.84f};
const CameraResolution::Column CameraResolution::YPlay = {9.58f, 9.13f, 7.93f, 7.93f, 7.93f, 7.93f, 7.71f,
                                                          7.8f,  8.06f, 7.9f,  7.9f,  7.9f,  7.72f, 7.72f};
const CameraResolution::Column CameraResolution::YReRe_UITop = {1314, 1242, 1178, 1158, 1139, 1148, 1083,
                                                                1080, 1065, 1066, 1066, 1053, 1103, 1103};
const CameraResolution::Column CameraResolution::YReRe_UIPopup = {1616, 1484, 1406, 1400, 1395, 1383, 1384,
                                                                  1323, 1323, 1323, 1280, 1280, 1280, 1280};

float CameraResolution::Entry(const Column& x, const Column& y, float a) {
  constexpr std::size_t last = kEntries - 1;
  if (a < x[0]) return y[0];
  if (a > x[last]) return y[last];
  // Two listed aspects (0.562 and 0.5625) lie within the tolerance of each other: the nearer wins.
  std::size_t nearest = kEntries;
  // Taking the first match would be wrong for 0.5625, which is also within 0.001 of 0.562: the top
  // canvas would get 1158 instead of 1139.
  for (std::size_t k = 0; k < kEntries; ++k)
    if (std::abs(a - x[k]) < 0.001f && (nearest == kEntries || std::abs(a - x[k]) < std::abs(a - x[nearest])))
      nearest = k;
  if (nearest < kEntries) return y[nearest];
  std::size_t k = 0;
  while (k < last && x[k] < a) ++k;
  // The line below reads entry k - 1, so k must be at least 1. A NaN aspect fails the comparisons
  // above and ends here with the first entry.
  if (k == 0) return y[0];
  // An aspect of 0.72 runs to the last index and takes the last entry, 5.84 in YMap.
  if (k == last) return y[last];
  // For 0.5 in the map table k is 2: t = (0.5 - 0.4864) / (0.5555 - 0.4864), about 0.197, and the
  // result is 9.13 - 1.17 * 0.197, about 8.90.
  const float t = (a - x[k - 1]) / (x[k] - x[k - 1]);
  return y[k - 1] + (y[k] - y[k - 1]) * t;
}

void CameraResolution::Configure(const nlohmann::json& s) {
  engine::ReadSetting(s, "pCanvas_UITop_Scaler", topPath_);
  engine::ReadSetting(s, "pCanvas_UIPopup_Scaler", popupPath_);
  engine::ReadSetting(s, "arrCameraSet", cameraPaths_);
}

bool CameraResolution::IsPlayScene() const {
  return GetWorld().Scenes().ActiveScene().find("3.PlayScene") != std::string::npos;
}

float CameraResolution::aiken(float a) {
  const bool play = IsPlayScene();
  const float value = play ? Entry(XPlay, YPlay, a) : Entry(XMap, YMap, a);
  if (!play) return value;
  auto* top = engine::ComponentOf<engine::CanvasScaler>(pCanvas_UITop_Scaler);
  auto* popup = engine::ComponentOf<engine::CanvasScaler>(pCanvas_UIPopup_Scaler);
  // The two canvases change together or not at all.
  if (top && popup) {
    top->referenceResolution = {720, Entry(XPlay, YReRe_UITop, a)};
    popup->referenceResolution = {720, Entry(XPlay, YReRe_UIPopup, a)};
  }
  return value;
}

void CameraResolution::Awake() {
  engine::World& w = GetWorld();
  if (engine::GameObject* o = w.Find(topPath_)) pCanvas_UITop_Scaler = o->Handle();
  if (engine::GameObject* o = w.Find(popupPath_)) pCanvas_UIPopup_Scaler = o->Handle();
  arrCameraSet.clear();
  for (const std::string& path : cameraPaths_)
    if (engine::GameObject* o = w.Find(path)) arrCameraSet.push_back(o->Handle());
  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  // Guards the division below; without a usable height the cameras keep the size they have.
  if (!config || config->m_fScreenHeight <= 0) return;
  // A 1080 by 1920 screen gives 0.5625, so 7.87 on the map and 7.93 in the play scene.
  const float halfHeight = aiken(config->m_fScreenWidth / config->m_fScreenHeight);
  if (engine::Camera* main = engine::Camera::Main(w)) main->orthographicSize = halfHeight;
  for (engine::ObjectHandle h : arrCameraSet)
    if (auto* cam = engine::ComponentOf<engine::Camera>(h)) cam->orthographicSize = halfHeight;
}
