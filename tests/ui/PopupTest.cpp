/*
 * Checks how popups open, fade in their background, close and remove themselves, and how an
 * animated button delays its action. The fixture writes small templates into a temporary directory
 * and makes it the resource root, so timings and states are fixed here and not by the shipped
 * files. Time moves only when a test runs frames, so checks just before and just after a moment
 * pin down each delay.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessRuntime.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/input/Camera.h"
#include "engine/render/Animator.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectTransform.h"
#include "engine/render/RegisterRenderComponents.h"
#include "tests/support/TestSupport.h"
#include "ui/AnimatedButton.h"
#include "ui/Popup.h"
#include "ui/PopupOpener.h"
#include "ui/RegisterUiComponents.h"

using namespace engine;

namespace {

struct PopupFixture : ::testing::Test {
  testsupport::TempDir dir;
  // Read while the fixture is built, before SetUp changes the root, so that TearDown can put it
  // back.
  std::filesystem::path oldRoot = Resources::Root();
  HeadlessRuntime rt;
  World& w = rt.GetWorld();
  PopupOpener* opener = nullptr;

  void SetUp() override {
    RegisterEngineComponents();
    RegisterUiComponents();
    // "Open" leads to "Opened" by itself after 0.3 s. "Close" and "Closed" have no state leading
    // to them and are reached only when asked for.
    dir.Write("Prefabs/WinPopup.json", R"({"name": "WinPopup", "components": [
      {"type": "RectTransform", "sizeDelta": [500, 600]}, {"type": "Image"}, {"type": "Popup"},
      {"type": "Animator", "states": [{"name": "Open", "duration": 0.3, "next": "Opened"}, {"name": "Opened"},
                                      {"name": "Close", "duration": 0.3}, {"name": "Closed", "duration": 0.5}]}]})");
    dir.Write("Prefabs/TargetPopup.json",
              R"({"name": "TargetPopup", "components": [{"type": "RectTransform"}, {"type": "Popup"}]})");
    Resources::SetRoot(dir.Path());
    // Cached templates are dropped when the root changes, here and again in TearDown, so that no
    // test gets one read from another test's directory.
    Prefab::ClearCache();
    w.CreateObject("Main Camera")->AddComponent<Camera>();
    GameObject* canvas = w.CreateObject("CanvasUIPopup");
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<Canvas>();
    opener = w.CreateObject("opener")->AddComponent<PopupOpener>();
    opener->popupPrefab = "Prefabs/WinPopup";
  }
  void TearDown() override {
    Resources::SetRoot(oldRoot);
    Prefab::ClearCache();
  }
};

TEST_F(PopupFixture, OpensOnTheCanvasBehindItsFadingBackground) {
  GameObject* p = opener->OpenPopup();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Name(), "WinPopup(Clone)");
  EXPECT_EQ(w.Find("CanvasUIPopup/WinPopup(Clone)"), p);
  GameObject* bg = w.Find("CanvasUIPopup/PopupBackground");
  ASSERT_NE(bg, nullptr);
  // The first child is drawn first, so index 0 puts the background behind the popup. It starts
  // fully clear and has reached 0.6 by half a second.
  EXPECT_EQ(bg->SiblingIndex(), 0);
  EXPECT_EQ(bg->GetComponent<Image>()->color.a, 0);
  rt.RunFor(0.5);
  EXPECT_NEAR(bg->GetComponent<Image>()->color.a, 0.6f, 1e-4);

  // A second popup gets its own background, also behind every popup.
  GameObject* second = opener->OpenPopup();
  rt.Frame();
  EXPECT_EQ(second->Parent()->Child(0)->Name(), "PopupBackground");
  EXPECT_EQ(second->Parent()->Child(1)->Name(), "PopupBackground");
}

// A template that does not load (cut short, naming a component no one knows, or not there at all)
// opens nothing and adds nothing to the canvas, says so in the log, and the popups after it open.
TEST_F(PopupFixture, ATemplateThatDoesNotLoadOpensNothing) {
  dir.Write("Prefabs/Cut.json", R"({"name": "Cut", "components": [{"type": "Popup")");
  dir.Write("Prefabs/Unknown.json", R"({"name": "Unknown", "components": [{"type": "NoSuchThing"}]})");
  std::vector<std::string> lines;
  Log::SetSink([&](Log::Level, std::string_view line) { lines.emplace_back(line); });
  for (const char* path : {"Prefabs/Cut", "Prefabs/Unknown", "Prefabs/Missing"}) {
    SCOPED_TRACE(path);
    const std::size_t before = lines.size();
    opener->popupPrefab = path;
    EXPECT_EQ(opener->OpenPopup(), nullptr);
    rt.Frame();
    EXPECT_TRUE(w.Find("CanvasUIPopup")->Children().empty()) << "no copy and no background";
    EXPECT_EQ(lines.size(), before + 1) << "one line says why";
  }
  // The sink holds a reference to the local list of lines, so it has to be removed before the test
  // ends.
  Log::SetSink({});
  opener->popupPrefab = "Prefabs/WinPopup";
  EXPECT_NE(opener->OpenPopup(), nullptr);
}

// The removal time counts from the first Close. After it the popup is still there at 0.45 s and
// gone at 0.55 s; had the second call, at 0.2 s, started the wait anew, the popup would have
// outlived the last check.
TEST_F(PopupFixture, ClosingTwiceRemovesItOnceAfterTheDelay) {
  GameObject* p = opener->OpenPopup();
  rt.RunFor(0.4);  // the animator is in "Opened" now
  Popup* popup = p->GetComponent<Popup>();
  popup->Close();  // not in "Open": no animation, but still removed
  EXPECT_EQ(p->GetComponent<Animator>()->CurrentStateName(), "Opened");
  rt.RunFor(0.2);
  popup->Close();
  rt.RunFor(0.25);
  EXPECT_NE(w.Find("CanvasUIPopup/WinPopup(Clone)"), nullptr);
  rt.RunFor(0.1);
  EXPECT_EQ(w.Find("CanvasUIPopup/WinPopup(Clone)"), nullptr);
  EXPECT_EQ(w.Find("CanvasUIPopup/PopupBackground"), nullptr);
}

// Closed plays its state even from "Opened", where Close leaves the animator alone. The popup is
// still there after 0.6 s and gone after 0.75 s, so the 0.5 s animation has time to end.
TEST_F(PopupFixture, ClosedPlaysItsAnimationAndWaitsLonger) {
  GameObject* p = opener->OpenPopup();
  rt.RunFor(0.4);
  p->GetComponent<Popup>()->Closed();
  EXPECT_EQ(p->GetComponent<Animator>()->CurrentStateName(), "Closed");
  rt.RunFor(0.6);
  EXPECT_NE(w.Find("CanvasUIPopup/WinPopup(Clone)"), nullptr);
  rt.RunFor(0.15);
  EXPECT_EQ(w.Find("CanvasUIPopup/WinPopup(Clone)"), nullptr);
}

// Nothing closes this popup: it is there at 2.9 s and gone with its background at 3.1 s. Its
// template has no Animator, so removal must work without one.
TEST_F(PopupFixture, TargetPopupRemovesItselfAfterThreeSeconds) {
  opener->popupPrefab = "Prefabs/TargetPopup";
  opener->OpenPopup();
  rt.RunFor(2.9);
  EXPECT_NE(w.Find("TargetPopup(Clone)"), nullptr);
  rt.RunFor(0.2);
  EXPECT_EQ(w.Find("TargetPopup(Clone)"), nullptr);
  EXPECT_EQ(w.Find("PopupBackground"), nullptr);
  opener->popupPrefab = "Prefabs/Missing";
  EXPECT_EQ(opener->OpenPopup(), nullptr);
}

TEST_F(PopupFixture, AnimatedButtonActsATenthOfASecondAfterThePress) {
  w.BeginBatch();
  GameObject* b = w.CreateObject("Play", w.Find("CanvasUIPopup"));
  b->AddComponent<RectTransform>()->sizeDelta = {200, 100};
  b->AddComponent<Image>();
  auto* button = b->AddComponent<AnimatedButton>();
  w.EndBatch();
  int clicks = 0;
  button->AddListener([&] { ++clicks; });
  rt.PointerDown({360, 640});
  rt.Frame();
  // The press alone decides. No click has come at about 0.05 s, and exactly one by about 0.15 s.
  rt.PointerUp({10, 10});  // released elsewhere: it still acts
  rt.RunFor(0.05);
  EXPECT_EQ(clicks, 0);
  rt.RunFor(0.1);
  EXPECT_EQ(clicks, 1);
  // A button that is not interactable ignores the press altogether, so the count stays at 1 well
  // after the usual delay.
  button->interactable = false;
  rt.PointerDown({360, 640});
  rt.PointerUp({360, 640});
  rt.RunFor(0.3);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
