/*
 * Runs a scene change as one sequence on a canvas made for it: cover the screen, load, uncover,
 * report, clean up. LoadLevel creates the object, whose Awake makes the canvas and stores it in
 * the static m_canvas, the same handle Running tests. Fade then takes either the play-scene path,
 * with fixed timings and the guide picture, or the plain path timed by the caller's duration. Once
 * the canvas is destroyed, the next request is let through.
 */
#include "scenes/flow/Transition.h"

#include "config/ConfigGameManager.h"
#include "engine/core/GameEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectTransform.h"
#include "scenes/flow/CanvasGuiController.h"
#include "scenes/flow/LoadingTextAnimation.h"

namespace {

constexpr const char* kPlayScene = "3.PlayScene";
constexpr const char* kMapAlias = "2.MapScene";

void ShowGuide() {
  if (CanvasGuiController* gui = engine::Find<CanvasGuiController>()) gui->ShowImageGui();
}
void HideGuide() {
  if (CanvasGuiController* gui = engine::Find<CanvasGuiController>()) gui->HideImageGui();
}

}  // namespace

void Transition::LoadLevel(const std::string& level, float duration, engine::Color fadeColor) {
  if (Running()) {
    engine::Log::Info("transition to " + level + " dropped: a fade is under way");
    return;
  }
  engine::World& world = engine::World::Current();
  engine::GameObject* object = world.CreateObject("Transition");
  Transition* transition = object->AddComponent<Transition>();  // creates the canvas
  engine::GameObject* canvas = m_canvas.Get();
  // As a child of the persistent canvas this object survives the scene load, and it goes when the
  // canvas is destroyed.
  object->SetParent(canvas, false);
  object->SetAsLastSibling();
  engine::EmitGameEvent("transition", {{"to", level}});
  transition->StartSequence(transition->Fade(level, duration, fadeColor), "Fade");
}

bool Transition::Running() {
  return m_canvas.Get() != nullptr;
}

void Transition::ReportSceneLoads(engine::World& world) {
  world.Scenes().AddLoadedListener([](const std::string& name) {
    if (!Running()) engine::EmitGameEvent("scene", {{"name", name}});
  });
}

void Transition::Awake() {
  engine::World& world = GetWorld();
  engine::GameObject* canvas = world.CreateObject("TransitionCanvas");
  auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {720, 1280};
  scaler->matchWidthOrHeight = 0.5f;
  canvas->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
  world.MarkPersistent(canvas);
  m_canvas = canvas->Handle();
}

void Transition::OnDestroy() {
  // The board's target popup may remove the canvas (and this fade with it) before the fade has
  // said that the scene shows.
  if (loaded_) ReportShown();
}

void Transition::BuildLayers(engine::Color fadeColor) {
  engine::World& world = GetWorld();
  engine::GameObject* canvas = m_canvas.Get();
  if (!canvas) return;
  engine::GameObject* overlay = world.CreateObject("Background Layer", canvas);
  auto* rect = overlay->AddComponent<engine::RectTransform>();
  rect->sizeDelta = {900, 1400};
  // A plain image of the fade colour; it stays a raycast target at every alpha, so a press
  // during the fade lands on it and on nothing under it.
  auto* image = overlay->AddComponent<engine::Image>();
  // Only red, green and blue of the fade colour count: alpha starts at 0 and SetAlpha takes it to
  // 1, whatever fadeColor.a says.
  image->color = {fadeColor.r, fadeColor.g, fadeColor.b, 0};
  overlay->SetLocalScale(engine::Vec3::One());
  overlay->SetAsFirstSibling();
  m_overlay = overlay->Handle();
  if (const engine::Prefab* prefab = engine::Prefab::Get(ConfigGameManager::LoadingImage()))
    if (engine::GameObject* loading = prefab->Instantiate(world, canvas)) loadingImage_ = loading->Handle();
}

void Transition::SetAlpha(float alpha) {
  alpha = engine::Clamp01(alpha);
  if (engine::GameObject* overlay = m_overlay.Get())
    if (auto* image = overlay->GetComponent<engine::Image>()) image->color.a = alpha;
  if (engine::GameObject* loading = loadingImage_.Get())
    for (engine::Graphic* g : loading->GetComponentsInChildren<engine::Graphic>(true)) g->color.a = alpha;
}

void Transition::ReportShown() {
  // Both Fade and OnDestroy come here, so reported_ keeps the event to one per fade. A scene that
  // does not exist leaves loaded_ false and is not reported.
  if (reported_ || !loaded_) return;
  reported_ = true;
  engine::EmitGameEvent("scene", {{"name", level_}});
}

engine::Sequence Transition::FadeIn() {
  // A half duration of 0 skips the loop, so nothing is divided by zero and the last SetAlpha
  // covers the screen at once.
  for (time = 0; time < halfDuration;) {
    time += GetWorld().GetTime().deltaTime;
    SetAlpha(time / halfDuration);
    co_await engine::NextFrame();
  }
  SetAlpha(1);
}

engine::Sequence Transition::FadeOut(bool hideGuide) {
  for (time = 0; time < halfDuration;) {
    time += GetWorld().GetTime().deltaTime;
    SetAlpha(1 - time / halfDuration);
    // With a half duration of 0.15 this holds only below 0.075 seconds. A first frame of 0.1
    // seconds already misses it, which is why Fade hides the guide once more afterwards.
    if (hideGuide && time < halfDuration / 2) HideGuide();
    co_await engine::NextFrame();
  }
  SetAlpha(0);
}

// The level is taken by value because LoadLevel returns while the sequence is still running, and a
// reference to its argument could dangle.
engine::Sequence Transition::Fade(std::string level, float duration, engine::Color fadeColor) {
  BuildLayers(fadeColor);
  SetAlpha(0);
  engine::GameObject* loading = loadingImage_.Get();
  const bool intoPlay = level == kPlayScene;
  // The loading picture spins only on the way into a level, which takes long enough to notice.
  if (loading)
    for (LoadingSpin* spin : loading->GetComponentsInChildren<LoadingSpin>(true)) spin->SetEnabled(intoPlay);
  if (intoPlay) {
    // The play scene's fade keeps its own rhythm, whatever the trigger asked for.
    halfDuration = kPlayHalfDuration;
    restTime = kPlayRestTime;
    co_await FadeIn();
    co_await engine::Seconds(0.5);
    ShowGuide();
    co_await engine::EndOfFrame();
    level_ = level;
    loaded_ = GetWorld().Scenes().Exists(level);
    GetWorld().Scenes().Load(level);
    co_await engine::Seconds(1.0);
    // Together with the waits above and both fade phases, the way into a level takes about 0.15 +
    // 0.5 + 1.0 + 0.6 + 0.15 = 2.4 seconds.
    for (time = 0; time < restTime;) {
      time += GetWorld().GetTime().deltaTime;
      co_await engine::NextFrame();
    }
    co_await FadeOut(true);
    HideGuide();
    ReportShown();
    if (engine::GameObject* board = GetWorld().Find("Board"); board && openTargetPopup)
      openTargetPopup(*board);
  } else {
    halfDuration = duration / 2;
    restTime = 0;
    co_await FadeIn();
    co_await engine::EndOfFrame();
    // The map name is an alias for the world stored under "LAST-WORLD", or WORLD_1 when none is
    // stored. The "scene" event therefore names the real world, while the "transition" event
    // carried the alias.
    level_ =
        level == kMapAlias ? engine::Preferences::GetString("LAST-WORLD", ConfigGameManager::WORLD_1) : level;
    loaded_ = GetWorld().Scenes().Exists(level_);
    GetWorld().Scenes().Load(level_);
    co_await engine::NextFrame();
    co_await FadeOut(false);
    ReportShown();
  }
  co_await engine::EndOfFrame();
  // The target popup may already have removed the canvas, hence the check.
  if (engine::GameObject* canvas = m_canvas.Get()) GetWorld().Destroy(canvas);
}
