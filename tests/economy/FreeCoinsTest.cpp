/*
 * Checks how watched adverts turn into coins in the free coins popup, and into hints in the
 * board's hint request. A test opens the game, lets the house networks load, scripts the outcome
 * of the next advert and then taps an offer or shows an advert directly. The credit is read from
 * the player's coins, from the OnAddCoin listeners and from the texts on screen. The outcome has
 * to be scripted before the advert is shown.
 */
#include <gtest/gtest.h>

#include "board/Board.h"
#include "data/GameData.h"
#include "economy/FreeCoins.h"
#include "setup/PlaySetup.h"
#include "sim/BoardActions.h"
#include "tests/economy/EconomyFixture.h"

namespace {

// Adds the free coins popup to the opened game. OpenPopup taps a button of the map's HUD, so Open
// must have run first; whether LetAdvertsLoad ran before it decides if offers or the empty notice
// show.
struct FreeCoinsPopup : EconomyWorld {
  const std::string popup = "CanvasUIPopup/FreeCoinByVideo(Clone)";
  void OpenPopup() {
    Tap("MapScene/HUD/BtnFreeCoins");
    rt.RunFor(0.6);
    ASSERT_TRUE(Shown(popup));
  }
};

TEST_F(FreeCoinsPopup, WithNoAdvertReadyItOffersNothingAndSaysWhy) {
  Open();
  OpenPopup();  // before the networks have loaded anything
  for (const char* offer : {"/MainVideo", "/MainFull", "/AltVideo"})
    EXPECT_FALSE(Shown(popup + offer)) << offer;
  EXPECT_TRUE(Shown(popup + "/Empty"));
}

TEST_F(FreeCoinsPopup, EachWatchedAdvertPaysItsOfferOnce) {
  Open();
  LetAdvertsLoad();
  OpenPopup();
  for (const char* offer : {"/MainVideo", "/MainFull", "/AltVideo"})
    EXPECT_TRUE(Shown(popup + offer)) << offer;
  EXPECT_EQ(TextOf(popup + "/MainFull/Amount"), "+10");
  EXPECT_FALSE(Shown(popup + "/Empty"));

  std::vector<int> told;  // what a booster popup listening for credits hears
  // The listener holds a reference to the local vector told, and the list it joins is static and
  // outlives this test body.
  ConfigAdsManager::OnAddCoin.push_back([&told](int amount) { told.push_back(amount); });
  HouseAdNetwork::ScriptNextOutcome(HouseAdNetwork::Scripted::Finish);
  Tap(popup + "/AltVideo/Button");
  rt.RunFor(0.2);
  EXPECT_EQ(GameData::GetPlayerCoin(), 20);
  // One entry of 20 shows that the credit was announced once, with the same amount that reached
  // the balance.
  EXPECT_EQ(told, std::vector<int>{20});
  EXPECT_EQ(TextOf(popup + "/Notif"), "Successful get reward, +20 Coin!");
  EXPECT_EQ(TextOf("MapScene/HUD/CoinBar/Amount"), "20");
  EXPECT_FALSE(Shown(popup + "/AltVideo")) << "the next video is still loading";
  rt.RunFor(3.5);
  EXPECT_FALSE(Shown(popup + "/Notif")) << "the message goes after 3.5 s";

  // A full-screen advert pays when it closes, whoever asked for it, once.
  HouseAdNetwork::ScriptNextOutcome(HouseAdNetwork::Scripted::Finish);
  // Asked for with Win rather than from the popup's own button, yet the open popup still pays its
  // full-screen offer: 20 + 10 = 30.
  Ads().ShowInterstitialAds(ShowAdsMenu::Win);
  rt.RunFor(0.2);
  EXPECT_EQ(GameData::GetPlayerCoin(), 30);
  EXPECT_EQ(Count("analytics", "placement", "WATCHADSFREECOIN_MAINFULL"), 1);

  // Skipped: a message and nothing paid.
  HouseAdNetwork::ScriptNextOutcome(HouseAdNetwork::Scripted::Skip);
  Tap(popup + "/MainVideo/Button");
  rt.RunFor(0.2);
  EXPECT_EQ(GameData::GetPlayerCoin(), 30);
  EXPECT_EQ(TextOf(popup + "/Notif"), "Video was skipped.\n You lose your Reward!");
  // The list still ends with the full-screen advert's 10, so the skipped video announced no credit
  // either.
  EXPECT_EQ(told, (std::vector<int>{20, 10}));
  // Cleared here because told is destroyed when the body ends, before TearDown clears the list.
  ConfigAdsManager::OnAddCoin.clear();
}

TEST_F(FreeCoinsPopup, AVideoThatEndsAfterThePopupClosedStillPays) {
  Open();
  LetAdvertsLoad();
  OpenPopup();
  // No outcome is scripted, so the clip plays on past the 0.2 seconds that Tap runs and is still
  // on screen for the next check.
  Tap(popup + "/MainVideo/Button");
  ASSERT_TRUE(Ads().AdvertOnScreen());
  // The popup goes while the clip plays (the back key, say).
  w.Destroy(w.Find(popup));
  // Long enough for the clip to end by itself; its 20 coins arrive although the popup that started
  // it is gone.
  rt.RunFor(5.5);
  EXPECT_EQ(GameData::GetPlayerCoin(), 20);
  // With the popup gone, full-screen adverts pay nothing any more.
  ASSERT_TRUE(Ads().CheckMainFull_Available());
  HouseAdNetwork::ScriptNextOutcome(HouseAdNetwork::Scripted::Finish);
  Ads().ShowInterstitialAds(ShowAdsMenu::FreeCoin);
  rt.RunFor(0.2);
  EXPECT_EQ(GameData::GetPlayerCoin(), 20);
}

TEST_F(FreeCoinsPopup, TheOpenerTheShopAndBoosterPopupsCallOpensItOnce) {
  Open();
  engine::GameObject* first = OpenFreeCoinsPopup();
  ASSERT_NE(first, nullptr);
  // A second call while the popup is open hands back the same object, and the single popup event
  // counted below confirms that no second one opened.
  EXPECT_EQ(OpenFreeCoinsPopup(), first);
  rt.RunFor(0.6);
  EXPECT_EQ(Count("popup", "name", "FreeCoinByVideo"), 1);
}

TEST_F(EconomyWorld, TheHintRequestGivesTenHintsForAWatchedVideo) {
  PlaySetup setup;
  setup.number = 8;  // a level without a tutorial, whose guides would hold the board
  std::string error;
  Board* board = OpenPlayScene(w, setup, error);
  ASSERT_NE(board, nullptr) << error;
  // The level's opening is over and the board waits for a move.
  ASSERT_TRUE(rt.RunUntil([&] { return BoardReady(*board); }, 30));
  // Opening the board directly skips LetAdvertsLoad, so the networks get their loading time here.
  rt.RunFor(6);
  ASSERT_TRUE(Ads().CheckAlt_RewardAvailable());
  const std::string popup = "CanvasUIPopup/RequestHint";
  engine::GameObject* group = board->hints.objHintGroup.Get();
  ASSERT_NE(group, nullptr) << "the popup has handed itself to the board";
  EXPECT_FALSE(group->ActiveSelf());
  // With no hints left, the hint button opens the request popup; starting from 0 also makes the 10
  // below the whole reward.
  board->hints.m_iHintCount = 0;
  board->hints.OnClick_ShowHint();
  rt.Frame();
  ASSERT_TRUE(Shown(popup));
  EXPECT_EQ(TextOf(popup + "/Notif"), "Would you like to get 10 hint time by watch a short video?");
  EXPECT_FALSE(Shown(popup + "/Ok"));
  HouseAdNetwork::ScriptNextOutcome(HouseAdNetwork::Scripted::Finish);
  Tap(popup + "/Yes");
  rt.RunFor(0.2);
  EXPECT_EQ(board->hints.m_iHintCount, 10);
  EXPECT_EQ(TextOf(popup + "/Notif"), "You got 10 Hint time!");
  EXPECT_FALSE(Shown(popup + "/Yes"));
  EXPECT_TRUE(Shown(popup + "/Ok"));
  Tap(popup + "/Ok");
  EXPECT_FALSE(Shown(popup));
}

}  // namespace
