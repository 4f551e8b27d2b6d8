/*
 * Runs a popup from opening to removal. Open reports it and fades in a background that is a
 * separate object under the canvas, held by handle. Close and Closed differ in animation and
 * delay, but both report the closing, fade the background out and leave the removal of both
 * objects to DestroyAfter.
 */
#include "ui/Popup.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectTransform.h"

void Popup::Configure(const nlohmann::json& s) {
  engine::ReadSetting(s, "backgroundColor", backgroundColor);
}

namespace {

// The template's name, as the traces and logs name a popup ("LevelPopup" for "LevelPopup(Clone)").
std::string TemplateName(const std::string& objectName) {
  constexpr std::string_view clone = "(Clone)";
  if (objectName.size() >= clone.size() && objectName.ends_with(clone))
    return objectName.substr(0, objectName.size() - clone.size());
  return objectName;
}

}  // namespace

void Popup::Open() {
  engine::EmitGameEvent("popup", {{"name", TemplateName(Object().Name())}});
  AddBackground();
  // Compares the full object name, so the opener has to rename the copy before it calls Open. This
  // popup needs no button: it goes 3 seconds after opening, through DestroyAfter alone.
  if (Object().Name() == "TargetPopup(Clone)") StartSequence(DestroyAfter(3.0f), "RemoveTargetPopup");
}

void Popup::AddBackground() {
  engine::World& w = GetWorld();
  engine::GameObject* canvas = w.Find("CanvasUIPopup");
  w.BeginBatch();
  engine::GameObject* bg = w.CreateObject("PopupBackground", canvas);
  auto* rect = bg->AddComponent<engine::RectTransform>();
  // Stretched over the whole canvas.
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {0, 0};
  auto* image = bg->AddComponent<engine::Image>();
  image->color = backgroundColor;
  // Starts transparent, so the full colour does not show before the tween's first update.
  image->color.a = 0;
  w.EndBatch();
  bg->SetLocalScale({1, 1, 1});
  // First among the canvas's children puts it behind the popup, which the openers make the last
  // child.
  bg->SetAsFirstSibling();
  m_background = bg->Handle();
  const float target = backgroundColor.a;
  const engine::ObjectHandle handle = bg->Handle();
  // The tween runs from 0 to 1 and is scaled by the configured alpha: with the default 0.6,
  // halfway at 0.2 s gives 0.3. The callback resolves the handle at each update because the
  // background may be destroyed meanwhile.
  w.Tweens().ValueTo(bg, 0, 1,
                     {.time = 0.4f, .ease = engine::Ease::Linear, .onUpdate = [handle, target](float a) {
                        if (engine::GameObject* o = handle.Get())
                          if (auto* img = o->GetComponent<engine::Image>()) img->color.a = a * target;
                      }});
}

void Popup::RemoveBackground() {
  engine::GameObject* bg = m_background.Get();
  if (!bg || !bg->GetComponent<engine::Image>()) return;
  const engine::ObjectHandle handle = bg->Handle();
  const float from = bg->GetComponent<engine::Image>()->color.a;
  GetWorld().Tweens().ValueTo(bg, from, 0,
                              {.time = 0.2f, .ease = engine::Ease::Linear, .onUpdate = [handle](float a) {
                                 if (engine::GameObject* o = handle.Get())
                                   if (auto* img = o->GetComponent<engine::Image>()) img->color.a = a;
                               }});
}

void Popup::ReportClosed() {
  if (closing_) return;
  closing_ = true;
  engine::EmitGameEvent("closed", {{"name", TemplateName(Object().Name())}});
}

void Popup::Close() {
  auto* animator = Object().GetComponent<engine::Animator>();
  // Played only from the matching state ("Open" here, "Opened" in Closed). In another state just
  // the animation is skipped; the report, fade and removal still follow.
  if (animator && animator->IsInState("Open")) animator->Play("Close");
  ReportClosed();
  RemoveBackground();
  StartSequence(DestroyAfter(0.5f), "Remove");
}

void Popup::Closed() {
  auto* animator = Object().GetComponent<engine::Animator>();
  if (animator && animator->IsInState("Opened")) animator->Play("Closed");
  ReportClosed();
  RemoveBackground();
  StartSequence(DestroyAfter(0.7f), "Remove");
}

// Waits a fixed time, not for the animation to end; both closing delays outlast the 0.2 s
// background fade. The popup is destroyed last because this sequence reads m_background from it.
engine::Sequence Popup::DestroyAfter(float seconds) {
  co_await engine::Seconds(seconds);
  engine::World& w = GetWorld();
  if (engine::GameObject* bg = m_background.Get()) w.Destroy(bg);
  w.Destroy(&Object());
}
