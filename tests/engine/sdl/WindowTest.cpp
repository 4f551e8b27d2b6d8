#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/backend/sdl/GridCursor.h"
#include "engine/backend/sdl/TextRenderer.h"
#include "engine/backend/sdl/ViewFit.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/KeyInput.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/PictureWarmUp.h"
#include "engine/render/RectTransform.h"
#include "tests/engine/sdl/SdlTestScene.h"
#include "tests/support/TestSupport.h"

using engine::Vec2;
using engine::Vec3;
using engine::sdl::ViewFit;
using sdltest::kBackground;
using sdltest::Near;

namespace {

struct FitCase {
  int w, h;
  int x, y, width, height;
};

TEST(ViewFitTest, LetterboxesThePortraitReferenceIntoAnyDrawableSize) {
  for (const FitCase& c : {FitCase{720, 1280, 0, 0, 720, 1280}, FitCase{1440, 2560, 0, 0, 1440, 2560},
                           FitCase{1000, 1280, 140, 0, 720, 1280},  // wide: bars left and right
                           FitCase{720, 1600, 0, 160, 720, 1280},   // tall: bars above and below
                           FitCase{1920, 1080, 656, 0, 608, 1080},  // a landscape monitor
                           FitCase{361, 640, 0, 0, 360, 640}, FitCase{1, 1, 0, 0, 1, 1}}) {
    const ViewFit f = ViewFit::Fit(c.w, c.h);
    EXPECT_EQ(f.x, c.x) << c.w << "x" << c.h;
    EXPECT_EQ(f.y, c.y) << c.w << "x" << c.h;
    EXPECT_EQ(f.width, c.width) << c.w << "x" << c.h;
    EXPECT_EQ(f.height, c.height) << c.w << "x" << c.h;
    EXPECT_LE(f.x + f.width, c.w);
    EXPECT_LE(f.y + f.height, c.h);
  }
  const ViewFit f = ViewFit::Fit(1000, 1280);
  EXPECT_EQ(f.ToReference({140, 0}), (Vec2{0, 0}));
  EXPECT_EQ(f.ToReference({860, 1280}), (Vec2{720, 1280}));
  EXPECT_FALSE(f.Contains({100, 500})) << "a bar";
  const ViewFit hi = ViewFit::Fit(1440, 2560);
  EXPECT_EQ(hi.ToReference({720, 1280}), (Vec2{360, 640}));
  EXPECT_EQ(hi.ToDrawable({360, 640}), (Vec2{720, 1280}));
}

TEST(SvgSizeTest, ReadsTheDeclaredSize) {
  using engine::sdl::SvgDeclaredSize;
  using P = std::pair<float, float>;
  EXPECT_EQ(SvgDeclaredSize(R"(<svg xmlns="x" width="96" height="14px">)"), (P{96, 14}));
  EXPECT_EQ(SvgDeclaredSize(R"(<?xml version="1.0"?><svg viewBox="0 0 120 60" xmlns="x">)"), (P{120, 60}));
  EXPECT_EQ(SvgDeclaredSize(R"(<svg width="100%" height="100%" viewBox="0,0,30,40">)"), (P{30, 40}))
      << "percentages fall back to the viewBox";
  EXPECT_EQ(SvgDeclaredSize(R"(<svg stroke-width="3" viewBox="0 0 10 20">)"), (P{10, 20}))
      << "stroke-width is not width";
  EXPECT_EQ(SvgDeclaredSize("<svg>"), std::nullopt);
  EXPECT_EQ(SvgDeclaredSize("not a picture"), std::nullopt);
}

class Window : public sdltest::SdlScene {};

SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event KeyDown(SDL_Keycode k) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = k;
  return e;
}

TEST_F(Window, ScreenshotsRoundTripThroughPng) {
  Sprite("red", {0, 0, 0});
  auto img = Shot();
  ASSERT_EQ(img.width, 720);
  ASSERT_EQ(img.height, 1280);
  ASSERT_TRUE(rt_->SaveScreenshot(dir_ / "shot.png"));
  auto back = engine::sdl::Image::LoadPng(dir_ / "shot.png");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixels, img.pixels);
  EXPECT_FALSE(engine::sdl::Image::LoadPng(dir_ / "missing.png"));
  EXPECT_FALSE(rt_->SaveScreenshot(dir_ / "no-such-folder" / "shot.png"));
}

TEST_F(Window, ResizingRefitsTheViewAndKeepsTheCameraHeight) {
  Sprite("red", {0, 7.5f, 0});  // near the top edge of the 16-unit-high view
  rt_->SetWindowSize(1200, 1000);
  rt_->PumpEvents();
  EXPECT_EQ(World().Service<engine::Screen>().height, 1280) << "the game's screen does not change";
  const auto& fit = rt_->Fit();
  EXPECT_EQ(fit.height, 1000);
  EXPECT_EQ(fit.width, 563);
  EXPECT_EQ(fit.x, (1200 - 563) / 2);
  auto img = Shot();
  ASSERT_EQ(img.height, 1000);
  // Still 16 units high: the sprite keeps its place relative to the view.
  const int y = static_cast<int>(1000 / 2.0f - 7.5f * 1000 / 16.0f);
  EXPECT_TRUE(Near(sdltest::ColourOf(img.At(img.width / 2, y)), {255, 0, 0}));
}

TEST_F(Window, EscapeIsTheBackKeyAndTheGameDecidesWhenToQuit) {
  auto& keys = World().Service<engine::KeyInput>();
  EXPECT_TRUE(rt_->PumpEvents());
  rt_->HandleEvent(KeyDown(SDLK_ESCAPE));
  SDL_Event held = KeyDown(SDLK_ESCAPE);
  held.key.repeat = 1;
  rt_->HandleEvent(held);  // a key held down is one press
  EXPECT_TRUE(rt_->PumpEvents()) << "Escape alone does not leave";
  rt_->Frame(1 / 60.0f);
  EXPECT_TRUE(keys.BackPressed()) << "the screens see it during the next frame";
  rt_->Frame(1 / 60.0f);
  EXPECT_FALSE(keys.BackPressed()) << "and only then";
  keys.RequestQuit();  // a screen asked and the player confirmed
  EXPECT_FALSE(rt_->PumpEvents());
}

TEST_F(Window, ClosingTheWindowSavesAndLeaves) {
  testsupport::TempDir data;
  engine::DataDirectory::SetOverride(data.Path());
  // One change made in a frame, one by a key listener after the last frame: the close keeps both.
  int frames = 0;
  World().AddPhaseHook(engine::FramePhase::Input, [&] {
    if (++frames == 2) engine::Preferences::SetInt("in a frame", 1);
  });
  rt_->AddKeyListener([](const engine::sdl::KeyEvent& e) {
    if (e.key == engine::sdl::Key::F3) engine::Preferences::SetString("after the last frame", "kept");
    return false;
  });
  rt_->AddFrameListener([&] {
    if (frames != 3) return;
    SDL_Event key = KeyDown(SDLK_F3), close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&key);
    SDL_PushEvent(&close);
  });
  rt_->Run();
  EXPECT_TRUE(rt_->QuitRequested());
  engine::PreferenceStore stored(data.Path());
  EXPECT_EQ(stored.GetInt("in a frame"), 1);
  EXPECT_EQ(stored.GetString("after the last frame"), "kept");
  EXPECT_EQ(frames, 4) << "no frame after the close";
  engine::DataDirectory::SetOverride({});
}

TEST_F(Window, TouchDrivesThePointerAndExtraFingersAreIgnored) {
  auto& pointer = World().Service<engine::PointerInput>();
  rt_->HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  rt_->HandleEvent(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger
  rt_->Frame(1 / 60.0f);
  EXPECT_TRUE(pointer.Pressed());
  EXPECT_EQ(pointer.Position(), (Vec2{360, 320}));
  rt_->HandleEvent(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f));
  rt_->HandleEvent(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
  rt_->HandleEvent(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
  rt_->Frame(1 / 60.0f);
  EXPECT_TRUE(pointer.Held());
  EXPECT_EQ(pointer.Position(), (Vec2{180, 640}));
  rt_->HandleEvent(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
  rt_->Frame(1 / 60.0f);
  EXPECT_TRUE(pointer.Released());
}

// A window wider than the portrait view: bars left and right, the game still sees 720 x 1280.
class WideWindow : public sdltest::SdlScene {
  engine::sdl::SdlRuntime::Options RuntimeOptions() override {
    auto o = SdlScene::RuntimeOptions();
    o.windowWidth = 1000;
    o.windowHeight = 1280;
    return o;
  }
};

TEST_F(WideWindow, PointerAndDrawingAgreeThroughTheLetterbox) {
  EXPECT_EQ(World().Service<engine::Screen>().width, 720);
  EXPECT_EQ(rt_->Fit().x, 140);
  Sprite("red", {2, 3, 0});
  Shot();
  // Click where the sprite is drawn in the window: the pointer lands on it in world space.
  const Vec2 window = rt_->WorldToWindow({2, 3, 0});
  EXPECT_NEAR(window.x, 140 + 360 + 160, 0.01);
  EXPECT_NEAR(window.y, 640 - 240, 0.01);
  auto& pointer = World().Service<engine::PointerInput>();
  rt_->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(window.x), static_cast<int>(window.y)));
  rt_->Frame(1 / 60.0f);
  ASSERT_TRUE(pointer.Pressed());
  const Vec3 world = camera_->ScreenToWorldPoint(pointer.Position());
  EXPECT_NEAR(world.x, 2, 0.02);
  EXPECT_NEAR(world.y, 3, 0.02);
  auto img = rt_->Capture();
  EXPECT_EQ(img.width, 720) << "the view excludes the bars";
  EXPECT_TRUE(Near(At(img, 2, 3), {255, 0, 0}));
  // Right-button clicks and presses in the bars still reach the game as positions; only the left
  // button presses.
  SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  right.button.button = SDL_BUTTON_RIGHT;
  rt_->HandleEvent(right);
  rt_->Frame(1 / 60.0f);
  EXPECT_FALSE(pointer.Pressed());
}

// A window twice the reference size (a high-density phone): sprites are rasterised at the
// doubled size, so an edge stays one pixel sharp.
class DenseWindow : public sdltest::SdlScene {
  engine::sdl::SdlRuntime::Options RuntimeOptions() override {
    auto o = SdlScene::RuntimeOptions();
    o.windowWidth = 1440;
    o.windowHeight = 2560;
    return o;
  }
};

TEST_F(DenseWindow, SpritesAreSharpAtTheDrawnSize) {
  Sprite("halves", {0, 0, 0}, {1, 1});
  auto img = Shot();
  ASSERT_EQ(img.height, 2560);
  const auto* e = rt_->Textures().Get("Sprites/halves", 160, 160);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->width, 160);
  // 160 pixels per unit: the red/blue edge at x = 720 is crisp.
  const int y = 1280;
  EXPECT_TRUE(Near(sdltest::ColourOf(img.At(718, y)), {255, 0, 0}));
  EXPECT_TRUE(Near(sdltest::ColourOf(img.At(721, y)), {0, 0, 255}));
  EXPECT_TRUE(Near(sdltest::ColourOf(img.At(641, y)), {255, 0, 0})) << "the sprite's left edge";
  EXPECT_TRUE(Near(sdltest::ColourOf(img.At(638, y)), kBackground));
}

TEST_F(Window, TextIsDrawnInTheFontFontconfigFinds) {
  auto file = engine::sdl::FindFontFile("DejaVu Sans");
  ASSERT_TRUE(file) << "fonts-dejavu-core is one of the project's packages";
  EXPECT_NE(file->filename().string().find("DejaVu"), std::string::npos) << *file;
  ASSERT_TRUE(rt_->Text());
  const Vec2 size = rt_->Text()->Measure("TELLIMOOR", 40);
  EXPECT_GT(size.x, 100);
  EXPECT_GT(size.y, 30);
  rt_->SetDebugOverlay(true);
  auto img = Shot();
  // The overlay writes a line at the top-left: some bright text pixels on its dark backing.
  int bright = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 300; ++x)
      if (sdltest::ColourOf(img.At(x, y)).r > 200) ++bright;
  EXPECT_GT(bright, 40);
  EXPECT_EQ(rt_->Text()->Measure("", 40), (Vec2{0, 0}));
}

// A 3 x 3 grid of cells one unit apart with a hole in the middle of the top row.
TEST_F(Window, ArrowKeysAndEnterDragTheHighlightedCellLikeAMouse) {
  auto& cursor = rt_->AddLayer<engine::sdl::GridCursor>(engine::sdl::rank::kOverlay, World());
  rt_->AddKeyListener([&cursor](const engine::sdl::KeyEvent& e) { return cursor.OnKey(e); });
  rt_->AddFrameListener([&cursor] { cursor.BeforeFrame(); });
  engine::sdl::GridCursor::Grid grid;
  grid.rows = grid.columns = 3;
  grid.cellSize = 1;
  grid.cellCentre = [](int i, int j) -> std::optional<Vec3> {
    if (i == 0 && j == 1) return std::nullopt;
    return Vec3{j - 1.0f, 1.0f - i, 0};
  };
  cursor.SetGrid(grid);
  EXPECT_EQ(cursor.Row(), 1);
  EXPECT_EQ(cursor.Column(), 1);
  rt_->HandleEvent(KeyDown(SDLK_UP));  // shows the cursor
  EXPECT_TRUE(cursor.Visible());
  EXPECT_EQ(cursor.Row(), 1);
  rt_->HandleEvent(KeyDown(SDLK_UP));  // the cell above is a hole and nothing lies beyond it
  EXPECT_EQ(cursor.Row(), 1);
  rt_->HandleEvent(KeyDown(SDLK_LEFT));
  rt_->HandleEvent(KeyDown(SDLK_UP));
  EXPECT_EQ(cursor.Row(), 0);
  EXPECT_EQ(cursor.Column(), 0);
  auto img = Shot();
  EXPECT_FALSE(Near(At(img, -1.48f, 1), kBackground)) << "the highlight frames the cell";
  EXPECT_TRUE(Near(At(img, -1, 1), kBackground)) << "and leaves its middle alone";

  // Escape disarms an armed cell and is not a back press then; with nothing armed it is one.
  auto& keys = World().Service<engine::KeyInput>();
  rt_->HandleEvent(KeyDown(SDLK_RETURN));
  EXPECT_TRUE(cursor.Armed());
  rt_->HandleEvent(KeyDown(SDLK_ESCAPE));
  EXPECT_FALSE(cursor.Armed());
  rt_->Frame(1 / 60.0f);
  EXPECT_FALSE(keys.BackPressed());
  rt_->HandleEvent(KeyDown(SDLK_ESCAPE));
  rt_->Frame(1 / 60.0f);
  EXPECT_TRUE(keys.BackPressed());

  rt_->HandleEvent(KeyDown(SDLK_RETURN));
  rt_->HandleEvent(KeyDown(SDLK_DOWN));  // swap (0, 0) with (1, 0)
  EXPECT_FALSE(cursor.Armed());
  auto& pointer = World().Service<engine::PointerInput>();
  const Vec2 from = camera_->WorldToScreenPoint({-1, 1, 0}), to = camera_->WorldToScreenPoint({-1, 0, 0});
  rt_->Frame(1 / 60.0f);
  EXPECT_TRUE(pointer.Pressed());
  EXPECT_EQ(pointer.Position(), from);
  rt_->Frame(1 / 60.0f);
  EXPECT_TRUE(pointer.Held());
  EXPECT_FALSE(pointer.Released()) << "the move has a frame of its own";
  EXPECT_EQ(pointer.Position(), to);
  rt_->Frame(1 / 60.0f);
  EXPECT_TRUE(pointer.Released());
  EXPECT_EQ(cursor.Row(), 0) << "the highlight stays on the cell the swap started from";

  // A panel over the cell (a popup, a tutorial's text) hides the highlight until it goes.
  engine::GameObject* canvas = World().CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* panel = World().CreateObject("Panel", canvas);
  panel->AddComponent<engine::RectTransform>()->sizeDelta = {2000, 2000};
  panel->AddComponent<engine::Image>()->color = {0.2f, 0.6f, 0.3f, 1};
  const auto ring = [&] { return At(Shot(), -1.48f, 1); };
  EXPECT_TRUE(cursor.Covered());
  const auto hidden = ring();
  EXPECT_GT(hidden.g, 120) << "the panel's colour, not the highlight's";
  EXPECT_LT(hidden.r, 80);
  panel->SetActive(false);
  EXPECT_FALSE(cursor.Covered());
  EXPECT_FALSE(Near(At(Shot(), -1.48f, 1), kBackground)) << "the highlight is back";
}

// An effect's pictures are made while the screen is quiet, at the size they will be drawn, so the
// frame they first appear in draws them with no rasterising.
TEST_F(Window, PicturesWantedAheadAreReadyWhenTheyFirstShow) {
  engine::GameObject* space = World().CreateObject("Board");
  space->SetLocalScale({2, 2, 1});
  auto& warm = World().Service<engine::PictureWarmUp>();
  warm.Want({"Sprites/disc", {1.5f, 1.5f}, space->Handle()});
  warm.Want({"Sprites/missing", {1, 1}, space->Handle()});
  const uint64_t before = rt_->Textures().Rasterisations();
  for (int k = 0; k < 20 && !warm.Empty(); ++k) rt_->Frame(1 / 60.0f);
  EXPECT_TRUE(warm.Empty()) << "a missing sprite is given up after a few frames";
  EXPECT_EQ(rt_->Textures().Rasterisations(), before + 1);

  Sprite("disc", {0, 0, 0}, {1.5f, 1.5f}, "Default", 0, engine::MaskInteraction::None, space);
  const auto img = Shot();
  EXPECT_EQ(rt_->Textures().Rasterisations(), before + 1) << "drawn from the raster made ahead";
  EXPECT_TRUE(Near(At(img, 0, 0), {255, 255, 255}));
  EXPECT_TRUE(Near(At(img, 1.4f, 0), {255, 255, 255})) << "at the board's scale: 240 pixels across";
  EXPECT_TRUE(Near(At(img, 1.6f, 0), kBackground));
}

}  // namespace
