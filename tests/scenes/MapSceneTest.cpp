/*
 * Opens the map scenes and the play scene in a headless runtime and checks what they show and how
 * a player gets from one to another. Start must come before Open, because the map is built from
 * the profile and from stored preferences such as LAST-CLICK-LEVEL. Presses become pointer events
 * at an object's screen position, and time passes just when a test runs frames. Popups are
 * followed both as objects in the world and as events collected by the fixture. The scenes hand
 * each other a level through autoPopup, which the map uses up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/Board.h"
#include "data/ClientGameController.h"
#include "engine/backend/headless/HeadlessRuntime.h"
#include "engine/core/GameEvents.h"
#include "engine/input/Camera.h"
#include "engine/input/KeyInput.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectTransform.h"
#include "scenes/LineMapCameraController.h"
#include "scenes/UILevel.h"
#include "scenes/flow/Transition.h"
#include "setup/PlaySetup.h"
#include "tests/scenes/MapTestSupport.h"
#include "ui/AnimatedButton.h"
#include "ui/PopupOpener.h"
#include "ui/UIWinPopup.h"

using engine::GameObject;

// The world maps as shipped (their scene files under resources/), on a player profile in a
// temporary folder, pressed through the real pointer input.
namespace {

constexpr const char* kEarned = "Sprites/Map/star_earned";
constexpr const char* kEmpty = "Sprites/Map/star_empty";

struct MapScreen : ::testing::Test {
  // Members are destroyed in reverse order, so the folder outlives the runtime that works in it.
  // The world reference must likewise come after the runtime it refers to.
  testsupport::ScopedDataDirectory data;
  engine::HeadlessRuntime rt;
  engine::World& w = rt.GetWorld();
  std::vector<nlohmann::json> events;
  bool fadeEnded = false;

  void SetUp() override {
    // The fields and the type are copied into one object, because the listener gets them as
    // references that need not last beyond the call.
    w.Service<engine::GameEvents>().AddListener([this](std::string_view type, const nlohmann::json& fields) {
      nlohmann::json e = fields;
      e["type"] = std::string(type);
      events.push_back(e);
    });
  }
  void Start(const maptest::Profile& profile) { maptest::StartServices(w, profile); }
  void Open(int world) {
    ASSERT_TRUE(w.Scenes().LoadNow(maptest::WorldScene(world)));
    rt.Frame();
  }
  MapScene* Map() { return MapScene::instance; }
  // Gives null when no map is open, when the map has no such button or when the button has no
  // UILevel.
  UILevel* Level(int level) {
    GameObject* b = Map() ? Map()->LevelButton(level) : nullptr;
    return b ? b->GetComponent<UILevel>() : nullptr;
  }
  // Lists the three stars from left to right, with "hidden" for an inactive one and the sprite
  // path otherwise. The level must be on the open map.
  std::vector<std::string> Stars(int level) {
    std::vector<std::string> out;
    UILevel* l = Level(level);
    for (engine::ObjectHandle h : {l->star1, l->star2, l->star3}) {
      GameObject* o = h.Get();
      out.push_back(!o->ActiveSelf() ? "hidden" : o->GetComponent<engine::Image>()->sprite);
    }
    return out;
  }
  // A missing root or child gives a marker text instead of a crash, so the comparison in the test
  // fails with something readable.
  std::string TextOf(GameObject* root, const char* path) {
    GameObject* o = root ? root->FindChild(path) : nullptr;
    return o ? o->GetComponent<engine::Text>()->text : "<missing>";
  }
  engine::Vec2 ScreenOf(GameObject* o) { return rt.WorldToScreen(o->Position()); }
  void Tap(GameObject* o) {
    ASSERT_NE(o, nullptr);
    // The position is taken once, so the release lands where the press did even if the object
    // moves in between.
    const engine::Vec2 at = ScreenOf(o);
    rt.PointerDown(at);
    // Press and release each get a frame of their own, so the input sees them as two separate
    // events.
    rt.Frame();
    rt.PointerUp(at);
    rt.Frame();
  }
  // A press of an animated button acts 0.1 s after it goes down.
  void Press(GameObject* o) {
    Tap(o);
    rt.RunFor(0.15);
  }
  // Waits out a fade to `scene` (a few seconds at most) and the first frame there.
  ::testing::AssertionResult Arrive(const std::string& scene) {
    // The limit keeps a transition that never happens from hanging the test, and the failure names
    // the scene that is still active.
    if (!rt.RunUntil([&] { return w.Scenes().ActiveScene() == scene; }, 5))
      return ::testing::AssertionFailure() << "still in " << w.Scenes().ActiveScene() << ", not " << scene;
    rt.Frame();
    // The scene changes while the fade is still running, so the rest of it is waited out before
    // the test goes on pressing.
    fadeEnded = rt.RunUntil([] { return !Transition::Running(); }, 5);
    return ::testing::AssertionSuccess();
  }
  GameObject* Hud(const char* name) {  // hidden ones too
    GameObject* map = w.Find("MapScene");
    return map ? map->FindChild(std::string("HUD/") + name) : nullptr;
  }
  // Counts openings since the list was last cleared, not popups that are open now: one that is
  // closed and opened again counts twice.
  int Opened(const std::string& name) {
    int n = 0;
    for (const auto& e : events) n += e["type"] == "popup" && e["name"] == name ? 1 : 0;
    return n;
  }
};

TEST_F(MapScreen, ButtonsShowTheirLevelStatusAndStarsFromTheProfile) {
  Start({.active = 5, .stars = {{1, 3}, {2, 2}, {3, 1}}, .coins = 1234});
  Open(1);
  using V = std::vector<std::string>;
  // With level 5 active, the levels below it are open, 5 is current and those above are locked.
  // Level 4 has no stars in the profile and shows three empty ones, whereas a locked level hides
  // them.
  struct Case {
    int level;
    MAP_LEVEL_STATUS status;
    const char* sprite;
    V stars;
  } cases[] = {
      {1, MAP_LEVEL_STATUS::OPENED, "Sprites/Map/level_opened", {kEarned, kEarned, kEarned}},
      {2, MAP_LEVEL_STATUS::OPENED, "Sprites/Map/level_opened", {kEarned, kEarned, kEmpty}},
      {3, MAP_LEVEL_STATUS::OPENED, "Sprites/Map/level_opened", {kEarned, kEmpty, kEmpty}},
      {4, MAP_LEVEL_STATUS::OPENED, "Sprites/Map/level_opened", {kEmpty, kEmpty, kEmpty}},
      {5, MAP_LEVEL_STATUS::CURRENT, "Sprites/Map/level_current", {kEmpty, kEmpty, kEmpty}},
      {6, MAP_LEVEL_STATUS::LOCKED, "Sprites/Map/level_locked", {"hidden", "hidden", "hidden"}},
      {500, MAP_LEVEL_STATUS::LOCKED, "Sprites/Map/level_locked", {"hidden", "hidden", "hidden"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    UILevel* l = Level(c.level);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->level, c.level);
    EXPECT_EQ(l->status, c.status);
    EXPECT_EQ(l->Object().GetComponent<engine::Image>()->sprite, c.sprite);
    EXPECT_EQ(Stars(c.level), c.stars);
    EXPECT_EQ(TextOf(&l->Object(), "Number"), std::to_string(c.level));
    // Only the current level sparkles.
    EXPECT_EQ(l->Object().FindChild("CurrentLevelEffect") != nullptr, c.status == MAP_LEVEL_STATUS::CURRENT);
  }
  // The sum over the profile: 3 + 2 + 1.
  EXPECT_EQ(Map()->starText.Get()->GetComponent<engine::Text>()->text, "6");
  EXPECT_EQ(Map()->coinText.Get()->GetComponent<engine::Text>()->text, "1234");
  // Child 0 of the container is the world's plate, not a level.
  EXPECT_EQ(Map()->levels.Get()->Child(0)->GetComponent<UILevel>(), nullptr);
}

TEST_F(MapScreen, TheLastLevelIsCurrentAndStillShowsItsStars) {
  Start({.active = 3000, .stars = {{3000, 2}, {2999, 3}}});
  Open(6);
  // There is no level after 3000 to move on to, so it stays current even with two stars earned.
  EXPECT_EQ(Level(3000)->status, MAP_LEVEL_STATUS::CURRENT);
  EXPECT_EQ(Stars(3000), (std::vector<std::string>{kEarned, kEarned, kEmpty}));
  EXPECT_EQ(Level(2999)->status, MAP_LEVEL_STATUS::OPENED);
  // A world holds 500 levels, so the sixth begins at 5 * 500 + 1 = 2501.
  EXPECT_EQ(Level(2501)->level, 2501);
}

TEST_F(MapScreen, ArrivalCentresTheLastChosenLevelWithTheCameraAndAvatarOnIt) {
  Start({.active = 40});
  // Differs from the active level, so the map can centre on 250 just by reading this preference.
  engine::Preferences::SetInt("LAST-CLICK-LEVEL", 250);
  Open(1);
  GameObject* button = Map()->LevelButton(250);
  // 640 is the middle of the screen's height. The map scrolls up and down but not sideways, so the
  // button keeps its own offset from 360.
  EXPECT_NEAR(ScreenOf(button).y, 640, 1.0f);
  EXPECT_NEAR(ScreenOf(button).x, 360 + button->LocalPosition().x, 1.0f);
  // The camera has travelled with the content, at the world's rate.
  const auto* camera = w.Find("Main Camera")->GetComponent<LineMapCameraController>();
  // The camera moves 660 units for 52700 of content, about 0.0125 each. With the content at -10000
  // it would stand near 125.2.
  EXPECT_FLOAT_EQ(camera->distance, 660.0f / 52700.0f);
  EXPECT_NEAR(w.Find("Main Camera")->Position().y, -Map()->ContentY() * camera->distance, 1e-3);
  // The avatar stands 0.8 above the button, and bobs 0.2 up and back over two seconds.
  GameObject* me = Map()->objMeAvatarCharacter.Get();
  ASSERT_NE(me, nullptr);
  EXPECT_NEAR(me->Position().y - button->Position().y, 0.8f, 1e-3);
  GameObject* body = me->FindChild("Body");
  const float rest = body->Position().y;
  rt.RunFor(1.0);
  EXPECT_NEAR(body->Position().y - rest, 0.2f, 0.02f);
  rt.RunFor(1.0);
  EXPECT_NEAR(body->Position().y - rest, 0.0f, 0.02f);

  // The current level (40) is off screen: its button shows and brings it to the middle in a
  // second, then hides.
  GameObject* found = Hud("FoundTarget");
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(found->ActiveSelf());
  Press(found);
  // Together with the wait inside Press, this covers the button's delay and the one-second scroll.
  rt.RunFor(1.1);
  EXPECT_NEAR(ScreenOf(Map()->LevelButton(40)).y, 640, 1.0f);
  EXPECT_FALSE(found->ActiveSelf());
}

// The social picture and the friends' pictures come over the network, often after the map is open.
TEST_F(MapScreen, AvatarsTakeUpPicturesThatLandAfterTheMapOpened) {
  Start({.active = 40});
  ClientGameController* client = engine::Find<ClientGameController>();
  ASSERT_TRUE(client && client->pMe);
  // Entries 1 and 2 are used below as the pictures that arrive late.
  ASSERT_GE(client->arrSpriteAvatarOffline.size(), 3u);
  PlayerBasicInfor friendInfo;
  friendInfo.iIndex_Id = 77;
  friendInfo.iLevelActive = 12;
  // The list has to be filled before the map opens, which then makes one avatar for this friend.
  client->pList_UserFriends = {friendInfo};
  Open(1);
  auto face = [](GameObject* avatar) {
    GameObject* f = avatar ? avatar->FindChild("Body/Picture") : nullptr;
    return f ? f->GetComponent<engine::Image>()->sprite : "<missing>";
  };
  ASSERT_EQ(Map()->arrObjFriendsAvatarCharacter.size(), 1u);
  GameObject* me = Map()->objMeAvatarCharacter.Get();
  GameObject* other = Map()->arrObjFriendsAvatarCharacter[0].Get();
  // Kept to show that the friend's picture really changed and was not the expected one from the
  // start.
  const std::string before = face(other);

  // Just the data changes here and the map is not told, so the avatars have to notice the new
  // picture by themselves within half a second.
  client->pMe->spriteAvata = client->arrSpriteAvatarOffline[1];
  client->pList_UserFriends[0].spriteAvata = client->arrSpriteAvatarOffline[2];
  rt.RunFor(0.5);
  EXPECT_EQ(face(me), client->arrSpriteAvatarOffline[1]);
  EXPECT_EQ(face(other), client->arrSpriteAvatarOffline[2]);
  EXPECT_NE(before, face(other));
  // No picture yet (a download that failed) leaves the one shown.
  client->pMe->spriteAvata.clear();
  rt.RunFor(0.5);
  EXPECT_EQ(face(me), client->arrSpriteAvatarOffline[1]);
}

TEST_F(MapScreen, TheFirstLevelsSitLowWithoutShowingPastTheMapsEdge) {
  Start({.active = 1});
  Open(1);
  // Level 1 lies so near the lower edge that centring it would scroll past the end, so the content
  // stops at 0.
  EXPECT_FLOAT_EQ(Map()->ContentY(), 0);
  // Screen y grows downwards, so a value above 640 is in the lower half.
  EXPECT_GT(ScreenOf(Map()->LevelButton(1)).y, 640);
  // The current level is already in view, so the button that leads to it stays hidden.
  EXPECT_FALSE(Hud("FoundTarget")->ActiveSelf());
}

TEST_F(MapScreen, ALevelClickLoadsTheLevelAndOpensItsPopupALockedOneDoesNothing) {
  Start({.active = 8, .stars = {{3, 2}}});
  // A value that is neither of the levels tapped below, so a write by the locked button would
  // show.
  engine::Preferences::SetInt("LAST-CLICK-LEVEL", 5);
  Open(1);
  Tap(Map()->LevelButton(9));  // locked
  rt.RunFor(0.3);
  EXPECT_EQ(w.Find("LevelPopup(Clone)"), nullptr);
  EXPECT_EQ(engine::Preferences::GetInt("LAST-CLICK-LEVEL"), 5);

  Tap(Map()->LevelButton(3));
  // A level button acts within the two frames of a tap, without the delay of an animated button.
  GameObject* popup = w.Find("LevelPopup(Clone)");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Opened("LevelPopup"), 1);
  EXPECT_EQ(engine::Preferences::GetInt("LAST-CLICK-LEVEL"), 3);
  LevelLoader* loader = engine::Find<LevelLoader>();
  EXPECT_EQ(loader->level, 3);
  EXPECT_TRUE(loader->HasLevel());
  // The ribbon pads the number to four digits, so 3 becomes 0003.
  EXPECT_EQ(TextOf(popup, "Ribbon/Number"), "0003");
  EXPECT_EQ(TextOf(popup, "TargetText"), loader->targetText);
  EXPECT_FALSE(loader->targetText.empty());
  // The profile gives level 3 two stars, so the second is earned and the third is not.
  EXPECT_TRUE(popup->FindChild("Star2/Earned")->ActiveSelf());
  EXPECT_FALSE(popup->FindChild("Star3/Earned")->ActiveSelf());
  // A cake number below 1 falls back to the first cake, so 0 would give Cakes/cake_1_4.
  EXPECT_EQ(popup->FindChild("Cake")->GetComponent<engine::Image>()->sprite,
            "Cakes/cake_" + std::to_string(std::max(loader->cake, 1)) + "_4");
  EXPECT_TRUE(popup->FindChild("Targets/Slot1")->ActiveSelf());
  // The avatar went with the click.
  EXPECT_NEAR(Map()->objMeAvatarCharacter.Get()->Position().y - Map()->LevelButton(3)->Position().y, 0.8f,
              1e-3);

  // The back key closes the popup and leaves the map where it is.
  w.Service<engine::KeyInput>().PressBack();
  rt.RunFor(1.0);
  EXPECT_EQ(w.Find("LevelPopup(Clone)"), nullptr);
  // The open popup uses up the back key. Without a popup the same key would leave for the home
  // scene.
  EXPECT_EQ(w.Scenes().ActiveScene(), "2.MapScene_World1");

  // Play fades into the play scene.
  Tap(Map()->LevelButton(3));
  Press(w.Find("LevelPopup(Clone)")->FindChild("PlayButton"));
  EXPECT_TRUE(Arrive("3.PlayScene"));
  EXPECT_NE(w.FindComponent<Board>(), nullptr);
}

TEST_F(MapScreen, BackWithoutAPopupGoesHome) {
  Start({.active = 8});
  // An empty scene under this name is enough, since the test asks just where the back key leads.
  w.Scenes().Register("1.HomeScene", [](engine::World&) {});
  Open(1);
  w.Service<engine::KeyInput>().PressBack();
  EXPECT_TRUE(Arrive("1.HomeScene"));
}

TEST_F(MapScreen, AfterAWinTheNextLevelsPopupOpensHalfASecondAfterArrival) {
  Start({.active = 13});
  // Holds the level whose popup the map is to open by itself after arrival; 0 means none.
  engine::Find<ConfigGameManager>()->autoPopup = 13;
  Open(1);
  // Checks at 0.4 s and again at 0.6 s put the opening on either side of the half second.
  rt.RunFor(0.4);
  EXPECT_EQ(w.Find("LevelPopup(Clone)"), nullptr);
  rt.RunFor(0.2);
  ASSERT_NE(w.Find("LevelPopup(Clone)"), nullptr);
  EXPECT_EQ(engine::Find<LevelLoader>()->level, 13);
  EXPECT_EQ(TextOf(w.Find("LevelPopup(Clone)"), "Ribbon/Number"), "0013");
  // The map resets the value as it opens the popup. The two seconds that follow show that it does
  // not open a second time.
  EXPECT_EQ(engine::Find<ConfigGameManager>()->autoPopup, 0);
  rt.RunFor(2);
  EXPECT_EQ(Opened("LevelPopup"), 1);
}

TEST_F(MapScreen, WorldButtonsShowOnceTheirWorldOpensAndLeadThere) {
  // 501 is the first level of world 2, the lowest active level that opens that world.
  Start({.active = 501});
  Open(1);
  ASSERT_NE(Hud("BtnToWorld2"), nullptr);
  EXPECT_TRUE(Hud("BtnToWorld2")->ActiveSelf());
  Press(Hud("BtnToWorld2"));
  ASSERT_TRUE(Arrive("2.MapScene_World2"));
  EXPECT_EQ(engine::Preferences::GetString("LAST-WORLD"), "2.MapScene_World2");
  EXPECT_EQ(engine::Preferences::GetInt("LAST-CLICK-LEVEL"), 501);
  EXPECT_EQ(Map()->iMinLevelOfWorld, 501);
  EXPECT_EQ(Level(501)->status, MAP_LEVEL_STATUS::CURRENT);
  EXPECT_EQ(Level(502)->status, MAP_LEVEL_STATUS::LOCKED);
  // World 3 begins at level 1001, which a player at 501 has not reached.
  EXPECT_FALSE(Hud("BtnToWorld3")->ActiveSelf());
  EXPECT_TRUE(Hud("BtnToWorld1")->ActiveSelf());

  // Down to world 1, where the player's level lies beyond: the map centres on its last level.
  Press(Hud("BtnToWorld1"));
  ASSERT_TRUE(Arrive("2.MapScene_World1"));
  EXPECT_EQ(engine::Preferences::GetString("LAST-WORLD"), "2.MapScene_World1");
  EXPECT_EQ(engine::Preferences::GetInt("LAST-CLICK-LEVEL"), 500);
  EXPECT_NEAR(ScreenOf(Map()->LevelButton(500)).y, 640, 200.0f);  // near the top, the map stops at its edge
}

TEST_F(MapScreen, OtherScreensButtonsAreGreyedUntilTheirPopupsExistSettingsShowsTheVersion) {
  Start({.active = 2});
  // The version is stored with a bare hyphen and shown with spaces around it: "1.4.2-17" becomes
  // "1.4.2 - 17".
  engine::Find<ConfigGameManager>()->strAppVersion_AND = "1.4.2-17";
  Open(1);
  for (const char* name : {"BtnLives"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Hud(name)->GetComponent<AnimatedButton>()->interactable);
    // Greying is a darker tint, so the red channel tells a disabled button, below 0.7, from a
    // usable one.
    EXPECT_LT(Hud(name)->GetComponent<engine::Image>()->color.r, 0.7f);
  }
  // Free coins, daily rewards and the lucky spin have their popups.
  for (const char* name : {"BtnFreeCoins", "BtnDailyRewards", "BtnLuckySpin"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Hud(name)->GetComponent<AnimatedButton>()->interactable);
    EXPECT_GT(Hud(name)->GetComponent<engine::Image>()->color.r, 0.7f);
  }
  // The social screens exist: their buttons open them, one copy at a time.
  for (const char* name : {"BtnProfile", "BtnFriends", "BtnRankings"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Hud(name)->GetComponent<AnimatedButton>()->interactable);
  }
  Press(Hud("BtnRankings"));
  EXPECT_NE(w.Find("RankList(Clone)"), nullptr);
  Press(Hud("BtnRankings"));
  EXPECT_EQ(Opened("RankList"), 1);
  Press(w.Find("RankList(Clone)")->FindChild("Close"));
  rt.RunFor(1.0);
  EXPECT_EQ(w.Find("RankList(Clone)"), nullptr);
  // Drops the RankList events, so the check after the lives button sees just what that press
  // caused.
  events.clear();
  Press(Hud("BtnLives"));
  EXPECT_TRUE(std::none_of(events.begin(), events.end(),
                           [](const nlohmann::json& e) { return e["type"] == "popup"; }));
  Press(Hud("BtnSettings"));
  GameObject* settings = w.Find("SettingMapPopup(Clone)");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(TextOf(settings, "Version"), "1.4.2 - 17");
  Press(Hud("BtnSettings"));  // the popup's background takes the press: still one
  EXPECT_EQ(Opened("SettingMapPopup"), 1);
  Press(settings->FindChild("Close"));
  rt.RunFor(1.0);
  EXPECT_EQ(w.Find("SettingMapPopup(Clone)"), nullptr);
  // Closing sends its own event after the popup's, under the plain name without the "(Clone)" of
  // the object.
  ASSERT_EQ(events.back()["type"], "closed");
  EXPECT_EQ(events.back()["name"], "SettingMapPopup");
}

// The play scene's ways back to the map.
struct BackToMap : MapScreen {
  Board* board = nullptr;
  // Opens `level` in the play scene for a player whose active level is `active` and returns once
  // the board accepts swaps. It may be called again in the same test, and `board` then points to
  // the new board.
  void Play(int level, int active) {
    PlaySetup setup;
    setup.number = level;
    setup.configJson = nlohmann::json{{"levelActive", active}}.dump();
    std::string error;
    board = OpenPlayScene(w, setup, error);
    ASSERT_NE(board, nullptr) << error;
    ASSERT_TRUE(rt.RunUntil([this] { return board->state == GAME_STATE::WAITING_USER_SWAP; }, 10));
    rt.RunFor(2.0);  // the target popup has come and gone
  }
};

TEST_F(BackToMap, ThePausePopupHoldsPlayAndItsReplayReopensTheLevelOnTheMap) {
  // The level played is below the active one, so the replay has to bring back 12 and not the
  // player's current level 20.
  Play(12, 20);
  GameObject* pause = w.Find("CanvasUITop/PauseButton");
  ASSERT_NE(pause, nullptr);
  Press(pause);
  GameObject* popup = w.Find("SettingsPopup(Clone)");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(board->state, GAME_STATE::OPENING_POPUP);
  EXPECT_EQ(TextOf(popup, "Level"), "Level 12");
  Press(popup->FindChild("Close"));
  // Play goes on as soon as Close is pressed, while the popup itself takes a little longer to
  // disappear.
  EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP);
  rt.RunFor(1.0);
  EXPECT_EQ(w.Find("SettingsPopup(Clone)"), nullptr);

  Press(pause);
  Press(w.Find("SettingsPopup(Clone)")->FindChild("Replay"));
  ASSERT_TRUE(Arrive("2.MapScene_World1"));
  // Gets past the half second the map waits before it opens the popup by itself.
  rt.RunFor(0.6);
  ASSERT_NE(w.Find("LevelPopup(Clone)"), nullptr);
  EXPECT_EQ(engine::Find<LevelLoader>()->level, 12);
  EXPECT_EQ(engine::Find<ConfigGameManager>()->autoPopup, 0);
}

TEST_F(BackToMap, TheWinPopupsNextButtonOpensTheNextLevelOnTheMapWithinItsWorld) {
  struct Case {
    int level;
    int autoPopup;
    // The next level is offered within the same world: 12 leads to 13 and 999 to 1000, the last of
    // world 2. Level 500 ends world 1, so nothing is handed over or written. After 3000 there is
    // no next level, so no popup is asked for and 3000 stays the last choice.
    int lastClick;  // -1: not written
  } cases[] = {{12, 13, 13}, {500, 0, -1}, {999, 1000, 1000}, {3000, 0, 3000}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    // Removes the previous case's value, so that -1 below really means this case wrote nothing.
    engine::Preferences::DeleteKey("LAST-CLICK-LEVEL");
    Play(c.level, c.level);
    GameObject* popup = board->OpenPopup("WinPopup");
    ASSERT_NE(popup, nullptr);
    popup->GetComponent<UIWinPopup>()->SetResult(c.level, 5000, 2, 0, 1);
    rt.RunFor(0.5);
    Press(popup->FindChild("NextButton"));
    // Read before the arrival, because the map sets it back to 0 once it has opened the popup.
    EXPECT_EQ(engine::Find<ConfigGameManager>()->autoPopup, c.autoPopup);
    EXPECT_EQ(engine::Preferences::GetInt("LAST-CLICK-LEVEL", -1), c.lastClick);
    EXPECT_TRUE(Arrive("2.MapScene_World1"));  // the last world shown
    // The map may not have used the value yet. A 13 left from the first case would spoil the 0
    // expected for level 500.
    engine::Find<ConfigGameManager>()->autoPopup = 0;
  }
}

TEST_F(BackToMap, TheLosePopupsExitAndReplayLeadToTheMap) {
  for (bool replay : {false, true}) {
    SCOPED_TRACE(replay ? "replay" : "exit");
    Play(7, 9);
    GameObject* popup = board->OpenPopup("LosePopup");
    ASSERT_NE(popup, nullptr);
    rt.Frame();
    Press(popup->FindChild(replay ? "ReplayPos1/ReplayButton" : "Close"));
    // Replay hands the level just played to the map, 7 and not the active 9, while exit hands over
    // nothing.
    EXPECT_EQ(engine::Find<ConfigGameManager>()->autoPopup, replay ? 7 : 0);
    ASSERT_TRUE(Arrive("2.MapScene_World1"));
    rt.RunFor(0.6);
    EXPECT_EQ(w.Find("LevelPopup(Clone)") != nullptr, replay);
  }
}

}  // namespace
