/*
 * Draws canvas widgets through the whole scene and checks the captured pixels against known
 * colours. Each test builds objects with the fixture's helpers, takes a picture with Shot(), then
 * probes single pixels with Px() or counts bright ones with Lit(). Both take canvas units and turn
 * them into view pixels, so the expected positions follow by arithmetic from the widgets' centres
 * and sizes. Several tests then change a component and shoot again, which also shows that the
 * change is picked up without recreating the object.
 */
#include <gtest/gtest.h>

#include "engine/backend/sdl/CanvasLayer.h"
#include "engine/render/Animator.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectTransform.h"
#include "tests/engine/sdl/SdlTestScene.h"

using engine::Vec2;
using sdltest::kBackground;
using sdltest::Near;
using sdltest::Rgb;

namespace {

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

// Canvases without a scaler on the 720 x 1280 reference view: one canvas unit is one view pixel,
// canvas (0, 0) at the view's centre, y up.
class CanvasDrawing : public sdltest::SdlScene {
 protected:
  engine::GameObject* NewCanvas(int sortingOrder = 0) {
    engine::GameObject* o = World().CreateObject("Canvas");
    o->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    return o;
  }
  engine::GameObject* Widget(engine::GameObject* parent, Vec2 at, Vec2 size) {
    engine::GameObject* o = World().CreateObject("Widget", parent);
    auto* r = o->AddComponent<engine::RectTransform>();
    r->sizeDelta = size;
    r->SetAnchoredPosition(at);
    return o;
  }
  // An empty sprite name leaves the image's own sprite field alone, which is how the tests get a
  // plain coloured rectangle; otherwise "white" becomes "Sprites/white".
  engine::Image* Picture(engine::GameObject* parent, Vec2 at, Vec2 size, const char* sprite = "",
                         engine::Color color = engine::Color::White()) {
    auto* image = Widget(parent, at, size)->AddComponent<engine::Image>();
    if (*sprite) image->sprite = std::string("Sprites/") + sprite;
    image->color = color;
    return image;
  }
  // Adds the view's centre and flips y, then cuts the fraction off, so a coordinate ending in .5
  // names the middle of a pixel. On the 720 x 1280 view canvas (-149.5, 229.5) is 210.5, 410.5 and
  // reads pixel (210, 410), the first one of a box whose left edge is at -150 and top edge at 230.
  static Rgb Px(const engine::sdl::Image& img, float canvasX, float canvasY) {
    return sdltest::ColourOf(
        img.At(static_cast<int>(img.width / 2.0f + canvasX), static_cast<int>(img.height / 2.0f - canvasY)));
  }
  // Pixels of a canvas-unit box brighter than the background in every channel.
  static int Lit(const engine::sdl::Image& img, float x0, float y0, float x1, float y1, int threshold = 150) {
    int n = 0;
    // Since y is flipped, the box's upper bound y1 gives the first row. The far ends are left out:
    // -8 to 8 both ways covers columns 352 to 367 and rows 632 to 647, 256 pixels. The threshold
    // has to lie above the background's channels, or empty ground would be counted.
    for (int y = static_cast<int>(img.height / 2.0f - y1); y < static_cast<int>(img.height / 2.0f - y0); ++y)
      for (int x = static_cast<int>(img.width / 2.0f + x0); x < static_cast<int>(img.width / 2.0f + x1);
           ++x) {
        const Rgb c = sdltest::ColourOf(img.At(x, y));
        if (c.r > threshold && c.g > threshold && c.b > threshold) ++n;
      }
    return n;
  }
};

TEST_F(CanvasDrawing, ImagesFillTheirRectInTheirColourChildrenOverParents) {
  engine::GameObject* canvas = NewCanvas();
  Picture(canvas, {-100, 200}, {100, 60}, "", {1, 0, 0, 1});  // plain rectangle: no sprite
  engine::Image* tinted = Picture(canvas, {150, -100}, {80, 80}, "white", {0, 0, 1, 1});
  engine::Image* parent = Picture(canvas, {0, -400}, {200, 200}, "blue");
  Picture(&parent->Object(), {0, 0}, {50, 50}, "green");
  engine::Image* hidden = Picture(canvas, {-250, -250}, {40, 40}, "red");
  hidden->Object().SetActive(false);
  auto img = Shot();
  // Every edge of the red box lands on the pixel it should: 50 either side, 30 up and down.
  EXPECT_TRUE(Near(Px(img, -100, 200), kRed));
  EXPECT_TRUE(Near(Px(img, -149.5f, 229.5f), kRed)) << "top-left corner pixel";
  EXPECT_TRUE(Near(Px(img, -50.5f, 170.5f), kRed)) << "bottom-right corner pixel";
  EXPECT_TRUE(Near(Px(img, -151, 200), kBackground));
  EXPECT_TRUE(Near(Px(img, -49, 200), kBackground));
  EXPECT_TRUE(Near(Px(img, -100, 231), kBackground));
  EXPECT_TRUE(Near(Px(img, -100, 169), kBackground));
  EXPECT_TRUE(Near(Px(img, 150, -100), kBlue)) << "a white sprite tinted blue";
  EXPECT_TRUE(Near(Px(img, 0, -400), kGreen)) << "the child covers its parent";
  // This point is inside the parent's box, which reaches 100 from its centre, but outside the
  // child's, which reaches 25, so the parent still shows there.
  EXPECT_TRUE(Near(Px(img, 80, -480), kBlue));
  EXPECT_TRUE(Near(Px(img, -250, -250), kBackground)) << "an inactive object draws nothing";
  // The plain red box, the tinted one, the parent and its child; the inactive image is not
  // counted.
  EXPECT_EQ(rt_->Canvases().LastStats().images, 4);

  // Scaling the object (an Animator on a popup, a tween) scales what it draws about its pivot;
  // alpha blends with what is behind.
  tinted->Object().SetLocalScale({0.5f, 0.5f, 1});
  parent->color.a = 0.5f;
  img = Shot();
  EXPECT_TRUE(Near(Px(img, 150, -100), kBlue));
  // The unscaled box ran from 110 to 190, so this pixel was blue in the first picture. Scaled
  // about its centre it runs from 130 to 170.
  EXPECT_TRUE(Near(Px(img, 175, -100), kBackground)) << "80 wide at half scale reaches 20 from the centre";
  // Half of each source's channel: blue gives about 127 of the 157, and the background gives the
  // rest. The tolerance of 4 leaves room for rounding in the blend.
  EXPECT_TRUE(Near(Px(img, 80, -480), {10, 20, 157}, 4)) << "half-transparent blue over the background";
  EXPECT_TRUE(Near(Px(img, 0, -400), kGreen)) << "the child keeps its own alpha";
}

TEST_F(CanvasDrawing, CanvasesDrawInSortingOrderWhateverOrderTheyWereEnabledIn) {
  // The front canvas is made first, so drawing in order of creation would put it underneath and
  // fail the first check.
  engine::GameObject* front = NewCanvas(20);
  engine::GameObject* back = NewCanvas(10);
  Picture(front, {0, 0}, {100, 100}, "red");
  Picture(back, {0, 0}, {200, 200}, "blue");
  auto img = Shot();
  EXPECT_TRUE(Near(Px(img, 0, 0), kRed));
  // Only the larger picture reaches this far: it extends 100 from the centre, the red one 50.
  EXPECT_TRUE(Near(Px(img, 80, 80), kBlue));
  // Now 5 against the other canvas's 10, so the blue picture is drawn later and covers the red one
  // completely.
  front->GetComponent<engine::Canvas>()->sortingOrder = 5;
  img = Shot();
  EXPECT_TRUE(Near(Px(img, 0, 0), kBlue));
}

TEST_F(CanvasDrawing, FilledImagesShowOnlyTheirFillAmount) {
  engine::GameObject* canvas = NewCanvas();
  auto filled = [&](Vec2 at, const char* sprite, engine::Image::FillMethod method, float amount) {
    engine::Image* i = Picture(canvas, at, {200, 100}, sprite);
    i->type = engine::Image::Type::Filled;
    i->fillMethod = method;
    i->fillAmount = amount;
    return i;
  };
  using M = engine::Image::FillMethod;
  filled({0, 400}, "white", M::Horizontal, 0.5f);
  filled({0, 200}, "", M::Horizontal, 0.5f);  // a plain rectangle fills the same way
  filled({0, 0}, "white", M::Vertical, 0.5f);
  engine::Image* radial = filled({0, -200}, "white", M::Radial360, 0.25f);
  engine::Image* empty = filled({0, -400}, "white", M::Horizontal, 0);
  auto img = Shot();
  // The boxes run from -100 to 100, so half a horizontal fill ends at 0 and the probes at -5 and 5
  // stand on either side of that edge. The one at y + 45 is near the top, showing that the filled
  // part has the full height.
  for (float y : {400.0f, 200.0f}) {
    SCOPED_TRACE(y);
    EXPECT_TRUE(Near(Px(img, -95, y), kWhite)) << "left edge";
    EXPECT_TRUE(Near(Px(img, -5, y + 45), kWhite)) << "just left of the middle";
    EXPECT_TRUE(Near(Px(img, 5, y), kBackground)) << "just right of the middle";
    EXPECT_TRUE(Near(Px(img, 95, y), kBackground));
  }
  // This box spans -50 to 50 in y and is filled up to 0. The two probes are near opposite ends in
  // x, so a fill running sideways would fail here.
  EXPECT_TRUE(Near(Px(img, 90, -40), kWhite)) << "vertical fills from the bottom";
  EXPECT_TRUE(Near(Px(img, -90, 40), kBackground));
  // A quarter turn from the bottom, clockwise on screen: the lower-left quarter.
  EXPECT_TRUE(Near(Px(img, -50, -225), kWhite));
  EXPECT_TRUE(Near(Px(img, 50, -225), kBackground));
  EXPECT_TRUE(Near(Px(img, -50, -175), kBackground));
  EXPECT_TRUE(Near(Px(img, 0, -400), kBackground)) << "nothing at zero";

  // Clockwise from the bottom the quarters come lower left, upper left, upper right, lower right.
  // At 0.75 the first three are filled, and the probes 25 above and below the centre at -200 tell
  // them apart.
  radial->fillAmount = 0.75f;
  empty->fillAmount = 1;
  img = Shot();
  EXPECT_TRUE(Near(Px(img, -50, -175), kWhite));
  EXPECT_TRUE(Near(Px(img, 50, -175), kWhite));
  EXPECT_TRUE(Near(Px(img, 50, -225), kBackground)) << "the last quarter is still empty";
  EXPECT_TRUE(Near(Px(img, 90, -400), kWhite)) << "full";
}

TEST_F(CanvasDrawing, TextsDrawInsideTheirRectAlignedWithOutline) {
  if (!rt_->Text()) GTEST_SKIP() << "no font on this machine";
  engine::GameObject* canvas = NewCanvas();
  auto label = [&](Vec2 at, engine::Text::Alignment align) {
    // Each rect is 600 wide about x = 0, so its text can lie anywhere from -300 to 300. The checks
    // below look at the outer 200 units of each side, or at the middle 200 for the centred label.
    auto* t = Widget(canvas, at, {600, 100})->AddComponent<engine::Text>();
    t->text = "HELLO";
    t->fontSize = 60;
    t->alignment = align;
    return t;
  };
  label({0, 300}, engine::Text::Alignment::Left);
  engine::Text* right = label({0, 0}, engine::Text::Alignment::Right);
  right->bold = true;
  engine::Text* outlined = label({0, -300}, engine::Text::Alignment::Center);
  outlined->outlineColor = {1, 0, 0, 1};
  auto img = Shot();
  EXPECT_EQ(rt_->Canvases().LastStats().texts, 3);
  EXPECT_GT(Lit(img, -300, 250, -100, 350), 200) << "left-aligned text at the left of its rect";
  EXPECT_EQ(Lit(img, 100, 250, 300, 350), 0);
  EXPECT_GT(Lit(img, 100, -50, 300, 50), 200) << "right-aligned text at the right";
  EXPECT_EQ(Lit(img, -300, -50, -100, 50), 0);
  EXPECT_GT(Lit(img, -100, -350, 100, -250), 200) << "centred";
  // The rects of the lower two labels end at y = -50 and begin at y = -250; this strip is exactly
  // the gap, over the view's full width.
  EXPECT_EQ(Lit(img, -360, -250, 360, -50), 0) << "nothing between the labels";
  int red = 0;
  // View pixels here: rows 890 to 989 are canvas y -250 to -350, and columns 60 to 659 are the
  // rect's 600 units. Lit() can't count the outline, because pure red is dark in green and blue.
  for (int y = 640 + 250; y < 640 + 350; ++y)
    for (int x = 60; x < 660; ++x) {
      const Rgb c = sdltest::ColourOf(img.At(x, y));
      if (c.r > 200 && c.g < 60 && c.b < 60) ++red;
    }
  EXPECT_GT(red, 50) << "the outline shows round the letters";

  // The font size is in canvas units: the text scales with its object.
  const int before = Lit(img, -100, -350, 100, -250);
  outlined->Object().SetLocalScale({0.5f, 0.5f, 1});
  img = Shot();
  const int after = Lit(img, -100, -350, 100, -250);
  EXPECT_GT(after, 0);
  // Half the scale covers about a quarter of the area. Asking only for less than half leaves room
  // for the softened edges of small letters.
  EXPECT_LT(after * 2, before);
}

TEST_F(CanvasDrawing, ParticlesBurstOutwardsFadeAndRepeatTheSameWay) {
  engine::GameObject* canvas = NewCanvas();
  auto burst = [&]() {
    engine::GameObject* o = Widget(canvas, {0, 0}, {10, 10});
    auto* e = o->AddComponent<engine::ParticleEffect>();
    // Without this the burst could start by itself, and the first picture has to show none.
    e->playOnAwake = false;
    e->count = 12;
    e->speed = 3;
    e->lifetime = 1;
    e->size = 0.3f;
    e->color = {1, 1, 1, 1};
    return e;
  };
  engine::ParticleEffect* e = burst();
  auto img = Shot();
  EXPECT_EQ(rt_->Canvases().LastStats().particles, 0) << "not playing";
  e->Play();
  // Twelve frames make 0.2 of the burst's one second, late enough for the dots to have left the
  // centre and early enough for all twelve to be alive.
  for (int k = 0; k < 12; ++k) rt_->Frame(1.0f / 60.0f);
  img = Shot();
  EXPECT_EQ(rt_->Canvases().LastStats().particles, 12);
  EXPECT_EQ(Lit(img, -8, -8, 8, 8, 30), 0) << "they have left the centre";
  const int lit = Lit(img, -300, -300, 300, 300, 30);
  // An average of fifty lit pixels for each of the twelve particles, at the low threshold of 30 so
  // that partly faded dots count too.
  EXPECT_GT(lit, 12 * 50);

  // The same effect played again draws the same picture: nothing random from the game is used.
  e->Play();
  // The first burst is still running when Play() is called again. The same number of frames gives
  // the same picture only because playing starts over from time zero; pixels are compared exactly,
  // with no tolerance.
  for (int k = 0; k < 12; ++k) rt_->Frame(1.0f / 60.0f);
  auto again = Shot();
  EXPECT_EQ(again.pixels, img.pixels);

  // Sixty more frames bring the second burst to about 1.2 seconds, past its lifetime of 1.
  for (int k = 0; k < 60; ++k) rt_->Frame(1.0f / 60.0f);
  img = Shot();
  EXPECT_EQ(rt_->Canvases().LastStats().particles, 0) << "gone after their lifetime";
}

}  // namespace
