/*
 * Opens the shipped play scene popups on a headless runtime and checks what they show, when they
 * change and how they answer taps. The fixture registers the components, then builds the objects
 * the popups work with: configuration, level loader, camera and two canvases. A test sets the
 * configuration or level values first, opens a popup, and then moves time on with frames or RunFor
 * before reading texts, sprites and positions. The expected values follow from what the test set,
 * while the layouts come from the shipped templates.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "board/LevelLoader.h"
#include "config/ConfigGameManager.h"
#include "economy/EconomyServices.h"
#include "engine/backend/headless/HeadlessRuntime.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/input/Camera.h"
#include "engine/render/Animator.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectTransform.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/flow/RegisterFlowComponents.h"
#include "ui/PopupOpener.h"
#include "ui/RegisterUiComponents.h"
#include "ui/TapToSkip.h"
#include "ui/UIBoosterPopup.h"
#include "ui/UITarget.h"
#include "ui/UIWinPopup.h"

using namespace engine;
using nlohmann::json;

// The play scene's popups as shipped (their templates under resources/), opened on a popup canvas
// the way the board opens them, and pressed through the pointer input.
namespace {

struct PlayPopups : ::testing::Test {
  HeadlessRuntime rt;
  World& w = rt.GetWorld();
  ConfigGameManager* config = nullptr;
  LevelLoader* loader = nullptr;

  void SetUp() override {
    RegisterEngineComponents();
    RegisterUiComponents();
    RegisterFlowComponents();     // the popups' ways to other scenes
    RegisterEconomyComponents();  // the win popup's rate button
    // The template cache is shared by the whole program, so each test starts by dropping what an
    // earlier one may have left in it.
    Prefab::ClearCache();
    config = w.CreateObject("config")->AddComponent<ConfigGameManager>();
    loader = w.CreateObject("LevelLoader")->AddComponent<LevelLoader>();
    w.CreateObject("Main Camera")->AddComponent<Camera>();
    for (const char* name : {"CanvasUITop", "CanvasUIPopup"}) {
      GameObject* canvas = w.CreateObject(name);
      canvas->AddComponent<CanvasScaler>();
      // The character at index 8 is the first one after "CanvasUI", so "CanvasUITop" gets order 10
      // and "CanvasUIPopup" gets 20, which puts popups in front of the top bar.
      canvas->AddComponent<Canvas>()->sortingOrder = name[8] == 'T' ? 10 : 20;
    }
  }
  // Starts from the shipped level 0 and replaces or adds only the given properties; everything
  // else keeps its shipped value. It has to run before the popup that reads the level is opened.
  void LoadLevel(const json& properties) {
    json level = json::parse(*ReadFile(Resources::Root() / "Levels/0.json"));
    for (auto& [k, v] : properties.items()) level["properties"][k] = v;
    ASSERT_TRUE(loader->LoadLevelText(level.dump(), "test level"));
  }
  // Each call makes a new opener, so a test can open the same popup several times. The result is
  // null when the template does not load, which callers check before using it.
  GameObject* Open(const std::string& name) {
    auto* opener = w.CreateObject(name + " opener")->AddComponent<PopupOpener>();
    opener->popupPrefab = "Prefabs/PlayScene/Popups/" + name;
    return opener->OpenPopup();
  }
  std::string TextAt(GameObject* root, const char* path) {
    GameObject* o = root->FindChild(path);
    return o ? o->GetComponent<Text>()->text : "<missing " + std::string(path) + ">";
  }
  // Finds the middle of the object's own rectangle, takes it to world and then to screen
  // coordinates, and presses there. A rectangle starting at x -40 with width 80 is pressed at
  // local x 0. Press and release each get a frame, so the input is seen as two separate events.
  void TapOn(GameObject* o) {
    const auto box = o->GetComponent<RectTransform>()->LocalRect();
    const Vec2 at = rt.WorldToScreen(o->TransformPoint({box.x + box.w / 2, box.y + box.h / 2, 0}));
    rt.PointerDown(at);
    rt.Frame();
    rt.PointerUp(at);
    rt.Frame();
  }
};

// Follows the icons from the popup to the top bar. In "2,20,3" and "4,12" the second number is the
// amount, so the slots must read 20 and 12.
TEST_F(PlayPopups, TargetPopupShowsTheTargetsAndSendsTheirIconsToTheTopBar) {
  // Orange cookies and waffles; a score target and an empty slot take no place.
  LoadLevel({{"target_1", "2,20,3"}, {"target_2", "4,12"}, {"target_3", "1,5000"}, {"target_4", "0"}});
  // The top bar's icons the popup's icons fly to, with the slot sparkle of the first.
  auto bar = Prefab::Parse(R"({"name": "TopBar", "components": [{"type": "UITarget", "target1": "Slot1/Icon",
      "GetItem1": "Slot1/Effect", "target2": "Slot2/Icon"}],
    "children": [{"name": "Slot1", "position": [100, 600, 0], "children": [
                   {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                   {"name": "Effect", "components": [{"type": "ParticleEffect", "playOnAwake": false}]}]},
                 {"name": "Slot2", "position": [200, 600, 0], "children": [
                   {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]})",
                           "top bar");
  ASSERT_TRUE(bar);
  GameObject* top = bar->Instantiate(w, w.Find("CanvasUITop"));
  GameObject* p = Open("TargetPopup");
  ASSERT_NE(p, nullptr);
  rt.Frame();

  GameObject* icon1 = p->FindChild("Panel/Slot1/Icon");
  GameObject* icon2 = p->FindChild("Panel/Slot2/Icon");
  EXPECT_EQ(icon1->GetComponent<Image>()->sprite, SpriteOfPrefab(ConfigGameManager::Cookie3()));
  EXPECT_EQ(icon2->GetComponent<Image>()->sprite, SpriteOfPrefab(ConfigGameManager::Waffle1()));
  EXPECT_FLOAT_EQ(icon1->LocalScale().x, 1.0f);
  // The waffle is drawn smaller here and the cookie at full size, so the scale depends on the kind
  // of target.
  EXPECT_FLOAT_EQ(icon2->LocalScale().x, 0.85f);
  EXPECT_EQ(TextAt(p, "Panel/Slot1/Amount"), "20");
  EXPECT_EQ(TextAt(p, "Panel/Slot2/Amount"), "12");
  EXPECT_FALSE(p->FindChild("Panel/Slot3")->ActiveSelf());
  EXPECT_FALSE(p->FindChild("Panel/Slot4")->ActiveSelf());
  // The two shown slots sit either side of the middle, as far apart as the layout's slots.
  const float x1 = icon1->Parent()->LocalPosition().x, x2 = icon2->Parent()->LocalPosition().x;
  EXPECT_FLOAT_EQ(x1, -x2);
  EXPECT_GT(x2, 0);

  // Half a second in, the icons leave; 0.6 s later each lands on its top-bar icon, which sparkles.
  rt.RunFor(0.4);
  // Taken at about 0.4 s, before the icons leave at 0.5 s. The next 0.8 s lead to about 1.2 s,
  // just past the landing at 1.1 s.
  const Vec3 start = icon1->Position();
  EXPECT_FALSE(top->FindChild("Slot1/Effect")->GetComponent<ParticleEffect>()->IsPlaying());
  rt.RunFor(0.8);
  for (auto [flown, target] : {std::pair{icon1, "Slot1/Icon"}, std::pair{icon2, "Slot2/Icon"}}) {
    EXPECT_NEAR(flown->Position().x, top->FindChild(target)->Position().x, 1e-3);
    EXPECT_NEAR(flown->Position().y, top->FindChild(target)->Position().y, 1e-3);
  }
  // Shows that the icon really travelled; without this, an icon that had been on its target from
  // the start would pass as well.
  EXPECT_GT(std::abs(icon1->Position().y - start.y), 1.0f);
  EXPECT_TRUE(top->FindChild("Slot1/Effect")->GetComponent<ParticleEffect>()->IsPlaying());
  rt.RunFor(0.3);
  EXPECT_LT(icon1->LocalScale().x, 0.05f) << "the landed icon sinks into the bar's own";
}

// One result and what the popup must make of it. The best score is the one from before this
// result, so a score above it is a new record. In these cases only bonusStatus 0, together with
// three stars, pays the bonus.
struct WinCase {
  const char* name;
  int score, stars, best, bonusStatus;
  const char* bonus;  // what the bonus line shows
};

TEST_F(PlayPopups, WinPopupShowsTheStarsAndTheScoreOfTheResult) {
  // A known value, so that "+50" in the third case can only come from the configuration.
  config->bonus3Star = 50;
  const WinCase cases[] = {
      {"a new record with two stars", 12000, 2, 9000, 1, "0"},
      {"a replay below the best with one star", 500, 1, 9000, 1, "0"},
      {"three stars the first time", 3400, 3, 0, 0, "+50"},
      {"no star", 20, 0, 0, -1, "0"},
  };
  for (const WinCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* p = Open("WinPopup");
    ASSERT_NE(p, nullptr);
    p->GetComponent<UIWinPopup>()->SetResult(12, c.score, c.stars, c.best, c.bonusStatus);
    rt.Frame();
    auto filled = [&] {
      int n = 0;
      for (const char* s : {"Star1/Active", "Star2/Active", "Star3/Active"})
        n += p->FindChild(s)->ActiveSelf();
      return n;
    };
    EXPECT_EQ(TextAt(p, "Level"), "Level 12");
    EXPECT_EQ(TextAt(p, "Bonus/Amount"), c.bonus);
    // The comparison is strict and ignores the stars: 20 points against a best of 0 is a record
    // even with no star, while 500 against 9000 is not. The record sign and the old best are shown
    // one in place of the other.
    const bool record = c.best < c.score;
    EXPECT_EQ(p->FindChild("NewRecord")->ActiveSelf(), record);
    EXPECT_EQ(p->FindChild("BestGroup")->ActiveSelf(), !record);
    if (!record) {
      EXPECT_EQ(TextAt(p, "BestGroup/Best"), UIWinPopup::FormatNumber(c.best));
    }
    EXPECT_EQ(filled(), 0);
    // One star after a second, the next ones half a second apart; the score counts up meanwhile.
    rt.RunFor(1.05);
    // At 1.05 s only the first star can be in. Three stars fill at 1, 1.5 and 2 s, so all are
    // there at the next check, about 2.55 s after opening.
    EXPECT_EQ(filled(), std::min(c.stars, 1));
    const std::string counting = TextAt(p, "ScoreGroup/Score");
    rt.RunFor(1.5);
    EXPECT_EQ(filled(), c.stars);
    EXPECT_EQ(TextAt(p, "ScoreGroup/Score"), UIWinPopup::FormatNumber(c.score));
    // The text read at 1.05 s must differ from the final one. The case with 20 points is left out
    // of this check.
    if (c.score >= 100) {
      EXPECT_NE(counting, TextAt(p, "ScoreGroup/Score")) << "counted, not written at once";
    }
    // The popup goes, and a frame passes, before the next case opens its own.
    w.Destroy(p);
    rt.Frame();
  }
  EXPECT_EQ(UIWinPopup::FormatNumber(0), "0");
  EXPECT_EQ(UIWinPopup::FormatNumber(999), "999");
  EXPECT_EQ(UIWinPopup::FormatNumber(1000), "1,000");
  EXPECT_EQ(UIWinPopup::FormatNumber(1234567), "1,234,567");
}

// Covers the offer's contents and a close button pressed twice. The four configuration values
// differ from each other, so a text taken from the wrong pack or field would show.
TEST_F(PlayPopups, BoosterPopupOffersItsPacksAndItsCloseButtonHandsBackOnce) {
  config->rowBreakerCost1 = 75;
  config->rowBreakerCost2 = 225;
  config->package1Amount = 3;
  config->package2Amount = 10;
  GameObject* p = Open("RowBoosterPopup");
  ASSERT_NE(p, nullptr);
  auto* offer = p->GetComponent<UIBoosterPopup>();
  EXPECT_EQ(offer->booster, BOOSTER_TYPE::ROW_BREAKER) << "each booster's template names its booster";
  int closed = 0;
  offer->AddCloseListener([&] { ++closed; });
  rt.Frame();
  EXPECT_EQ(TextAt(p, "Ribbon/Title"), "ROW BLASTER");
  EXPECT_FALSE(TextAt(p, "Description").empty());
  EXPECT_EQ(p->FindChild("Backdrop/Icon")->GetComponent<Image>()->sprite, "Sprites/UI/booster_row");
  EXPECT_EQ(TextAt(p, "Pack1/Amount"), "x3");
  EXPECT_EQ(TextAt(p, "Pack1/Price/Cost"), "75");
  EXPECT_EQ(TextAt(p, "Pack2/Amount"), "x10");
  EXPECT_EQ(TextAt(p, "Pack2/Price/Cost"), "225");

  rt.RunFor(0.5);  // opened
  GameObject* close = p->FindChild("Close");
  TapOn(close);
  rt.RunFor(0.1);
  EXPECT_EQ(closed, 1);
  // The popup is still there for a moment after closing, so a second tap can reach the button; the
  // listener must not be called again for it.
  TapOn(close);  // still on screen while it goes
  rt.RunFor(0.1);
  EXPECT_EQ(closed, 1);
  rt.RunFor(0.4);
  EXPECT_EQ(w.Find("CanvasUIPopup/RowBoosterPopup(Clone)"), nullptr);
  EXPECT_EQ(w.Find("CanvasUIPopup/PopupBackground"), nullptr);
  // Price answers 0 when there is nothing to sell: no booster, or a pack number other than the two
  // on offer.
  EXPECT_EQ(UIBoosterPopup::Price(BOOSTER_TYPE::NONE, 1), 0);
  EXPECT_EQ(UIBoosterPopup::Price(BOOSTER_TYPE::ROW_BREAKER, 3), 0);
}

// The panel calls onTap in the frame of the press but stays active until later; it must be gone
// 0.06 s after the release.
TEST_F(PlayPopups, TapToSkipAsksOnThePressAndThenGoes) {
  w.BeginBatch();
  GameObject* panel = w.CreateObject("TapToSkip", w.Find("CanvasUIPopup"));
  auto* r = panel->AddComponent<RectTransform>();
  // Anchors at opposite corners with no extra size stretch the panel over its whole parent, so a
  // press near the edge still meets it.
  r->anchorMin = {0, 0};
  r->anchorMax = {1, 1};
  r->sizeDelta = {0, 0};
  // The image is fully transparent but is still there to take the press.
  panel->AddComponent<Image>()->color.a = 0;
  auto* tap = panel->AddComponent<TapToSkip>();
  w.EndBatch();
  int asked = 0;
  tap->onTap = [&] { ++asked; };
  rt.PointerDown({100, 1100});
  rt.Frame();
  EXPECT_EQ(asked, 1) << "on the press, not the release";
  EXPECT_TRUE(panel->ActiveSelf());
  rt.PointerUp({100, 1100});
  rt.RunFor(0.06);
  EXPECT_FALSE(panel->ActiveSelf());
}

}  // namespace
