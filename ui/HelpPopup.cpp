#include "ui/HelpPopup.h"

#include <cmath>
#include <numbers>

#include "board/level/PlayingLevel.h"
#include "config/ConfigGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "ui/NewHelpController.h"

void HelpPopup::Swallow(bool on) {
  if (ConfigGameManager* config = engine::Find<ConfigGameManager>()) config->touchIsSwallowed = on;
}

void HelpPopup::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
}

void HelpPopup::Awake() {
  paths_.Bind(Object(), "arrow", arrow);
}

void HelpPopup::Start() {
  const PlayingLevel* playing = PlayingLevel::Find();
  const int level = playing ? playing->Number() : 0;
  static constexpr int kBobbing[] = {1, 2, 3, 4, 5, 6, 7, 10, 12, 15, 18, 20, 23, 25};
  bool bobs = false;
  for (int l : kBobbing) bobs = bobs || l == level;
  if (engine::GameObject* a = arrow.Get(); a && bobs) {
    arrowY_ = a->LocalPosition().y;
    arrowStart_ = GetWorld().GetTime().time;
  }
}

void HelpPopup::Update() {
  engine::GameObject* a = arrow.Get();
  if (!a || arrowStart_ < 0) return;
  // Down and back every 1.5 s, easing at both ends, towards what the arrow points at.
  const double t = std::fmod(GetWorld().GetTime().time - arrowStart_, 1.5) / 1.5;
  const float dip = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * t));
  const engine::Vec3 p = a->LocalPosition();
  // In whole units: a picture moved by fractions of a pixel changes its drawn size from frame to
  // frame, and each new size is a new raster.
  a->SetLocalPosition({p.x, arrowY_ - std::round(18 * dip), p.z});
}

void HelpPopup::NextClicked() {
  if (NewHelpController* help = NewHelpController::instance) help->NextPressed(Object());
}

void HelpPopup::SkipClicked() {
  if (NewHelpController* help = NewHelpController::instance) help->SkipPressed();
}
