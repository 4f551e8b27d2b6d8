/*
 * Checks when the game asks for a rating and what its rate buttons do. The plain rules are called
 * directly with tables of inputs. The other tests run real scenes: they let game time pass, tap
 * controls by their path, then look at the address that was opened and the events that were
 * recorded. Played counts, modes and the current level live outside the scenes, so what is set
 * during one visit still holds for the next.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "board/Board.h"
#include "board/LevelLoader.h"
#include "config/ConfigGameManager.h"
#include "economy/RatePrompts.h"
#include "engine/platform/UrlOpener.h"
#include "setup/PlaySetup.h"
#include "sim/BoardActions.h"
#include "sim/LegalSwaps.h"
#include "tests/economy/EconomyFixture.h"

namespace {

// The played count must be above zero and a multiple of the interval: with every 8, 16 played is
// due and 7 is not. An interval of -1 makes any count from 1 up due, while the rows with 0 and -2
// expect no panel. The 0 row matters because a remainder by zero is undefined.
TEST(RateRules, TheMapPanelIsDueEveryNthFinishedLevelFromTheMinimum) {
  struct Case {
    int played, every, level, minLevel;
    bool due;
  } cases[] = {
      {8, 8, 10, 10, true},  {16, 8, 12, 10, true},  {7, 8, 12, 10, false},  {8, 8, 9, 10, false},
      {0, 8, 12, 10, false}, {0, -1, 12, 10, false}, {1, -1, 12, 10, true},  {3, -1, 12, 10, true},
      {8, 0, 12, 10, false}, {5, 1, 10, 10, true},   {8, -2, 12, 10, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rate::MapPanelDue(c.played, c.every, c.level, c.minLevel), c.due)
        << c.played << " played, every " << c.every << ", level " << c.level;
}

TEST(RateRules, ThePlaySceneMenuFollowsListedLevelsUntilNever) {
  testsupport::TempDir dir;
  engine::DataDirectory::SetOverride(dir.Path());
  // A never flag left in the store would turn the listed levels false too, so it is emptied first.
  engine::Preferences::DeleteAll();
  // The levels follow no simple multiple: 450 and 550 ask but 500 does not, and 999 asks where
  // 1000 does not.
  for (int level : {20, 50, 100, 450, 550, 950, 999}) EXPECT_TRUE(rate::IsShowRateAtLevel(level)) << level;
  for (int level : {1, 19, 21, 500, 1000, 1050}) EXPECT_FALSE(rate::IsShowRateAtLevel(level)) << level;
  // The key must match the rule's own spelling letter for letter; otherwise level 50 would still
  // ask, as it does in the loop above.
  engine::Preferences::SetInt("SetNerverRate", 1);
  EXPECT_FALSE(rate::IsShowRateAtLevel(50));
}

TEST(RateRules, TheFeedbackMailCarriesTheDeviceDetails) {
  // The model "Box 7+" brings in both a space and a plus. They must come out as %20 and %2B,
  // because a mailto link does not read a plus as a space.
  const std::string url =
      rate::FeedbackMailUrl("help@tellimoor.test", "TELLIMOOR", "1.0.0", 12, "345", "2.MapScene_World1",
                            "com.tellimoor.game", "Box 7+", "Linux 6.1");
  EXPECT_EQ(url,
            "mailto:help@tellimoor.test?subject=%5BQVS%20Feedback%5D%20TELLIMOOR%20-%20FeedBack&body="
            "%0A%0A%0A%0A%0A%0A%0A%0A%0A%0A"
            "Current%20Level%3A%2012%0ACurrent%20IndexID%3A%20345%0ACurrent%20Scene%3A%202.MapScene_World1%0A"
            "Game%20Name%3A%20TELLIMOOR%0AGame%20package%3A%20com.tellimoor.game%0AVersion%3A%201.0.0%0A"
            "Model%3A%20Box%207%2B%0ASystem%20Version%3A%20Linux%206.1%0A");
  EXPECT_EQ(url.find('+'), std::string::npos) << "a plus of the text stays a plus, escaped";
}

struct RatePanel : UrlCapture {
  // The text of the last design event sent, or empty.
  std::string LastDesign() const {
    std::string last;
    // Each match overwrites the one before, so the latest design event remains at the end. The
    // defaults given to value() cover events that lack the key.
    for (const Event& e : events)
      if (e.type == "analytics" && e.fields.value("name", "") == "design") last = e.fields.value("event", "");
    return last;
  }
};

TEST_F(RatePanel, ModeOneShowsThePanelOnceARunModeZeroOnEveryVisit) {
  Open();
  auto* config = ConfigGameManager::instance;
  ASSERT_NE(LevelLoader::instance, nullptr);
  const std::string panel = "MapScene/RatePopup/Panel";
  // The count stays at 8 for the first three visits, so between level 9 and level 12 the level
  // alone decides.
  config->m_iNumLevelPlayed = 8;
  LevelLoader::instance->level = 9;
  // Runs past the panel's two seconds, so that its absence means refused and not merely pending.
  rt.RunFor(2.5);
  EXPECT_FALSE(Shown(panel)) << "below the minimum level";

  LevelLoader::instance->level = 12;
  w.Scenes().LoadNow("2.MapScene_World1");
  rt.RunFor(1.5);
  EXPECT_FALSE(Shown(panel)) << "not before its two seconds";
  rt.RunFor(1);
  EXPECT_TRUE(Shown(panel));
  EXPECT_TRUE(ConfigAdsManager::instance->m_bIsShowRateThisSession);
  // Count and level still qualify here; what holds the panel back is that it has already been
  // shown in this run.
  w.Scenes().LoadNow("2.MapScene_World1");
  rt.RunFor(2.5);
  EXPECT_FALSE(Shown(panel)) << "once a run in mode 1";

  // Mode 0 must show the panel although it was already shown in this run. Interval -1 with one
  // level played is due, as in the rule table, and the second visit proves that the first does not
  // use it up.
  config->iMapScene_Show_Model = 0;
  config->iMapScene_ShowRate_TimeNumber = -1;
  config->m_iNumLevelPlayed = 1;
  for (int visit = 0; visit < 2; ++visit) {
    w.Scenes().LoadNow("2.MapScene_World1");
    rt.RunFor(2.5);
    EXPECT_TRUE(Shown(panel)) << "visit " << visit;
  }
  // Counted just before the tap, so design events from the earlier visits do not matter.
  const int designEvents = Count("analytics", "name", "design");
  Tap(panel + "/Rate");
  EXPECT_EQ(Opened(), "https://play.tellimoor.test/store/apps/details?id=com.tellimoor.game");
  EXPECT_FALSE(Shown(panel));
  EXPECT_EQ(Count("analytics", "name", "design"), designEvents) << "the panel's buttons send no event";
}

// The home event is the one without a level number, and an unlisted place yields an empty name.
TEST(RateRules, EachRateButtonNamesItsPlace) {
  struct Case {
    const char* place;
    const char* event;
  } cases[] = {{"home", "CLICK_RATE:HOME_SCENE"},
               {"map", "CLICK_RATE:MAP_SCENE:LEVEL_7"},
               {"pause", "CLICK_RATE:MENU_PAUSE:LEVEL_7"},
               {"win", "CLICK_RATE:MENU_WIN:LEVEL_7"},
               {"ask_map", "CLICK_RATE:ASK_MENU_MAPSCENE:LEVEL_7"},
               {"ask_play", "CLICK_RATE:ASK_MENU_PLAYSCENE:LEVEL_7"},
               {"elsewhere", ""}};
  for (const Case& c : cases) EXPECT_EQ(RateButton::EventFor(c.place, 7), c.event);
}

// The rate buttons of the home screen and the pause popup open the store page and name their place.
TEST_F(RatePanel, TheHomeAndPauseRateButtonsNameTheirPlace) {
  Open("1.HomeScene");
  rt.RunFor(0.5);
  Tap("HomeCanvas/Rate");
  EXPECT_EQ(Opened(), "https://play.tellimoor.test/store/apps/details?id=com.tellimoor.game");
  EXPECT_EQ(LastDesign(), "CLICK_RATE:HOME_SCENE");

  PlaySetup setup;
  setup.number = 8;  // no tutorial to hold the board
  std::string error;
  Board* board = OpenPlayScene(w, setup, error);
  ASSERT_NE(board, nullptr) << error;
  // RunUntil returns false once its 30 seconds of game time are used up, so a board that never
  // settles fails here instead of hanging.
  ASSERT_TRUE(rt.RunUntil([&] { return BoardReady(*board); }, 30));
  Tap("CanvasUITop/PauseButton");
  rt.RunFor(0.6);
  Tap("CanvasUIPopup/SettingsPopup(Clone)/Rate");
  EXPECT_EQ(LastDesign(), "CLICK_RATE:MENU_PAUSE:LEVEL_8");
}

// A win of level 20, one of the levels that ask for a rating: the rate menu stands over the win
// popup a second after it opens, "later" puts it away, and the win's button asks for no full-screen
// advert on top of the question.
TEST_F(RatePanel, WinningARateLevelAsksForARatingInsteadOfAnAdvert) {
  auto level =
      nlohmann::json::parse(std::ifstream(std::filesystem::path(TELLIMOOR_TEST_RESOURCES) / "Levels/1.json"));
  level["properties"]["target_1"] = "2,3,1";  // three cookies of one colour: won in a move or two
  const std::filesystem::path file = dir / "easy.json";
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // play scene loads it.
  std::ofstream(file) << level.dump();
  PlaySetup setup;
  setup.levelFile = file;
  // The number makes this a rating level, not the file: the layout comes from 1.json, while 20 is
  // on the list and appears in the event below.
  setup.number = 20;
  std::string error;
  Board* board = OpenPlayScene(w, setup, error);
  ASSERT_NE(board, nullptr) << error;
  for (int move = 0; move < 30 && !BoardLevelEnded(*board); ++move) {
    // A move can end the level while the board is still settling, so the wait accepts either
    // outcome. The check after it keeps a finished board from being asked for swaps.
    ASSERT_TRUE(rt.RunUntil([&] { return BoardLevelEnded(*board) || BoardReady(*board); }, 60));
    if (BoardLevelEnded(*board)) break;
    const auto swaps = LegalSwaps(*board);
    ASSERT_FALSE(swaps.empty());
    ASSERT_TRUE(ApplyBoardAction(rt, *board, swaps.front()));
  }
  ASSERT_TRUE(rt.RunUntil([&] { return Count("popup", "name", "WinPopup") > 0; }, 120));
  const std::string menu = "CanvasUIPopup/MenuRate";
  // Half a second and then one more puts the two looks at 0.5 and 1.5 seconds, on either side of
  // the menu's one-second delay.
  rt.RunFor(0.5);
  EXPECT_FALSE(Shown(menu)) << "not before its second";
  rt.RunFor(1);
  ASSERT_TRUE(Shown(menu));
  Tap(menu + "/No");
  EXPECT_FALSE(Shown(menu));
  rt.RunFor(2);
  // The win popup's own rate button names its place.
  Tap("CanvasUIPopup/WinPopup(Clone)/Rate");
  EXPECT_EQ(Opened(), "https://play.tellimoor.test/store/apps/details?id=com.tellimoor.game");
  EXPECT_EQ(LastDesign(), "CLICK_RATE:MENU_WIN:LEVEL_20");
  Tap("CanvasUIPopup/WinPopup(Clone)/NextButton");
  rt.RunFor(1);
  int fullScreen = 0;
  for (const Event& e : events)
    fullScreen += e.type == "ad" && e.fields.value("kind", "") == "interstitial" &&
                  e.fields.value("event", "") == "show";
  EXPECT_EQ(fullScreen, 0) << "no full-screen advert over a rating level's win";
}

}  // namespace
