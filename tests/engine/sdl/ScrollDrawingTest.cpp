/*
 * Lays out small interfaces of widgets on a bare canvas, draws them, and checks the result by its
 * pixels, the canvas layer's counts or the log. Tests build a tree under `canvas_`, call `Shot()`,
 * then read the image back in canvas units, single points for masks and bands of lit columns for
 * text. Two tests skip the canvas and drive the text renderer directly, to count its renders and
 * examine its line breaking. Those that need text are skipped where the window has no text
 * renderer.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/sdl/CanvasLayer.h"
#include "engine/backend/sdl/LayoutReport.h"
#include "engine/backend/sdl/TextRenderer.h"
#include "engine/core/Log.h"
#include "engine/render/Button.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectMask2D.h"
#include "engine/render/RectTransform.h"
#include "engine/render/ScrollRect.h"
#include "tests/engine/sdl/SdlTestScene.h"

using engine::Vec2;
using sdltest::kBackground;
using sdltest::Near;
using sdltest::Rgb;

namespace {

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0};

// A canvas without a scaler on the 720 x 1280 reference view: one canvas unit is one view pixel,
// canvas (0, 0) at the view's centre, y up.
class ScrollDrawing : public sdltest::SdlScene {
 protected:
  void SetUp() override {
    SdlScene::SetUp();
    canvas_ = World().CreateObject("Canvas");
    canvas_->AddComponent<engine::Canvas>();
  }
  // Both anchors are the same point, so `size` is the widget's full size and not a margin around a
  // stretched parent, and `at` is measured from that point of the parent: its centre by default,
  // its top middle for {0.5, 1}.
  engine::GameObject* Widget(engine::GameObject* parent, const char* name, Vec2 at, Vec2 size,
                             Vec2 anchor = {0.5f, 0.5f}) {
    engine::GameObject* o = World().CreateObject(name, parent);
    auto* r = o->AddComponent<engine::RectTransform>();
    r->anchorMin = r->anchorMax = anchor;
    r->sizeDelta = size;
    r->SetAnchoredPosition(at);
    return o;
  }
  engine::GameObject* Picture(engine::GameObject* parent, Vec2 at, Vec2 size, engine::Color color,
                              const char* name = "Picture") {
    engine::GameObject* o = Widget(parent, name, at, size);
    o->AddComponent<engine::Image>()->color = color;
    return o;
  }
  // Turns canvas units into a pixel: x counts from the middle column and y is flipped. On the 720
  // x 1280 view (-99.5, 0) gives 260.5, cut to column 260, the first one inside a mask that starts
  // at -100; (-101, 0) gives column 259, just outside.
  static Rgb Px(const engine::sdl::Image& img, float x, float y) {
    return sdltest::ColourOf(
        img.At(static_cast<int>(img.width / 2.0f + x), static_cast<int>(img.height / 2.0f - y)));
  }
  // Columns of a canvas-unit band (y0..y1) holding a pixel brighter than `threshold`.
  static std::vector<int> LitColumns(const engine::sdl::Image& img, float y0, float y1, int threshold = 150) {
    // Columns are walked in the outer loop and left at their first bright pixel, so the result is
    // ascending without repeats; callers rely on that to take front() and back() as the two edges.
    // The band is not clamped, so it has to lie within the image.
    std::vector<int> cols;
    for (int x = 0; x < img.width; ++x)
      for (int y = static_cast<int>(img.height / 2.0f - y1); y < static_cast<int>(img.height / 2.0f - y0);
           ++y) {
        const Rgb c = sdltest::ColourOf(img.At(x, y));
        // All three channels must pass, so a pure colour such as kRed does not count as lit, while
        // white text does.
        if (c.r > threshold && c.g > threshold && c.b > threshold) {
          cols.push_back(x - img.width / 2);
          break;
        }
      }
    return cols;
  }
  // The lines of text in a canvas-unit band, top to bottom: each one's leftmost and rightmost lit
  // column.
  static std::vector<std::pair<int, int>> Lines(const engine::sdl::Image& img, float y0, float y1) {
    std::vector<std::pair<int, int>> out;
    bool in = false;
    // Scans one pixel row at a time from the top. A row with nothing lit closes the current line
    // and the next lit row opens another, so lines must be separated by at least one blank row,
    // and a blank row inside a line would split it in two.
    for (float y = y1; y > y0; y -= 1) {
      const std::vector<int> cols = LitColumns(img, y - 1, y);
      if (cols.empty()) {
        in = false;
        continue;
      }
      if (!in) out.push_back({cols.front(), cols.back()});
      in = true;
      // Later rows widen the line, since a letter's widest part may be anywhere in its height.
      out.back() = {std::min(out.back().first, cols.front()), std::max(out.back().second, cols.back())};
    }
    return out;
  }
  engine::GameObject* canvas_ = nullptr;
};

// The outer mask spans -100 to 100 both ways, the inner one 50 to 150 across and -50 to 50 up.
// Green may therefore show only from x 50 to 100, though its picture reaches from -50 to 250.
TEST_F(ScrollDrawing, MasksClipTheirDescendantsAndNestedMasksClipToTheirOverlap) {
  engine::GameObject* outer = Widget(canvas_, "Outer", {0, 0}, {200, 200});
  outer->AddComponent<engine::RectMask2D>();
  Picture(outer, {0, 0}, {400, 100}, {1, 0, 0, 1});
  engine::GameObject* inner = Widget(outer, "Inner", {100, 0}, {100, 100});
  inner->AddComponent<engine::RectMask2D>();
  Picture(inner, {0, 0}, {300, 300}, {0, 1, 0, 1});
  Picture(canvas_, {0, -300}, {100, 100}, {1, 0, 0, 1});  // after the masks: not clipped
  auto img = Shot();
  EXPECT_TRUE(Near(Px(img, -99.5f, 0), kRed)) << "the outer mask's left column";
  EXPECT_TRUE(Near(Px(img, -101, 0), kBackground));
  EXPECT_TRUE(Near(Px(img, 25, 0), kRed)) << "outside the inner mask";
  EXPECT_TRUE(Near(Px(img, 75, 0), kGreen)) << "inside both";
  EXPECT_TRUE(Near(Px(img, 75, 70), kBackground)) << "inside the outer mask only";
  EXPECT_TRUE(Near(Px(img, 101, 0), kBackground)) << "inside the inner mask only";
  EXPECT_TRUE(Near(Px(img, 0, -300), kRed)) << "the clip ends with the mask's subtree";
  EXPECT_TRUE(Near(Px(img, 45, -340), kRed));

  // A mask scrolled off the view takes its whole subtree with it, unlooked at.
  outer->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 900});
  img = Shot();
  // Moved up by 900, the outer mask spans 800 to 1000, above the view's top at 640. The one image
  // left is the picture placed directly on the canvas.
  EXPECT_EQ(rt_->Canvases().LastStats().images, 1);
  EXPECT_TRUE(Near(Px(img, 0, 0), kBackground));
}

TEST_F(ScrollDrawing, AScrolledListDrawsOnlyWhatShowsThroughItsViewport) {
  engine::GameObject* view = Widget(canvas_, "View", {0, 0}, {400, 600});
  view->AddComponent<engine::RectMask2D>();
  engine::GameObject* content = Widget(view, "Content", {0, 0}, {400, 100 * 150}, {0.5f, 1});
  // With its pivot at the top, the content hangs from the viewport's top edge. The position is set
  // again because `Widget` placed it before the pivot changed.
  content->GetComponent<engine::RectTransform>()->pivot = {0.5f, 1};
  content->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 0});
  for (int k = 0; k < 100; ++k) {
    engine::GameObject* b = Widget(content, "Level", {0, -75.0f - 150.0f * k}, {300, 100}, {0.5f, 1});
    b->AddComponent<engine::Image>()->color = {1, 0, 0, 1};
  }
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->content = content->Handle();
  auto img = Shot();
  const auto& s = rt_->Canvases().LastStats();
  // Button k covers 25 + 150k to 125 + 150k below the content's top. The fourth ends at 575,
  // within the 600 shown, and the fifth starts at 625. Scrolled by 40, the fifth starts at 585
  // while the first still shows down to 85, which makes five.
  EXPECT_EQ(s.images, 4) << "600 units of a list with a button every 150";
  EXPECT_EQ(s.culled, 96);
  EXPECT_TRUE(Near(Px(img, 0, 300 - 75), kRed));
  // Scrolled by 40, the fifth shows its top at the viewport's bottom edge, cut there.
  scroll->SetContentPosition({0, 40});
  img = Shot();
  EXPECT_EQ(rt_->Canvases().LastStats().images, 5);
  EXPECT_TRUE(Near(Px(img, 0, -299.5f), kRed));
  EXPECT_TRUE(Near(Px(img, 0, -301), kBackground));
}

TEST_F(ScrollDrawing, LabelsScrolledAwayAndBackAreNotRenderedAgain) {
  // A map's 500 level numbers, each seen a frame as a fling passes it, then the first again.
  engine::sdl::TextRenderer* font = rt_->Text();
  if (!font) GTEST_SKIP() << "no font on this machine";
  const engine::Color white{1, 1, 1, 1}, edge{0.35f, 0.18f, 0.07f, 1};
  for (int level = 1; level <= 500; ++level) {
    // Each level gets a frame of its own, so by the end the first label has gone unused for 499
    // frames and must still be kept.
    font->BeginFrame();
    font->DrawOutlined(std::to_string(level), {10, 10}, 36, white, edge, 2);
    font->Draw(std::to_string(level), {10, 60}, 24, white);
  }
  const uint64_t rendered = font->Renders();
  // Two pictures a level, the outlined and the plain one, for 500 levels.
  EXPECT_EQ(rendered, 1000u);
  font->BeginFrame();
  font->DrawOutlined("1", {10, 10}, 36, white, edge, 2);
  font->Draw("1", {10, 60}, 24, white);
  EXPECT_EQ(font->Renders(), rendered) << "kept, not rendered again";
  font->DrawOutlined("1", {10, 10}, 36, white, white, 2);
  EXPECT_EQ(font->Renders(), rendered + 1) << "another outline is another picture";
}

TEST_F(ScrollDrawing, WrappingBreaksAtSpacesWithinTheWidthAndBestFitShrinksToTheHeight) {
  engine::sdl::TextRenderer* font = rt_->Text();
  if (!font) GTEST_SKIP() << "no font on this machine";
  const std::string words = "the quick brown fox jumps over the lazy dog";
  engine::sdl::TextLayoutRequest req;
  req.pixelHeight = 32;
  req.maxWidth = 200;
  engine::sdl::TextBlock b = font->Layout(words, req);
  ASSERT_GT(b.lines.size(), 2u);
  std::string joined;
  for (std::size_t k = 0; k < b.lines.size(); ++k) {
    EXPECT_LE(b.widths[k], 200) << b.lines[k];
    EXPECT_EQ(b.widths[k], font->Measure(b.lines[k], 32).x);
    EXPECT_NE(b.lines[k].front(), ' ');
    EXPECT_NE(b.lines[k].back(), ' ');
    // Greedy: the next line's first word would not have fitted on this one.
    if (k + 1 < b.lines.size()) {
      const std::string next = b.lines[k + 1].substr(0, b.lines[k + 1].find(' '));
      EXPECT_GT(font->Measure(b.lines[k] + " " + next, 32).x, 200) << b.lines[k] << " | " << next;
    }
    // Joining the lines with single spaces must give the text back: the space at a break belongs
    // to neither line, and no word is lost or repeated.
    joined += (k ? " " : "") + b.lines[k];
  }
  EXPECT_EQ(joined, words);
  EXPECT_FLOAT_EQ(b.size.y, b.lineHeight * static_cast<float>(b.lines.size()));

  // Line breaks stay, empty lines too; a word wider than the line is cut; spacing spreads lines.
  req.lineSpacing = 1.5f;
  b = font->Layout("a\n\nsupercalifragilistic", req);
  ASSERT_GE(b.lines.size(), 4u);
  EXPECT_EQ(b.lines[0], "a");
  EXPECT_EQ(b.lines[1], "");
  EXPECT_LE(b.widths[2], 200);
  EXPECT_EQ(b.lines[2] + b.lines[3], "supercalifragilistic");
  // Spacing applies between lines and not to the first: four lines at 1.5 take 1 + 3 * 1.5 = 5.5
  // line heights.
  EXPECT_FLOAT_EQ(b.size.y, b.lineHeight + 1.5f * b.lineHeight * static_cast<float>(b.lines.size() - 1));

  // Best fit: the largest size whose wrapped text fits 100 pixels of height, or the smallest allowed.
  req.lineSpacing = 1;
  req.fitHeight = 100;
  req.fitWidth = 200;
  req.minPixelHeight = 8;
  b = font->Layout(words, req);
  // The requested 32 is the upper limit that best fit starts under.
  EXPECT_LT(b.pixelHeight, 32);
  EXPECT_LE(b.size.y, 100);
  req.pixelHeight = b.pixelHeight + 1;
  // Fitting must be off here, or the layout would shrink the larger size back under 100 and prove
  // nothing.
  req.fitHeight = 0;
  EXPECT_GT(font->Layout(words, req).size.y, 100) << "one size up does not fit";
  req.pixelHeight = 32;
  req.fitHeight = 10;
  req.minPixelHeight = 20;
  // The smallest size wins over the height, even though the text then overflows it.
  EXPECT_EQ(font->Layout(words, req).pixelHeight, 20);
}

TEST_F(ScrollDrawing, AWrappedLabelStaysInsideItsRectangleLineByLine) {
  if (!rt_->Text()) GTEST_SKIP() << "no font on this machine";
  auto label = [&](float y, engine::Text::Alignment align, bool wrap) {
    auto* t = Widget(canvas_, "Label", {0, y}, {240, 200})->AddComponent<engine::Text>();
    t->text = "WRAPPED WORDS STAY WITHIN THE BOX";
    t->fontSize = 30;
    t->alignment = align;
    t->wrap = wrap;
    return t;
  };
  label(300, engine::Text::Alignment::Left, true);
  label(0, engine::Text::Alignment::Right, true);
  label(-300, engine::Text::Alignment::Center, false);
  auto img = Shot();
  // Three or more lines each, every one inside the rectangle (x -120..120) and against its side.
  const auto left = Lines(img, 200, 400), right = Lines(img, -100, 100);
  EXPECT_GE(left.size(), 3u);
  // Alignment moves the lines but must not change where they break.
  EXPECT_EQ(right.size(), left.size());
  for (const auto& [lo, hi] : left) {
    EXPECT_GE(lo, -120);
    EXPECT_LE(lo, -116) << "left-aligned";
    EXPECT_LE(hi, 120);
  }
  for (const auto& [lo, hi] : right) {
    EXPECT_GE(lo, -120);
    EXPECT_GE(hi, 114) << "right-aligned";
    EXPECT_LE(hi, 120);
  }
  // Unwrapped, the same words run past both sides on one line.
  const std::vector<int> one = LitColumns(img, -320, -280);
  ASSERT_FALSE(one.empty());
  EXPECT_LT(one.front(), -150);
  EXPECT_GT(one.back(), 150);
}

TEST_F(ScrollDrawing, TheLayoutReportFollowsButtonsInAndOutOfTheViewport) {
  engine::GameObject* view = Widget(canvas_, "Map", {0, 0}, {400, 600});
  view->AddComponent<engine::RectMask2D>();
  engine::GameObject* content = Widget(view, "Content", {0, 0}, {400, 10 * 150}, {0.5f, 1});
  content->GetComponent<engine::RectTransform>()->pivot = {0.5f, 1};
  content->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 0});
  for (int k = 0; k < 10; ++k) {
    const std::string name = "Level " + std::to_string(k + 1);
    engine::GameObject* b = Widget(content, name.c_str(), {0, -75.0f - 150.0f * k}, {300, 100}, {0.5f, 1});
    b->AddComponent<engine::Image>();
    b->AddComponent<engine::Button>();
  }
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->content = content->Handle();
  // One report serves both rounds: the "gone" lines depend on what it saw at the previous update.
  // Each round draws before updating, and the log is cleared so that only that round's lines are
  // found.
  engine::sdl::LayoutReport report(*rt_);
  engine::Log::Clear();
  Shot();
  report.Update();
  // The position is the top left corner in view pixels, y down: 360 - 150 = 210 across, and 640 -
  // 300 + 25 = 365 down.
  EXPECT_TRUE(engine::Log::Contains("ui button Canvas/Map/Content/Level 1 at (210, 365) size 300 x 100"));
  EXPECT_TRUE(engine::Log::Contains("ui button Canvas/Map/Content/Level 4 at"));
  EXPECT_FALSE(engine::Log::Contains("Level 5"));
  // The trailing " at" matters, as the buttons' own paths also contain "Canvas/Map".
  EXPECT_FALSE(engine::Log::Contains("Canvas/Map at")) << "a scroll view is no button";
  engine::Log::Clear();
  scroll->SetContentPosition({0, 300});
  Shot();
  report.Update();
  EXPECT_TRUE(engine::Log::Contains("ui gone Canvas/Map/Content/Level 1"));
  EXPECT_TRUE(engine::Log::Contains("ui gone Canvas/Map/Content/Level 2"));
  // Level 5 starts 625 below the content's top; scrolled by 300 that is 325 below the viewport's,
  // at 340 + 325 = 665.
  EXPECT_TRUE(engine::Log::Contains("ui button Canvas/Map/Content/Level 5 at (210, 665) size 300 x 100"));
  EXPECT_TRUE(engine::Log::Contains("ui button Canvas/Map/Content/Level 6 at"));
  EXPECT_FALSE(engine::Log::Contains("Level 7"));
  // Level 3 stayed in view but moved, so it is reported again, now where Level 1 was.
  EXPECT_TRUE(engine::Log::Contains("ui button Canvas/Map/Content/Level 3 at (210, 365)"));
}

}  // namespace
