/*
 * Moves an object through named states on a clock, scaling it on the way, and keeps the play clock
 * of a particle effect. Enabling starts the first state; each update adds the frame time, sets the
 * scale and then follows the state's next name. States are looked up by name each time, so no
 * pointer into the list outlives a call.
 */
#include "engine/render/Animator.h"

#include <nlohmann/json.hpp>

#include "engine/core/Ease.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/World.h"

namespace engine {

const Animator::State* Animator::Find(std::string_view name) const {
  for (const auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

void Animator::Play(std::string_view state) {
  if (!Find(state)) return;
  current_ = std::string(state);
  time_ = 0;
  Apply();
}

void Animator::OnEnable() {
  // Taken once: a later enable may find the object already scaled by a state, and that must not
  // become the base.
  if (!haveBase_) {
    baseScale_ = Object().LocalScale();
    haveBase_ = true;
  }
  if (current_.empty() && !states.empty()) Play(states.front().name);
}

void Animator::Apply() {
  const State* s = Find(current_);
  if (!s || (s->scaleFrom == 1 && s->scaleTo == 1)) return;
  const float u = s->duration > 0 ? Clamp01(time_ / s->duration) : 1;
  const float k = Lerp(s->scaleFrom, s->scaleTo, Evaluate(Ease::EaseOutBack, u));
  Object().SetLocalScale(baseScale_ * k);
}

void Animator::Update() {
  const State* s = Find(current_);
  if (!s) return;
  time_ += GetWorld().GetTime().deltaTime;
  Apply();
  // The next state starts at 0 and drops the overrun: at 0.32 in a state of 0.3, the 0.02 is lost.
  // Without a next state the scale holds at scaleTo.
  if (time_ >= s->duration && !s->next.empty()) Play(s->next);
}

void Animator::Configure(const nlohmann::json& settings) {
  if (!settings.contains("states")) return;
  const auto& list = settings["states"];
  if (!list.is_array()) return;
  states.clear();
  for (const auto& j : list) {
    State s;
    ReadSetting(j, "name", s.name);
    ReadSetting(j, "duration", s.duration);
    ReadSetting(j, "next", s.next);
    ReadSetting(j, "scaleFrom", s.scaleFrom);
    ReadSetting(j, "scaleTo", s.scaleTo);
    if (!s.name.empty()) states.push_back(std::move(s));
  }
}

void ParticleEffect::Play() {
  playing_ = true;
  time_ = 0;
}

void ParticleEffect::Start() {
  if (playOnAwake) Play();
}

void ParticleEffect::Update() {
  if (!playing_) return;
  time_ += GetWorld().GetTime().deltaTime;
  // Playing outlasts duration by one lifetime: with the defaults, until 1 + 0.6 = 1.6.
  if (time_ >= duration + lifetime) {
    if (loop)
      time_ = 0;
    else
      playing_ = false;
  }
}

void ParticleEffect::Configure(const nlohmann::json& s) {
  ReadSetting(s, "duration", duration);
  ReadSetting(s, "loop", loop);
  ReadSetting(s, "playOnAwake", playOnAwake);
  ReadSetting(s, "count", count);
  ReadSetting(s, "speed", speed);
  ReadSetting(s, "lifetime", lifetime);
  ReadSetting(s, "size", size);
  ReadSetting(s, "color", color);
  ReadSetting(s, "sprite", sprite);
}

}  // namespace engine
