/*
 * Reads scene paths and beats from the settings, then plays the opening as one sequence begun in
 * Start. The order inside it matters: the bars and buttons are activated before the beats look up
 * their objects, so a beat may name something that was hidden until then.
 */
#include "ui/ControllTimeLine.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/World.h"

void ControllTimeLine::Configure(const nlohmann::json& s) {
  engine::ReadSetting(s, "objBackGround", objBackGround);
  engine::ReadSetting(s, "objTop", objTop);
  engine::ReadSetting(s, "objBottom", objBottom);
  engine::ReadSetting(s, "objSettingBtn", objSettingBtn);
  engine::ReadSetting(s, "objSearchBtn", objSearchBtn);
  if (s.contains("playableDirector") && s["playableDirector"].is_array())
    for (const auto& b : s["playableDirector"]) {
      // A malformed entry is dropped alone; the rest of the list still loads.
      if (!b.is_object() || !b.contains("object") || !b["object"].is_string()) continue;
      Beat beat;
      beat.object = b["object"].get<std::string>();
      engine::ReadSetting(b, "delay", beat.delay);
      engine::ReadSetting(b, "punch", beat.punch);
      engine::ReadSetting(b, "time", beat.time);
      playableDirector.push_back(beat);
    }
}

void ControllTimeLine::Start() {
  StartSequence(Opening(), "Opening");
}

engine::Sequence ControllTimeLine::Opening() {
  co_await engine::Seconds(1.5);
  engine::World& w = GetWorld();
  if (engine::GameObject* bg = w.Find(objBackGround)) bg->SetLayer(0);
  for (const std::string* path : {&objTop, &objBottom, &objSettingBtn, &objSearchBtn}) {
    if (path->empty()) continue;
    // Find sees only active objects: look the path up from its root, shown or not.
    const std::string root = path->substr(0, path->find('/'));
    engine::GameObject* o = w.Find(root);
    // For "A/B/C" the root is "A" and the child path "B/C"; a path without a slash is all root, so
    // no child is looked up.
    if (o && path->size() > root.size()) o = o->FindChild(path->substr(root.size() + 1));
    if (o) o->SetActive(true);
  }
  // The loop starts every punch at once; a beat's delay, not its place in the list, decides when
  // it plays.
  for (const Beat& beat : playableDirector)
    if (engine::GameObject* o = w.Find(beat.object))
      w.Tweens().PunchScale(
          o, {beat.punch, beat.punch, 0},
          {.name = "Opening", .time = beat.time, .delay = beat.delay, .ease = engine::Ease::Linear});
}
