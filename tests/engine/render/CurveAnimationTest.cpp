#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessRuntime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render/CurveAnimation.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/core/CoreTestSupport.h"

using namespace engine;

namespace {

TEST(CurveAnimation, TracksHoldTheirEndsAndEaseTheSegmentIntoEachKey) {
  const CurveAnimation::Track track{{0.2f, 1}, {0.6f, 3, Ease::EaseInQuad}, {1, 2}};
  struct Case {
    float at, want;
  } cases[] = {
      {0, 1},        // before the first key: its value
      {0.2f, 1},     // on a key
      {0.4f, 1.5f},  // half way into an ease-in segment: a quarter of the way
      {0.6f, 3},     // on a key
      {0.8f, 2.5f},  // linear
      {1.5f, 2},     // after the last key
  };
  for (const Case& c : cases) EXPECT_NEAR(CurveAnimation::Sample(track, c.at, -1), c.want, 1e-5) << c.at;
  EXPECT_EQ(CurveAnimation::Sample({}, 0.5f, 7), 7) << "an empty track leaves its value alone";
}

// A played effect: made from a file, placed and turned by its caller, then left to itself.
constexpr const char* kBurst = R"({"name": "Burst", "scale": [2, 2, 1],
  "components": [{"type": "SpriteRenderer", "sprite": "Sprites/burst", "color": [1, 1, 1, 0.8]},
                 {"type": "CurveAnimation", "duration": 0.5,
                  "alpha": [[0, 1], [1, 0]], "scale": [[0, 0.5], [1, 1, "easeOutQuad"]],
                  "scaleY": [[0, 1], [1, 3]], "rotation": [[0, 0], [1, 90]], "destroyAtEnd": %s}]})";

std::string Burst(bool destroyAtEnd) {
  std::string text = kBurst;
  text.replace(text.find("%s"), 2, destroyAtEnd ? "true" : "false");
  return text;
}

TEST(CurveAnimation, AnimatesWhatItsObjectWasGivenAndRemovesItAtTheEnd) {
  RegisterEngineComponents();
  HeadlessRuntime rt;  // 60 frames a second
  auto prefab = Prefab::Parse(Burst(true), "burst");
  ASSERT_TRUE(prefab);
  GameObject* o = prefab->Instantiate(rt.GetWorld());
  o->SetLocalRotation(30);
  const ObjectHandle handle = o->Handle();
  auto* sprite = o->GetComponent<SpriteRenderer>();

  // Drawn before its first update (made during another object's frame): its first keys already.
  EXPECT_FLOAT_EQ(sprite->Alpha(), 0.8f);
  EXPECT_FLOAT_EQ(o->LocalScale().x, 1);
  EXPECT_FLOAT_EQ(o->LocalScale().y, 1);

  rt.RunFor(0.25);  // half way
  EXPECT_NEAR(sprite->Alpha(), 0.4f, 0.01f);
  EXPECT_NEAR(o->LocalScale().x, 2 * 0.875f, 0.01f) << "eased out: three quarters of the growth";
  EXPECT_NEAR(o->LocalScale().y, 2 * 0.875f * 2, 0.02f);
  EXPECT_NEAR(o->LocalRotation(), 30 + 45, 0.5f) << "turned from where it was placed";

  rt.RunFor(0.25 + 1.0 / 60);
  EXPECT_EQ(handle.Get(), nullptr) << "gone once its life is over";

  // Kept: it holds its last keys.
  GameObject* kept = Prefab::Parse(Burst(false), "kept")->Instantiate(rt.GetWorld());
  rt.RunFor(1);
  ASSERT_NE(kept->Handle().Get(), nullptr);
  EXPECT_FLOAT_EQ(kept->GetComponent<SpriteRenderer>()->Alpha(), 0);
  EXPECT_FLOAT_EQ(kept->LocalScale().y, 6);
}

TEST(CurveAnimation, ALoopStartsOverAtTheEndAndStays) {
  RegisterEngineComponents();
  HeadlessRuntime rt;  // 60 frames a second
  auto prefab = Prefab::Parse(R"({"components": [{"type": "SpriteRenderer"},
      {"type": "CurveAnimation", "duration": 1, "loop": true, "scale": [[0, 1], [0.5, 2], [1, 1]]}]})",
                              "pulse");
  ASSERT_TRUE(prefab);
  GameObject* o = prefab->Instantiate(rt.GetWorld());
  const ObjectHandle handle = o->Handle();
  struct Case {
    double runFor;
    float scale;
  } cases[] = {
      {0.5, 2},      // the top of the first pulse
      {0.5, 1},      // back where it began
      {0.25, 1.5f},  // on its way up again, in the second pulse
      {2.25, 2},     // any number of pulses later
  };
  for (const Case& c : cases) {
    rt.RunFor(c.runFor);
    ASSERT_NE(handle.Get(), nullptr) << "a loop is never over";
    EXPECT_NEAR(o->LocalScale().x, c.scale, 0.05f) << c.runFor;
  }
}

TEST(CurveAnimation, ABadTrackIsIgnoredWithAWarning) {
  RegisterEngineComponents();
  HeadlessRuntime rt;
  coretest::LogSince log;
  auto prefab = Prefab::Parse(R"({"components": [{"type": "SpriteRenderer"},
      {"type": "CurveAnimation", "alpha": [[0, 1], [1, "none"]], "scale": [[0, 1], [1, 2, "wobbly"]]}]})",
                              "bad");
  ASSERT_TRUE(prefab);
  GameObject* o = prefab->Instantiate(rt.GetWorld());
  auto* anim = o->GetComponent<CurveAnimation>();
  EXPECT_TRUE(anim->alpha.empty());
  EXPECT_TRUE(anim->scale.empty());
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("'alpha'"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("'scale'"), std::string::npos) << lines[1];
  rt.RunFor(0.5);
  EXPECT_FLOAT_EQ(o->GetComponent<SpriteRenderer>()->Alpha(), 1);
  EXPECT_FLOAT_EQ(o->LocalScale().x, 1);
}

}  // namespace
