/*
 * Shows a guide picture by switching a canvas on and off. ShowImageGui picks the picture from the
 * level being played, puts it in the image through SetImageGuide and only then enables the canvas,
 * so the old picture is not the one that appears.
 */
#include "scenes/flow/CanvasGuiController.h"

#include "board/level/PlayingLevel.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Random.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "scenes/flow/Transition.h"

namespace {
// Levels 1 to this one show the guide picture of their own number.
constexpr int kOrderedGuides = 5;
}  // namespace

void CanvasGuiController::Configure(const nlohmann::json& s) {
  engine::ReadSetting(s, "pImgGuide", imagePath_);
  engine::ReadSetting(s, "spriteArrGuide", spriteArrGuide);
}

void CanvasGuiController::Awake() {
  // An object that does not get the instance stops here, with its image unbound and its canvas
  // untouched.
  if (!ClaimInstance()) return;
  if (engine::GameObject* image = Object().FindChild(imagePath_)) pImgGuide = image->Handle();
  HideImageGui();
}

void CanvasGuiController::SetImageGuide(int index) {
  // An index outside the list keeps the current picture.
  if (index < 0 || index >= static_cast<int>(spriteArrGuide.size())) return;
  if (engine::GameObject* o = pImgGuide.Get())
    if (auto* image = o->GetComponent<engine::Image>())
      image->sprite = spriteArrGuide[static_cast<std::size_t>(index)];
}

void CanvasGuiController::ShowImageGui() {
  if (spriteArrGuide.empty()) return;
  const PlayingLevel* playing = PlayingLevel::Find();
  const int level = playing ? playing->Number() : 0;
  const int count = static_cast<int>(spriteArrGuide.size());
  // Level 3 shows picture 2. Level 5 with only four pictures, level 6 and above, and no playing
  // level, which counts as 0, get a random one.
  if (level >= 1 && level <= kOrderedGuides && level <= count)
    SetImageGuide(level - 1);
  else
    SetImageGuide(engine::Random::Range(0, count));
  if (auto* canvas = Object().GetComponent<engine::Canvas>()) {
    // Three above the transition's own order, so the guide is drawn over it.
    canvas->sortingOrder = Transition::kSortingOrder + 3;
    canvas->SetEnabled(true);
  }
}

void CanvasGuiController::HideImageGui() {
  // Only the canvas is disabled; the object itself stays active.
  if (auto* canvas = Object().GetComponent<engine::Canvas>()) canvas->SetEnabled(false);
}

bool CanvasGuiController::Shown() const {
  const auto* canvas = Object().GetComponent<engine::Canvas>();
  return canvas && canvas->IsActiveAndEnabled();
}

std::string CanvasGuiController::ShownPicture() const {
  if (engine::GameObject* o = pImgGuide.Get())
    if (auto* image = o->GetComponent<engine::Image>()) return image->sprite;
  // No image object or component gives an empty name.
  return {};
}
