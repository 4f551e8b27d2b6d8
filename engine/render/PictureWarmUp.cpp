/*
 * Works out which sprites a prefab will show and how large, and hands them out one at a time.
 * Requests wait in two queues: prefabs by path and pictures ready to give. Next opens a prefab
 * only when no picture is waiting, so the cost of reading prefabs is spread over the calls.
 */
#include "engine/render/PictureWarmUp.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

namespace engine {

namespace {

// The largest key value of a curve track of [time, value, easing] keys; `fallback` without keys. An
// ease that overshoots goes a little past it, which the renderer's scaling of the picture covers.
float LargestKey(const nlohmann::json& track, float fallback) {
  if (!track.is_array() || track.empty()) return fallback;
  float most = 0;
  bool any = false;
  for (const auto& key : track)
    if (key.is_array() && key.size() >= 2 && key[1].is_number()) {
      // The first value replaces the starting 0 instead of competing with it, and `any` tells a
      // track without usable keys from one whose largest value is 0.
      most = any ? std::max(most, key[1].get<float>()) : key[1].get<float>();
      any = true;
    }
  return any ? most : fallback;
}

// Walks the tree with the scale gathered so far. A root of scale 2 whose track peaks at 1.5 draws
// a 1x1 sprite at 3x3; a child of scale 0.5 gets 2 * 1.5 * 0.5 = 1.5.
void Collect(const ObjectDescription& o, Vec2 scale, std::vector<PictureWarmUp::Picture>& out) {
  scale = {scale.x * o.scale.x, scale.y * o.scale.y};
  // An animation scales what the object had when made, uniformly and then per axis.
  Vec2 grown{1, 1};
  for (const auto& c : o.components)
    if (c.type == "CurveAnimation") {
      const float uniform = LargestKey(c.settings.value("scale", nlohmann::json()), 1);
      grown = {uniform * LargestKey(c.settings.value("scaleX", nlohmann::json()), 1),
               uniform * LargestKey(c.settings.value("scaleY", nlohmann::json()), 1)};
    }
  // A second pass, since the animation may be listed after the sprite it grows.
  for (const auto& c : o.components) {
    if (c.type != "SpriteRenderer") continue;
    const std::string sprite = c.settings.value("sprite", std::string());
    if (sprite.empty()) continue;
    Vec2 size{1, 1};
    if (const auto s = c.settings.find("size"); s != c.settings.end() && s->is_array() && s->size() == 2 &&
                                                (*s)[0].is_number() && (*s)[1].is_number())
      size = {(*s)[0].get<float>(), (*s)[1].get<float>()};
    // A negative scale mirrors the picture, but its size must stay positive.
    out.push_back({sprite, {std::abs(size.x * scale.x * grown.x), std::abs(size.y * scale.y * grown.y)}, {}});
  }
  for (const auto& child : o.children) Collect(child, {scale.x * grown.x, scale.y * grown.y}, out);
}

}  // namespace

std::vector<PictureWarmUp::Picture> PictureWarmUp::PicturesOf(const ObjectDescription& root) {
  std::vector<Picture> out;
  Collect(root, {1, 1}, out);
  return out;
}

void PictureWarmUp::WantPrefab(std::string resourcePath, const GameObject* space) {
  // A handle is stored, not the pointer, because the request may wait in the queue for many
  // frames.
  prefabs_.push_back({std::move(resourcePath), space ? space->Handle() : ObjectHandle{}});
}

std::optional<PictureWarmUp::Picture> PictureWarmUp::Next() {
  // Loops because a prefab may be unavailable or hold no sprites; it stops at the first that
  // yields pictures. Each of them takes the space its prefab was requested for.
  while (pictures_.empty() && !prefabs_.empty()) {
    const PendingPrefab p = std::move(prefabs_.front());
    prefabs_.pop_front();
    if (const Prefab* prefab = Prefab::Get(p.path))
      for (Picture& picture : PicturesOf(prefab->Root())) {
        picture.space = p.space;
        pictures_.push_back(std::move(picture));
      }
  }
  if (pictures_.empty()) return std::nullopt;
  Picture next = std::move(pictures_.front());
  pictures_.pop_front();
  return next;
}

}  // namespace engine
