/*
 * Reads keyed tracks from settings and plays them on an object's scale, rotation and opacity.
 * Awake stores the scale and opacities to multiply, Start the rotation to add to, and each update
 * moves the clock and writes every value afresh from those bases, so nothing builds up from frame
 * to frame.
 */
#include "engine/render/CurveAnimation.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

// Keys are gathered in a local track, so one bad key or unknown ease name refuses the whole track
// and leaves the one in `out` as it was.
bool ReadTrack(const nlohmann::json& settings, const char* name, CurveAnimation::Track& out) {
  auto it = settings.find(name);
  if (it == settings.end()) return false;
  CurveAnimation::Track track;
  bool ok = it->is_array();
  for (std::size_t k = 0; ok && k < it->size(); ++k) {
    const nlohmann::json& key = (*it)[k];
    ok = key.is_array() && (key.size() == 2 || key.size() == 3) && key[0].is_number() && key[1].is_number();
    if (!ok) break;
    CurveAnimation::Key parsed{key[0].get<float>(), key[1].get<float>(), Ease::Linear};
    if (key.size() == 3) {
      const auto ease = key[2].is_string() ? EaseFromName(key[2].get<std::string>()) : std::nullopt;
      ok = ease.has_value();
      if (ok) parsed.ease = *ease;
    }
    track.push_back(parsed);
  }
  if (!ok) {
    Log::Warning(std::string("track '") + name +
                 "' needs keys [time, value] or [time, value, \"ease\"]; ignored");
    return false;
  }
  // Stable, so keys with the same time keep their written order and make a jump: with [0.5, 1]
  // then [0.5, 0], the value runs up to 1 and is 0 from 0.5 on.
  std::stable_sort(track.begin(), track.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  out = std::move(track);
  return true;
}

}  // namespace

float CurveAnimation::Sample(const Track& track, float progress, float fallback) {
  if (track.empty()) return fallback;
  if (progress <= track.front().time) return track.front().value;
  if (progress >= track.back().time) return track.back().value;
  // The returns above leave progress strictly between the first and last times, so `hi` is neither
  // begin nor end and has a key before it. Between linear keys [0, 0] and [1, 10], progress 0.25
  // gives 2.5.
  auto hi = std::upper_bound(track.begin(), track.end(), progress,
                             [](float u, const Key& k) { return u < k.time; });
  const Key& b = *hi;
  const Key& a = *(hi - 1);
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  return Lerp(a.value, b.value, Evaluate(b.ease, (progress - a.time) / span));
}

float CurveAnimation::Progress() const {
  return duration > 0 ? Clamp01(time_ / duration) : 1.0f;
}

void CurveAnimation::Configure(const nlohmann::json& s) {
  ReadSetting(s, "duration", duration);
  ReadSetting(s, "destroyAtEnd", destroyAtEnd);
  ReadSetting(s, "loop", loop);
  ReadTrack(s, "alpha", alpha);
  ReadTrack(s, "scale", scale);
  ReadTrack(s, "scaleX", scaleX);
  ReadTrack(s, "scaleY", scaleY);
  ReadTrack(s, "rotation", rotation);
}

void CurveAnimation::Awake() {
  // The bases must be read before the first Apply, which overwrites the scale and opacities they
  // come from.
  baseScale_ = Object().LocalScale();
  for (SpriteRenderer* r : Object().GetComponents<SpriteRenderer>()) sprites_.emplace_back(r, r->Alpha());
  for (Graphic* g : Object().GetComponents<Graphic>()) graphics_.emplace_back(g, g->color.a);
  // An effect made during the frame's tweens or sequences is drawn before its first update: it
  // must already show its first keys then, not the prefab's full-size, opaque picture.
  Apply();
}

void CurveAnimation::Start() {
  // Whoever placed the object has turned it by now.
  baseRotation_ = Object().LocalRotation();
  placed_ = true;
  Apply();
}

void CurveAnimation::Update() {
  time_ += GetWorld().GetTime().deltaTime;
  // The remainder is kept so a loop stays in step: 1.25 in a life of 1 goes on at 0.25. Progress
  // then stays below 1, so the destroy below is not reached.
  if (loop && duration > 0) time_ = std::fmod(time_, duration);
  Apply();
  if (Finished() && destroyAtEnd) GetWorld().Destroy(&Object());
}

void CurveAnimation::Apply() {
  const float u = Progress();
  if (!scale.empty() || !scaleX.empty() || !scaleY.empty()) {
    const float k = Sample(scale, u, 1);
    Object().SetLocalScale(
        {baseScale_.x * k * Sample(scaleX, u, 1), baseScale_.y * k * Sample(scaleY, u, 1), baseScale_.z});
  }
  // Until Start has stored the placed rotation, turning the object would overwrite it.
  if (placed_ && !rotation.empty()) Object().SetLocalRotation(baseRotation_ + Sample(rotation, u, 0));
  if (alpha.empty()) return;
  const float a = Clamp01(Sample(alpha, u, 1));
  // A renderer may be gone before the animation ends, so each reference is checked. A base of 0.8
  // with the track at 0.5 gives 0.4.
  for (auto& [ref, base] : sprites_)
    if (SpriteRenderer* r = ref.Get()) r->SetAlpha(base * a);
  for (auto& [ref, base] : graphics_)
    if (Graphic* g = ref.Get()) g->SetAlpha(base * a);
}

}  // namespace engine
