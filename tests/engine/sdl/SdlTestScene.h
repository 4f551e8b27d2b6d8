/*
 * Builds the stage for drawing tests and turns pixels back into something they can compare. SetUp
 * swaps the process-wide resource root and sorting layers for its own, then opens a window;
 * TearDown puts both back, so one test's settings do not reach the next. In between, a test adds
 * sprites and masks to the world, takes a shot, which runs one frame, and looks pixels up by world
 * position.
 */
#pragma once
// A window on the dummy video driver with the software renderer, a camera and sprites from SVG
// files written to a temporary resource folder: drawing tests read the pixels back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlRuntime.h"
#include "engine/backend/sdl/TextureCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/Camera.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestSupport.h"

namespace sdltest {

inline std::string Square(const char* fill) {
  return std::string(
             R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)") +
         "<rect width=\"100\" height=\"100\" fill=\"" + fill + "\"/></svg>";
}

struct Rgb {
  int r, g, b;
};

// Drops the alpha byte, so comparisons made through Rgb see colour alone.
inline Rgb ColourOf(uint32_t p) {
  using engine::sdl::Image;
  return {Image::Red(p), Image::Green(p), Image::Blue(p)};
}

// Each channel is judged by itself: at the default tolerance 252 passes for 255 and 251 does not.
// The slack takes up rounding in blending and rasterising.
inline ::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 3) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "pixel (" << got.r << ", " << got.g << ", " << got.b << "), expected (" << want.r << ", "
         << want.g << ", " << want.b << ")";
}

// Three unequal channels, none near 0 or 255, so the bare view cannot pass for one of the plain
// sprite colours.
constexpr Rgb kBackground{20, 40, 60};

class SdlScene : public ::testing::Test {
 protected:
  // Camera half-height 8 on a 1280-pixel-high view: 80 pixels per world unit, world (0, 0) at the
  // view's centre.
  static constexpr float kHalfHeight = 8;

  // Reopen asks for these each time, so an override may answer differently from one window to the
  // next. At 80 pixels a unit, 720 x 1280 shows 9 x 16 world units.
  virtual engine::sdl::SdlRuntime::Options RuntimeOptions() {
    engine::sdl::SdlRuntime::Options o;
    o.hidden = true;
    o.software = true;
    o.rasterEverything = true;
    o.windowWidth = 720;
    o.windowHeight = 1280;
    return o;
  }

  void SetUp() override {
    // The final 0 keeps a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // Both globals must be read before they are replaced below, or TearDown would restore the
    // test's own values.
    previousRoot_ = engine::Resources::Root();
    previousLayers_ = engine::SortingLayers::Names();
    engine::Resources::SetRoot(dir_.Path());
    dir_.Write("Sprites/white.svg", Square("#ffffff"));
    dir_.Write("Sprites/red.svg", Square("#ff0000"));
    dir_.Write("Sprites/green.svg", Square("#00ff00"));
    dir_.Write("Sprites/blue.svg", Square("#0000ff"));
    // Left half red, right half blue: shows which way a sprite is turned or flipped.
    dir_.Write(
        "Sprites/halves.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
        R"(<rect width="50" height="100" fill="#ff0000"/><rect x="50" width="50" height="100" fill="#0000ff"/></svg>)");
    // The circle touches the picture's sides and leaves its corners clear, which tells a shaped
    // mask from a rectangular one.
    dir_.Write("Sprites/disc.svg",
               R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
               R"(<circle cx="50" cy="50" r="50" fill="#ffffff"/></svg>)");
    // Back to front: a sprite in a later layer covers one in an earlier layer, whatever their
    // orders.
    engine::SortingLayers::Set({"Back", "Default", "Tile", "Item", "Front"});
    Reopen();
  }

  // A new window with an empty world but for its camera (the previous window closed first).
  void Reopen() {
    // Assigning the new runtime alone would create it while the old one still lived. Renderers and
    // objects taken from the old world must not be used after this.
    rt_.reset();
    std::string error;
    rt_ = engine::sdl::SdlRuntime::Create(RuntimeOptions(), error);
    ASSERT_TRUE(rt_) << error;
    engine::GameObject* cam = World().CreateObject("Main Camera");
    camera_ = cam->AddComponent<engine::Camera>();
    camera_->orthographicSize = kHalfHeight;
    camera_->isMain = true;
    camera_->backgroundColor = {kBackground.r / 255.0f, kBackground.g / 255.0f, kBackground.b / 255.0f, 1};
  }

  void TearDown() override {
    rt_.reset();
    engine::Resources::SetRoot(previousRoot_);
    engine::SortingLayers::Set(previousLayers_);
  }

  engine::World& World() { return rt_->GetWorld(); }

  // The position is local when a parent is given and world otherwise. The object is named after
  // the sprite, so a test can find it again with World().Find("blue").
  engine::SpriteRenderer* Sprite(const char* sprite, engine::Vec3 at, engine::Vec2 size = {1, 1},
                                 const char* layer = "Default", int order = 0,
                                 engine::MaskInteraction mask = engine::MaskInteraction::None,
                                 engine::GameObject* parent = nullptr) {
    engine::GameObject* o = World().CreateObject(sprite, parent);
    if (parent)
      o->SetLocalPosition(at);
    else
      o->SetPosition(at);
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->sprite = std::string("Sprites/") + sprite;
    r->size = size;
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    r->maskInteraction = mask;
    return r;
  }

  engine::SpriteMask* Mask(engine::Vec3 at, engine::Vec2 size = {1, 1}, const char* sprite = "white") {
    engine::GameObject* o = World().CreateObject("Mask");
    o->SetPosition(at);
    auto* m = o->AddComponent<engine::SpriteMask>();
    m->sprite = std::string("Sprites/") + sprite;
    m->size = size;
    return m;
  }

  engine::sdl::Image Shot() {
    rt_->Frame(1.0f / 60.0f);
    return rt_->Capture();
  }

  // The pixel under a world point, for a view at the reference size.
  Rgb At(const engine::sdl::Image& img, float x, float y) {
    // World y grows upwards and image rows downwards, hence the minus below. In a 720 x 1280 shot
    // the scale is 1280 / 16 = 80, so (2, 1) reads pixel (360 + 160, 640 - 80) = (520, 560).
    const float ppu = img.height / (2 * kHalfHeight);
    const int px = static_cast<int>(img.width / 2.0f + x * ppu),
              py = static_cast<int>(img.height / 2.0f - y * ppu);
    // This failure does not stop the function, so the clamp below keeps the read inside the image.
    EXPECT_TRUE(px >= 0 && py >= 0 && px < img.width && py < img.height)
        << "(" << x << ", " << y << ") is off the view";
    return ColourOf(img.At(std::clamp(px, 0, img.width - 1), std::clamp(py, 0, img.height - 1)));
  }

  // Exists from the fixture's construction, so a derived SetUp can write its own pictures before
  // calling this one.
  testsupport::TempDir dir_;
  std::unique_ptr<engine::sdl::SdlRuntime> rt_;
  engine::Camera* camera_ = nullptr;

 private:
  std::filesystem::path previousRoot_;
  std::vector<std::string> previousLayers_;
};

}  // namespace sdltest
