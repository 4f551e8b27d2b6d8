#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/backend/sdl/Image.h"
#include "engine/backend/sdl/SdlRuntime.h"
#include "scenes/UILevel.h"
#include "tests/scenes/MapTestSupport.h"

// Each world's map drawn in a window on the dummy video driver, as the player sees it on arrival:
// the content centred on the current level. TELLIMOOR_SHOTS names a folder to keep the pictures in.
namespace {

using engine::sdl::SdlRuntime;

struct WorldShot : ::testing::TestWithParam<int> {
  testsupport::ScopedDataDirectory data;
};

TEST_P(WorldShot, DrawsTheBackgroundPathAndTheCurrentLevel) {
  const int world = GetParam();
  SdlRuntime::Options o;
  o.hidden = true;
  o.software = true;
  o.rasterEverything = true;
  o.windowWidth = 720;
  o.windowHeight = 1280;
  std::string error;
  auto rt = SdlRuntime::Create(o, error);
  ASSERT_TRUE(rt) << error;
  engine::World& w = rt->GetWorld();
  const int active = (world - 1) * 500 + 37;
  maptest::StartServices(w, {.active = active, .stars = {{active - 1, 3}, {active - 2, 2}, {active - 3, 1}}});
  ASSERT_TRUE(w.Scenes().LoadNow(maptest::WorldScene(world)));
  for (int k = 0; k < 30; ++k) rt->Frame(1.0f / 30);
  engine::sdl::Image shot = rt->Capture();
  ASSERT_EQ(shot.width, 720);
  if (const char* folder = std::getenv("TELLIMOOR_SHOTS"))
    rt->SaveScreenshot(std::filesystem::path(folder) / ("map_world" + std::to_string(world) + ".png"));

  // The current level's button stands in the middle of the screen: its picture differs from the
  // background a button's width to either side.
  const auto centre = shot.At(360, 640), aside = shot.At(360 + 200, 640);
  EXPECT_NE(centre, aside);

  // The chosen level's popup over the map.
  MapScene::instance->LevelButton(active - 1)->GetComponent<UILevel>()->LevelClick();
  for (int k = 0; k < 30; ++k) rt->Frame(1.0f / 30);
  ASSERT_NE(w.Find("LevelPopup(Clone)"), nullptr);
  if (const char* folder = std::getenv("TELLIMOOR_SHOTS"))
    rt->SaveScreenshot(std::filesystem::path(folder) /
                       ("map_world" + std::to_string(world) + "_level_popup.png"));
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldShot, ::testing::Range(1, 7));

}  // namespace
