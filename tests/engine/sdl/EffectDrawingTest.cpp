#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Prefab.h"
#include "engine/render/CurveAnimation.h"
#include "engine/render/RegisterRenderComponents.h"
#include "tests/engine/sdl/SdlTestScene.h"

// The game's played effects, drawn from their shipped files: half way through their life they
// show, and what is behind them shows through everywhere; after it nothing of them is left.

namespace {

// How much of a pixel a picture covers, read from the same moment drawn once over white and once
// over black: over white it is a*c + (1 - a), over black a*c.
float Coverage(uint32_t overWhite, uint32_t overBlack) {
  const sdltest::Rgb w = sdltest::ColourOf(overWhite), b = sdltest::ColourOf(overBlack);
  const float through = static_cast<float>((w.r - b.r) + (w.g - b.g) + (w.b - b.b)) / (3 * 255.0f);
  return std::clamp(1 - through, 0.0f, 1.0f);
}

class PlayedEffect : public sdltest::SdlScene, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    shipped_ = engine::Resources::Root();
    SdlScene::SetUp();
    engine::Resources::SetRoot(shipped_);
    engine::SortingLayers::Set({"Default", "Effect"});
    engine::RegisterEngineComponents();
  }

  struct Shot {
    int drawn = 0;      // pixels the effect covers by more than a trace
    float densest = 0;  // the most it covers any pixel
  };
  Shot Look() {
    camera_->backgroundColor = engine::Color::White();
    rt_->Draw();
    const auto white = rt_->Capture();
    camera_->backgroundColor = engine::Color::Black();
    rt_->Draw();
    const auto black = rt_->Capture();
    Shot s;
    for (std::size_t k = 0; k < white.pixels.size(); ++k) {
      const float a = Coverage(white.pixels[k], black.pixels[k]);
      if (a > 0.05f) ++s.drawn;
      s.densest = std::max(s.densest, a);
    }
    return s;
  }

  std::filesystem::path shipped_;
};

TEST_P(PlayedEffect, IsSeeThroughHalfWayAndGoneAtTheEnd) {
  const engine::Prefab* prefab = engine::Prefab::Get(GetParam());
  ASSERT_TRUE(prefab);
  engine::GameObject* fx = prefab->Instantiate(World());
  const engine::ObjectHandle handle = fx->Handle();
  // Stripes live 1 s on the board; the others as long as their animation says.
  const auto* anim = fx->GetComponent<engine::CurveAnimation>();
  const float life = anim ? anim->duration : 1.0f;
  constexpr float kFrame = 1.0f / 60.0f;

  int frames = 0;
  for (; frames * kFrame < 0.5f * life; ++frames) rt_->Frame(kFrame);
  const Shot midway = Look();
  EXPECT_GT(midway.drawn, 400) << "half way through its life the effect shows";
  EXPECT_GT(midway.densest, 0.15f);
  EXPECT_LT(midway.densest, 0.9f) << "and everything behind it shows through";

  for (; frames * kFrame < life + 3 * kFrame; ++frames) rt_->Frame(kFrame);
  EXPECT_EQ(handle.Get(), nullptr) << "the effect object is gone";
  const Shot after = Look();
  EXPECT_EQ(after.drawn, 0);
  EXPECT_EQ(after.densest, 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, PlayedEffect,
                         ::testing::Values("Effects/Cookie Explosion (Red)", "Effects/Explosion (Blue)",
                                           "Effects/Striped (Blue)", "Effects/Rainbow",
                                           "Effects/Marshmallow Explosion", "Effects/Chocolate Explosion",
                                           "StripeAnim/StripeAnim3", "StripeAnim/BigStripeAnim5",
                                           "StripeAnim/XStripeAnim1", "StripeAnim/StripeAnim7"),
                         [](const auto& info) {
                           std::string n = info.param;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

}  // namespace
