#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/sdl/SpriteLayer.h"
#include "tests/engine/sdl/SdlTestScene.h"

using engine::MaskInteraction;
using engine::Vec3;
using sdltest::kBackground;
using sdltest::Near;
using sdltest::Rgb;

namespace {

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

class SpriteDrawing : public sdltest::SdlScene {};

TEST_F(SpriteDrawing, SpritesLandWhereTheCameraPutsThemInTheirColourAndSize) {
  auto* r = Sprite("white", {2, 1, 0}, {1, 0.5f});
  r->color = {1, 0.5f, 0, 1};
  Sprite("green", {-3, -2, 0});
  auto img = Shot();
  EXPECT_TRUE(Near(At(img, 2, 1), {255, 128, 0}));
  EXPECT_TRUE(Near(At(img, 2.45f, 1.2f), {255, 128, 0})) << "inside the 1 x 0.5 box";
  EXPECT_TRUE(Near(At(img, 2, 1.3f), kBackground)) << "outside it vertically";
  EXPECT_TRUE(Near(At(img, 2.55f, 1), kBackground)) << "outside it horizontally";
  EXPECT_TRUE(Near(At(img, -3, -2), kGreen));
  EXPECT_TRUE(Near(At(img, 0, 0), kBackground));

  // The camera moves: so does everything it shows.
  camera_->Object().SetPosition({1, 1, -10});
  img = Shot();
  EXPECT_TRUE(Near(At(img, 1, 0), {255, 128, 0}));
}

TEST_F(SpriteDrawing, AlphaBlendsOverWhatIsBehind) {
  Sprite("white", {0, 0, 0}, {2, 2}, "Back");
  auto* top = Sprite("blue", {0, 0, 0});
  top->SetAlpha(0.5f);
  auto img = Shot();
  EXPECT_TRUE(Near(At(img, 0, 0), {127, 127, 255}, 4));
  EXPECT_TRUE(Near(At(img, 0.8f, 0.8f), kWhite));
  top->SetAlpha(0);
  img = Shot();
  EXPECT_TRUE(Near(At(img, 0, 0), kWhite)) << "a transparent sprite draws nothing";
}

TEST_F(SpriteDrawing, NeighbouringTilesLeaveNoGapBetweenThem) {
  // Tiles 76.4 pixels wide side by side and one above the other, from a fractional start: every
  // pixel across the row and down the column is a tile's, whichever way the edges round.
  constexpr float kTile = 76.4f / 80.0f;
  for (int k = 0; k < 6; ++k) {
    Sprite(k % 2 ? "red" : "blue", {-2.6f * kTile + 0.004f + k * kTile, 0.3f, 0}, {kTile, kTile});
    Sprite(k % 2 ? "red" : "blue", {-3.4f, -4.1f + 0.006f + k * kTile, 0}, {kTile, kTile});
  }
  auto img = Shot();
  int gaps = 0;
  for (float x = -3.05f * kTile; x <= 2.85f * kTile; x += 0.25f / 80.0f)
    if (Near(At(img, x, 0.3f), kBackground)) ++gaps;
  for (float y = -4.45f; y <= -4.1f + 5.45f * kTile; y += 0.25f / 80.0f)
    if (Near(At(img, -3.4f, y), kBackground)) ++gaps;
  EXPECT_EQ(gaps, 0);
}

// Two overlapping sprites; the second is created later. Which colour shows where they overlap.
struct SortCase {
  const char* name;
  const char* firstLayer;
  int firstOrder;
  const char* secondLayer;
  int secondOrder;
  bool firstOnTop;
  friend void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }
};

class SortingOrder : public sdltest::SdlScene, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortingOrder, DecidesWhichSpriteIsOnTop) {
  const SortCase& c = GetParam();
  Sprite("red", {0, 0, 0}, {1, 1}, c.firstLayer, c.firstOrder);
  Sprite("blue", {0.5f, 0, 0}, {1, 1}, c.secondLayer, c.secondOrder);
  auto img = Shot();
  EXPECT_TRUE(Near(At(img, 0.25f, 0), c.firstOnTop ? kRed : kBlue)) << c.name;
  EXPECT_TRUE(Near(At(img, -0.25f, 0), kRed)) << c.name;
  EXPECT_TRUE(Near(At(img, 0.75f, 0), kBlue)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortingOrder,
    ::testing::Values(SortCase{"later_layer_wins_over_a_higher_order", "Item", 50, "Front", -5, false},
                      SortCase{"earlier_layer_stays_below", "Back", 0, "Tile", 0, false},
                      SortCase{"layer_beats_creation", "Front", 0, "Item", 0, true},
                      SortCase{"higher_order_in_one_layer", "Item", 3, "Item", 2, true},
                      SortCase{"equal_places_draw_in_creation_order", "Item", 1, "Item", 1, false},
                      SortCase{"unknown_layer_draws_as_default", "NoSuchLayer", 0, "Back", 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteDrawing, TransformTurnsFlipsAndScalesThroughTheHierarchy) {
  engine::GameObject* parent = World().CreateObject("Parent");
  parent->SetPosition({-2, 2, 0});
  parent->SetLocalScale({2, 2, 1});
  Sprite("halves", {0, 0, 0}, {1, 1}, "Default", 0, MaskInteraction::None, parent);  // 2 x 2 at (-2, 2)
  auto img = Shot();
  EXPECT_TRUE(Near(At(img, -2.8f, 2), kRed));
  EXPECT_TRUE(Near(At(img, -1.2f, 2), kBlue)) << "the parent's scale doubles the size";

  // A quarter turn anticlockwise brings the red half to the bottom.
  parent->SetRotation(90);
  img = Shot();
  EXPECT_TRUE(Near(At(img, -2, 1.2f), kRed));
  EXPECT_TRUE(Near(At(img, -2, 2.8f), kBlue));

  // A mirrored scale and flipX each swap the halves; both together cancel out.
  parent->SetRotation(0);
  parent->SetLocalScale({-2, 2, 1});
  img = Shot();
  EXPECT_TRUE(Near(At(img, -2.8f, 2), kBlue));
  parent->GetComponentInChildren<engine::SpriteRenderer>()->flipX = true;
  img = Shot();
  EXPECT_TRUE(Near(At(img, -2.8f, 2), kRed));
}

TEST_F(SpriteDrawing, InactiveDisabledAndMissingSpritesDrawNothing) {
  auto* a = Sprite("red", {-2, 0, 0});
  auto* b = Sprite("green", {0, 0, 0});
  auto* c = Sprite("blue", {2, 0, 0});
  c->sprite = "Sprites/nowhere";
  a->Object().SetActive(false);
  b->SetEnabled(false);
  auto img = Shot();
  for (float x : {-2.0f, 0.0f, 2.0f}) EXPECT_TRUE(Near(At(img, x, 0), kBackground)) << x;
  a->Object().SetActive(true);
  img = Shot();
  EXPECT_TRUE(Near(At(img, -2, 0), kRed));
}

// The board's cells: a mask per cell, a piece that interacts with masks in each, and pieces that
// fall in from above the board, outside every mask.
TEST_F(SpriteDrawing, PiecesInsideMasksShowOnlyWhereAMaskCovers) {
  Sprite("white", {0, 0, 0}, {2, 1}, "Tile");  // the board's tiles under both cells
  for (float x : {-0.5f, 0.5f}) Mask({x, 0, 0});
  Sprite("red", {-0.5f, 0, 0}, {0.9f, 0.9f}, "Item", 0, MaskInteraction::VisibleInsideMask);
  Sprite("blue", {0.5f, 0.5f, 0}, {0.9f, 0.9f}, "Item", 0,
         MaskInteraction::VisibleInsideMask);  // half fallen in
  Sprite("green", {-0.5f, 2, 0}, {0.9f, 0.9f}, "Item", 0,
         MaskInteraction::VisibleInsideMask);                                  // above the board
  Sprite("green", {2, 2, 0}, {0.9f, 0.9f}, "Item", 0, MaskInteraction::None);  // ignores masks
  auto img = Shot();
  EXPECT_TRUE(Near(At(img, -0.5f, 0), kRed)) << "a piece in its masked cell is drawn";
  EXPECT_TRUE(Near(At(img, 0.5f, 0.25f), kBlue)) << "the half already inside the cell shows";
  EXPECT_TRUE(Near(At(img, 0.5f, 0.75f), kBackground)) << "the half still above the board does not";
  EXPECT_TRUE(Near(At(img, -0.5f, 2), kBackground))
      << "a piece above the board, outside every mask, is hidden";
  EXPECT_TRUE(Near(At(img, 0.5f, -0.25f), kWhite)) << "the tile under the cell stays as it was";
  EXPECT_TRUE(Near(At(img, 2, 2), kGreen)) << "sprites that ignore masks are not affected";
  EXPECT_EQ(rt_->Sprites().LastStats().masks, 2);

  // As the piece falls into the cell it shows whole.
  World().Find("blue")->SetPosition({0.5f, 0, 0});
  img = Shot();
  EXPECT_TRUE(Near(At(img, 0.5f, 0.35f), kBlue));
}

TEST_F(SpriteDrawing, MaskedRunsKeepTheSortingOrderAroundThem) {
  Mask({0, 0, 0}, {2, 2});
  Sprite("red", {0, 0, 0}, {1, 1}, "Item", 0, MaskInteraction::VisibleInsideMask);
  Sprite("green", {0.5f, 0, 0}, {1, 1}, "Front");  // over the masked piece
  Sprite("blue", {-0.5f, 0, 0}, {1, 1}, "Back");   // under it
  auto img = Shot();
  EXPECT_TRUE(Near(At(img, -0.75f, 0), kBlue));
  EXPECT_TRUE(Near(At(img, -0.25f, 0), kRed)) << "the masked piece covers what is behind it";
  EXPECT_TRUE(Near(At(img, 0.25f, 0), kGreen)) << "and is covered by what is in front";
}

TEST_F(SpriteDrawing, OutsideMaskAndCustomRanges) {
  auto* m = Mask({0, 0, 0});
  Sprite("red", {0, 0, 0}, {3, 1}, "Item", 0, MaskInteraction::VisibleOutsideMask);
  auto img = Shot();
  EXPECT_TRUE(Near(At(img, 0, 0), kBackground)) << "hidden where the mask covers";
  EXPECT_TRUE(Near(At(img, 1.2f, 0), kRed)) << "shown elsewhere";

  // A mask limited to the sorting range (Tile, Item 0]: a sprite at Item 1 is outside its range,
  // so no mask applies to it and an inside-mask sprite there does not show at all.
  m->isCustomRange = true;
  m->backSortingLayerName = "Tile";
  m->frontSortingLayerName = "Item";
  m->frontSortingOrder = 0;
  World().Find("red")->GetComponent<engine::SpriteRenderer>()->maskInteraction =
      MaskInteraction::VisibleInsideMask;
  auto* outOfRange = Sprite("blue", {0, 2, 0}, {1, 1}, "Item", 1, MaskInteraction::VisibleInsideMask);
  Mask({0, 2, 0});  // covers the blue sprite, for every sorting position
  img = Shot();
  EXPECT_TRUE(Near(At(img, 0, 0), kRed)) << "Item 0 is inside the range";
  EXPECT_TRUE(Near(At(img, 1.2f, 0), kBackground));
  EXPECT_TRUE(Near(At(img, 0, 2), kBlue)) << "the unlimited mask still applies";
  outOfRange->Object().SetPosition({0, 0, 0});
  img = Shot();
  EXPECT_TRUE(Near(At(img, 0, 0), kRed))
      << "out of the first mask's range, the blue sprite has no mask over it";
}

// Board cells are opaque upright squares: exact as clip rectangles, with no compositing at all.
TEST_F(SpriteDrawing, RectangularMasksClipAndOverlappingOnesDrawOnce) {
  Mask({0, 0, 0});
  Mask({0.5f, 0, 0});  // overlaps the first over half its width
  auto* piece = Sprite("blue", {0.25f, 0, 0}, {1, 1}, "Item", 0, MaskInteraction::VisibleInsideMask);
  piece->SetAlpha(0.5f);
  auto img = Shot();
  const auto& stats = rt_->Sprites().LastStats();
  EXPECT_EQ(stats.maskedRuns, 0) << "no composite pass";
  EXPECT_GE(stats.clippedDraws, 2);
  // Half-transparent blue over the background, once: drawing twice in the overlap would darken it.
  const Rgb once{kBackground.r / 2, kBackground.g / 2, (kBackground.b + 255) / 2};
  EXPECT_TRUE(Near(At(img, 0.25f, 0), once, 4));
  EXPECT_TRUE(Near(At(img, -0.2f, 0), once, 4));
  EXPECT_TRUE(Near(At(img, 0.7f, 0), once, 4));
}

// A round mask is no rectangle: the composite path, whose mask textures are rebuilt only when
// the masks move, keeps exactly the disc.
TEST_F(SpriteDrawing, ShapedMasksCompositeAndRebuildOnlyWhenMasksMove) {
  auto* m = Mask({0, 0, 0}, {2, 2}, "disc");
  Sprite("red", {0, 0, 0}, {2, 2}, "Item", 0, MaskInteraction::VisibleInsideMask);
  auto img = Shot();
  EXPECT_EQ(rt_->Sprites().LastStats().maskBuilds, 1);
  EXPECT_EQ(rt_->Sprites().LastStats().maskedRuns, 1);
  EXPECT_TRUE(Near(At(img, 0, 0), kRed));
  EXPECT_TRUE(Near(At(img, 0.9f, 0), kRed));
  EXPECT_TRUE(Near(At(img, 0.85f, 0.85f), kBackground)) << "the square's corner lies outside the disc";
  Shot();
  EXPECT_EQ(rt_->Sprites().LastStats().maskBuilds, 0);
  EXPECT_EQ(rt_->Sprites().LastStats().maskedRuns, 1);
  m->Object().SetPosition({1, 0, 0});
  img = Shot();
  EXPECT_EQ(rt_->Sprites().LastStats().maskBuilds, 1);
  EXPECT_TRUE(Near(At(img, -0.5f, 0), kBackground)) << "the mask moved half off the piece";
  EXPECT_TRUE(Near(At(img, 0.5f, 0), kRed));
  m->Object().SetPosition({5, 0, 0});
  img = Shot();
  EXPECT_EQ(rt_->Sprites().LastStats().maskedRuns, 0) << "no work where no mask meets the piece";
  EXPECT_TRUE(Near(At(img, 0.5f, 0), kBackground));
}

// The view is not cleared under a first picture that covers it whole and opaque: whatever the
// background, a frame looks exactly as the same frame drawn in a new window, with nothing of the
// frame before showing through.
TEST_F(SpriteDrawing, NothingOfTheLastFrameShowsWhetherOrNotTheViewIsCleared) {
  struct Case {
    const char* name;
    const char* sprite;
    engine::Vec3 at;
    engine::Vec2 size;
    float alpha, turn;
  };
  // The view is 9 x 16 world units.
  const Case cases[] = {
      {"covering and opaque", "green", {0, 0, 0}, {9, 16}, 1, 0},
      {"larger than the view", "halves", {0.3f, -0.2f, 0}, {10, 17}, 1, 0},
      {"a pixel short on the right", "green", {-0.0125f, 0, 0}, {8.975f, 16}, 1, 0},
      {"a pixel short at the top", "green", {0, -0.0125f, 0}, {9, 15.975f}, 1, 0},
      {"translucent", "green", {0, 0, 0}, {9, 16}, 0.9f, 0},
      {"turned", "green", {0, 0, 0}, {9, 16}, 1, 3},
      {"round", "disc", {0, 0, 0}, {16, 16}, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto scene = [&] {
      auto* back = Sprite(c.sprite, c.at, c.size, "Back");
      back->color.a = c.alpha;
      back->Object().SetRotation(c.turn);
      Sprite("blue", {1, 1, 0}, {1, 1}, "Front");
    };
    Reopen();
    scene();
    const engine::sdl::Image fresh = Shot();
    Reopen();
    auto* stale = Sprite("red", {0, 0, 0}, {9, 16}, "Front");
    Shot();
    stale->Object().SetActive(false);
    scene();
    const engine::sdl::Image next = Shot();
    EXPECT_TRUE(next.pixels == fresh.pixels);
  }
}

// A turn drawn again in a frame blends one turned copy instead of turning the picture again: the
// pixels are those of each picture drawn alone (the places are whole pixels apart). Four copies
// of one turn, compared with each drawn alone in a window of its own; one partly off the top left
// corner and one partly off the right edge.
TEST_F(SpriteDrawing, ATurnDrawnAgainLooksAsEachDrawnAlone) {
  struct Case {
    const char* name;
    const char* sprite;
    engine::Vec2 size;
    float turn;
    engine::Color color;
    bool flipX;
  };
  const Case cases[] = {
      {"a slight turn", "halves", {1.6f, 1.6f}, 17.3f, {1, 1, 1, 0.7f}, false},
      {"half a right angle, tinted", "disc", {2.13f, 2.13f}, 45, {1, 0.5f, 0.25f, 0.9f}, false},
      {"a right angle", "halves", {1.5f, 0.8f}, 90, {1, 1, 1, 0.5f}, false},
      {"back the other way, flipped", "halves", {1.77f, 1.31f}, -133.7f, {0.8f, 1, 1, 0.95f}, true},
      {"untinted, opaque colour over a round picture", "disc", {1.9f, 1.9f}, 30, {1, 1, 1, 1}, false},
  };
  const engine::Vec3 places[] = {{-3, 3, 0}, {1, -2, 0}, {-4.2f, 7.6f, 0}, {4.4f, -6, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto add = [&](engine::Vec3 at) {
      auto* r = Sprite(c.sprite, at, c.size);
      r->color = c.color;
      r->flipX = c.flipX;
      r->Object().SetRotation(c.turn);
    };
    Reopen();
    for (const auto& at : places) add(at);
    const engine::sdl::Image together = Shot();
    std::vector<engine::sdl::Image> alone;
    for (const auto& at : places) {
      Reopen();
      add(at);
      alone.push_back(Shot());
    }
    Reopen();
    const engine::sdl::Image empty = Shot();
    int wrong = 0, inked = 0;
    for (std::size_t p = 0; p < together.pixels.size(); ++p) {
      uint32_t expected = empty.pixels[p];
      for (const auto& a : alone)
        if (a.pixels[p] != empty.pixels[p]) expected = a.pixels[p];
      inked += expected != empty.pixels[p];
      wrong += together.pixels[p] != expected;
    }
    EXPECT_GT(inked, 4 * 1000);
    EXPECT_EQ(wrong, 0) << "pixels unlike the pictures drawn alone";
  }
}

TEST_F(SpriteDrawing, SvgIsRasterisedAtTheDrawnSizeWithinAFrameBudget) {
  auto* r = Sprite("halves", {0, 0, 0}, {1, 1});
  Shot();
  auto& cache = rt_->Textures();
  const uint64_t first = cache.Rasterisations();
  Shot();
  Shot();
  EXPECT_EQ(cache.Rasterisations(), first) << "an unchanged sprite reuses its raster";
  const auto* e = cache.Get("Sprites/halves", 80, 80);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->width, 80) << "rasterised at the 80 pixels it is drawn at";
  EXPECT_EQ(cache.Get("Sprites/halves", 30, 30)->width, 30) << "exactly, though the rasteriser rounds up";
  EXPECT_TRUE(e->opaque);
  EXPECT_FALSE(cache.Get("Sprites/disc", 10, 10)->opaque);
  // A sprite drawn at another aspect is rasterised to fill the box and squeezed, never stretched
  // (once it is asked for at that size for a few frames: until then a near raster stands in).
  for (int k = 0; k < engine::sdl::TextureCache::kSettleFrames; ++k) {
    cache.BeginFrame();
    e = cache.Get("Sprites/halves", 90, 20);
  }
  EXPECT_EQ(e->width, 90);
  EXPECT_EQ(e->height, 90);
  r->Object().SetLocalScale({1.5f, 1.5f, 1});
  Shot();
  EXPECT_EQ(cache.Rasterisations(), first + 4) << "a size far from any raster, a new raster at once";

  // With no time left in the frame, a new size is drawn from the nearest raster instead.
  engine::sdl::TextureCache tight(rt_->Renderer(), 64u << 20, 0.0);
  tight.BeginFrame();
  EXPECT_EQ(tight.Get("Sprites/halves", 80, 80)->width, 80) << "a first raster is always made";
  EXPECT_EQ(tight.Get("Sprites/halves", 60, 60)->width, 80) << "the larger raster is scaled down";
  EXPECT_EQ(tight.Rasterisations(), 1u);
  tight.BeginFrame();
  EXPECT_EQ(tight.Get("Sprites/halves", 20, 20)->width, 80);
  EXPECT_EQ(tight.Get("Sprites/nowhere", 20, 20), nullptr);
}

TEST_F(SpriteDrawing, ASpriteChangingSizeIsRasterisedOnlyOnceItsSizeSettles) {
  // Growing a little every frame, turned and upright, as a burst's effects and a shrinking piece:
  // a disc, and halves in a clear margin (so both are blended, and drawn by our own code).
  dir_.Write("Sprites/framed.svg",
             R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
             R"(<rect x="10" y="10" width="40" height="80" fill="#ff0000"/>)"
             R"(<rect x="50" y="10" width="40" height="80" fill="#0000ff"/></svg>)");
  auto* turned = Sprite("disc", {-1.5f, 0, 0}, {1, 1});
  auto* upright = Sprite("framed", {1.5f, 0, 0}, {1, 1});
  Shot();
  auto& cache = rt_->Textures();
  const uint64_t first = cache.Rasterisations();
  for (int k = 1; k <= 30; ++k) {
    const float scale = 1 + 0.01f * static_cast<float>(k);
    turned->Object().SetLocalScale({scale, scale, 1});
    turned->Object().SetLocalRotation(3.0f * static_cast<float>(k));
    upright->Object().SetLocalScale({2 - scale, 2 - scale, 1});
    const engine::sdl::Image img = Shot();
    // Drawn all the same, from the nearest raster: the disc's middle and both halves.
    EXPECT_TRUE(sdltest::Near(At(img, -1.5f, 0), {255, 255, 255}, 10)) << "frame " << k;
    EXPECT_TRUE(sdltest::Near(At(img, 1.5f - 0.15f, 0), {255, 0, 0}, 10)) << "frame " << k;
    EXPECT_TRUE(sdltest::Near(At(img, 1.5f + 0.15f, 0), {0, 0, 255}, 10)) << "frame " << k;
  }
  // 80 to 104 pixels and 80 down to 56: beyond the nearest raster's reach now and then, never a
  // raster a frame.
  const uint64_t during = cache.Rasterisations() - first;
  EXPECT_LE(during, 6u) << "rasters while the sizes changed every frame";
  // (Two settling in one frame may take a frame each, by the frame's budget.)
  for (int k = 0; k < engine::sdl::TextureCache::kSettleFrames + 2; ++k) Shot();
  EXPECT_EQ(cache.Rasterisations() - first, during + 2) << "each sprite rasterised once its size stayed";
  const uint64_t settled = cache.Rasterisations();
  for (int k = 0; k < 5; ++k) Shot();
  EXPECT_EQ(cache.Rasterisations(), settled);
}

// An effect grows to about the size its pictures were made at ahead: coming to rest a little short
// of its raster makes no new one (a big ring's takes milliseconds).
TEST_F(SpriteDrawing, ASpriteSettlingJustShortOfItsRasterKeepsDrawingFromIt) {
  auto* ring = Sprite("disc", {0, 0, 0}, {1, 1});
  Shot();
  auto& cache = rt_->Textures();
  const uint64_t first = cache.Rasterisations();
  ring->Object().SetLocalScale({0.9f, 0.9f, 1});  // 72 pixels from an 80-pixel raster
  for (int k = 0; k < engine::sdl::TextureCache::kSettleFrames + 3; ++k) Shot();
  EXPECT_EQ(cache.Rasterisations(), first);
  const engine::sdl::Image img = Shot();
  EXPECT_TRUE(sdltest::Near(At(img, 0.4f, 0), {255, 255, 255}, 10)) << "inside the 72-pixel disc";
  EXPECT_TRUE(sdltest::Near(At(img, 0.5f, 0), kBackground, 10)) << "past its edge";
  // Well short of it, the sprite gets its own once the size has stayed.
  ring->Object().SetLocalScale({0.6f, 0.6f, 1});
  for (int k = 0; k < engine::sdl::TextureCache::kSettleFrames + 3; ++k) Shot();
  EXPECT_EQ(cache.Rasterisations(), first + 1);
}

TEST_F(SpriteDrawing, APictureSlidingBetweenPixelsKeepsOneRaster) {
  // 76.4 pixels wide: where it lands it covers 76 or 77 pixels, one picture all the same.
  auto* r = Sprite("disc", {0, 0, 0}, {76.4f / 80, 76.4f / 80});
  Shot();
  const uint64_t first = rt_->Textures().Rasterisations();
  for (int k = 1; k <= 10; ++k) {
    r->Object().SetPosition({k * 0.1f / 80, k * 0.07f / 80, 0});
    Shot();
  }
  EXPECT_EQ(rt_->Textures().Rasterisations(), first);
  // A real change of size is a raster of its own, once the size stays.
  r->size = {90.0f / 80, 90.0f / 80};
  for (int k = 0; k < engine::sdl::TextureCache::kSettleFrames; ++k) Shot();
  EXPECT_EQ(rt_->Textures().Rasterisations(), first + 1);
}

TEST_F(SpriteDrawing, APictureWithAnOpaqueCoreIsCopiedToTheSamePixels) {
  // A solid disc with a translucent rim and a fading ring, over the two-coloured picture.
  dir_.Write(
      "Sprites/badge.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
      R"(<circle cx="50" cy="50" r="48" fill="#ffcc33" stroke="#802000" stroke-width="4" stroke-opacity="0.5"/>)"
      R"(<circle cx="50" cy="50" r="30" fill="#3366ff" opacity="0.6"/></svg>)");
  auto& cache = rt_->Textures();
  cache.BeginFrame();
  const engine::sdl::TextureCache::Entry* badge = cache.Get("Sprites/badge", 93, 93);
  const engine::sdl::TextureCache::Entry* under = cache.Get("Sprites/halves", 120, 120);
  ASSERT_TRUE(badge && under);
  ASSERT_FALSE(badge->opaque);
  EXPECT_GT(badge->coreW * badge->coreH * 4, 93 * 93) << "the middle of the disc is a core";
  EXPECT_EQ(cache.Get("Sprites/halves", 40, 40)->coreW, 0) << "an opaque picture needs none";

  SDL_Renderer* r = rt_->Renderer();
  const SDL_Rect area{0, 0, 120, 120}, at{13, 9, 93, 93};
  // Into a texture, and into the window, whose pixels have no alpha channel.
  for (const bool intoWindow : {false, true}) {
    SDL_Texture* target =
        intoWindow ? nullptr
                   : SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 120, 120);
    std::vector<uint32_t> pixels[2];
    for (int way = 0; way < 2; ++way) {
      SDL_SetRenderTarget(r, target);
      SDL_SetTextureBlendMode(under->texture, SDL_BLENDMODE_NONE);
      SDL_RenderCopy(r, under->texture, nullptr, &area);
      if (way == 0) {
        SDL_SetTextureBlendMode(badge->texture, SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(r, badge->texture, nullptr, &at);
      } else {
        ASSERT_TRUE(engine::sdl::CopyWithOpaqueCore(r, *badge, at, intoWindow));
      }
      pixels[way].resize(120 * 120);
      ASSERT_EQ(SDL_RenderReadPixels(r, &area, SDL_PIXELFORMAT_ARGB8888, pixels[way].data(), 120 * 4), 0);
    }
    int differ = 0;
    for (std::size_t p = 0; p < pixels[0].size(); ++p)
      differ += (pixels[0][p] & 0xFFFFFF) != (pixels[1][p] & 0xFFFFFF);
    EXPECT_EQ(differ, 0) << (intoWindow ? "into the window" : "into a texture");
    SDL_SetRenderTarget(r, nullptr);
    if (target) SDL_DestroyTexture(target);
  }
}

}  // namespace
