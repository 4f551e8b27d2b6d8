/*
 * Checks how pictures are gathered ahead of use, with the size each will be drawn at. One test
 * works out sizes straight from a parsed prefab tree; the other queues prefabs by name and draws
 * pictures out one at a time until the queue is empty.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessRuntime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render/PictureWarmUp.h"
#include "engine/render/RegisterRenderComponents.h"
#include "tests/engine/core/CoreTestSupport.h"

using namespace engine;

namespace {

TEST(PictureWarmUp, APrefabsPicturesAreAtTheLargestSizeTheirAnimationsGrowThemTo) {
  RegisterEngineComponents();
  auto prefab = Prefab::Parse(R"({"name": "Burst", "scale": [2, 2, 1], "components": [
      {"type": "SpriteRenderer", "sprite": "Sprites/a", "size": [1.2, 0.5]},
      {"type": "CurveAnimation", "duration": 1, "scale": [[0, 0.5], [0.5, 1.5, "easeOutCubic"], [1, 1.25]]}],
    "children": [
      {"name": "Streak", "scale": [1, 3, 1], "components": [
        {"type": "SpriteRenderer", "sprite": "Sprites/b"},
        {"type": "CurveAnimation", "duration": 1, "scaleX": [[0, 1], [1, 4]]}]},
      {"name": "Plain", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/c", "size": [1, 1]}]},
      {"name": "Nothing", "components": [{"type": "SpriteRenderer", "sprite": ""}]}]})",
                              "Burst");
  ASSERT_TRUE(prefab);
  // Sprites/a peaks at its middle key, 1.5, not its last, 1.25: 1.2 * 2 * 1.5 = 3.6 wide.
  // Sprites/b gives no size and counts as 1 by 1, so it comes to 12 by 9.
  const auto pictures = PictureWarmUp::PicturesOf(prefab->Root());
  ASSERT_EQ(pictures.size(), 3u) << "a renderer without a sprite has no picture";
  struct Want {
    const char* sprite;
    float w, h;
  } want[] = {
      {"Sprites/a", 1.2f * 2 * 1.5f, 0.5f * 2 * 1.5f},  // its own scale, then the curve's largest key
      {"Sprites/b", 2 * 1.5f * 4, 2 * 3 * 1.5f},        // the parent's and its own, grown along x
      {"Sprites/c", 2 * 1.5f, 2 * 1.5f},                // grown with its parent
  };
  // Compared by position, so the order matters too: the parent's picture, then its children's in
  // turn.
  for (std::size_t k = 0; k < pictures.size(); ++k) {
    EXPECT_EQ(pictures[k].sprite, want[k].sprite);
    EXPECT_FLOAT_EQ(pictures[k].size.x, want[k].w) << want[k].sprite;
    EXPECT_FLOAT_EQ(pictures[k].size.y, want[k].h) << want[k].sprite;
  }
}

TEST(PictureWarmUp, PrefabsAreReadWhenTheirTurnComesAndBrokenOnesAreSkipped) {
  HeadlessRuntime rt;
  RegisterEngineComponents();
  GameObject* board = rt.GetWorld().CreateObject("Board");
  auto& warm = rt.GetWorld().Service<PictureWarmUp>();
  // Queuing a name that cannot be loaded is not an error here. Next() passes over it and returns
  // the picture of the prefab behind it.
  warm.WantPrefab("Effects/No Such Effect", board);
  warm.WantPrefab("Effects/Rainbow", board);
  EXPECT_FALSE(warm.Empty());
  const auto p = warm.Next();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->sprite, "Sprites/Effects/rainbow");
  EXPECT_GT(p->size.x, 2.0f) << "the ring grows past its own size";
  // The object given with the request comes back with the picture, held through a handle.
  EXPECT_EQ(p->space.Get(), board);
  // Rainbow yields a single picture, so the second call finds nothing and leaves the queue empty.
  EXPECT_FALSE(warm.Next());
  EXPECT_TRUE(warm.Empty());
}

}  // namespace
