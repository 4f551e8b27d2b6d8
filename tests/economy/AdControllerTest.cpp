/*
 * Checks how often each place may show an advert, and how the advert controller turns a network's
 * notices into one payment, one skip or neither. The frequency tests need only a ConfigAdsManager.
 * The others open the fixture's world first, then either swap in two scripted networks, which
 * report only when the test tells them to, or let the house adverts load and play as game time is
 * run forward. Videos are asked for through Watch, whose callbacks do nothing but raise two
 * counters.
 */
#include <gtest/gtest.h>

#include "economy/ads/AdNetwork.h"
#include "tests/economy/EconomyFixture.h"

namespace {

// Each place's rule over a run of requests: the requests (1-based) that may show an advert.
TEST(AdFrequency, EachPlaceShowsAtItsOwnPace) {
  struct Case {
    const char* what;
    ShowAdsMenu place;
    // The limit this row sets, as a pointer to member. It is null for places tested without a
    // setting, and the manager then keeps its defaults.
    int ConfigAdsManager::*setting;
    int value;
    std::vector<int> shownAt;  // among requests 1 … 10
  };
  const std::vector<Case> cases = {
      {"win, default",
       ShowAdsMenu::Win,
       &ConfigAdsManager::m_nMaxCountMenuWin,
       1,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"win, every third", ShowAdsMenu::Win, &ConfigAdsManager::m_nMaxCountMenuWin, 3, {3, 6, 9}},
      {"lose, off", ShowAdsMenu::Lose, &ConfigAdsManager::m_nMaxCountMenuLose, 0, {}},
      {"pause, every second", ShowAdsMenu::Pause, &ConfigAdsManager::m_nMaxCountPause, 2, {2, 4, 6, 8, 10}},
      {"map", ShowAdsMenu::Map, &ConfigAdsManager::m_nMaxCountMenuMap, 4, {4, 8}},
      {"gameplay", ShowAdsMenu::Gameplay, &ConfigAdsManager::m_nMaxCountMenuGameplay, 5, {5, 10}},
      {"level up",
       ShowAdsMenu::UpLevel,
       &ConfigAdsManager::m_nMaxCountMenuUpLevel,
       1,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"home, once a run", ShowAdsMenu::MainMenu, &ConfigAdsManager::m_nMaxCountMenuHome, 1, {1}},
      {"home, at the second visit", ShowAdsMenu::MainMenu, &ConfigAdsManager::m_nMaxCountMenuHome, 2, {2}},
      {"home, off", ShowAdsMenu::MainMenu, &ConfigAdsManager::m_nMaxCountMenuHome, 0, {}},
      {"world select never", ShowAdsMenu::WorldSelect, nullptr, 0, {}},
      {"free coins always", ShowAdsMenu::FreeCoin, nullptr, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // CountRequest changes the count it reads, so each row needs a fresh manager. A limit of 3
    // lets requests 3, 6 and 9 through, while the home screen with a limit of 2 shows at request 2
    // and not again at 4.
    ConfigAdsManager ads;
    if (c.setting) ads.*c.setting = c.value;
    std::vector<int> shown;
    for (int k = 1; k <= 10; ++k)
      if (ads.CountRequest(c.place)) shown.push_back(k);
    EXPECT_EQ(shown, c.shownAt);
  }
}

// With both limits at 2, a count shared by the places would let the first Lose request through as
// the second overall. Both first requests are refused and both second ones allowed, so each place
// has its own count.
TEST(AdFrequency, PlacesCountApart) {
  ConfigAdsManager ads;
  ads.m_nMaxCountMenuWin = 2;
  ads.m_nMaxCountMenuLose = 2;
  EXPECT_FALSE(ads.CountRequest(ShowAdsMenu::Win));
  EXPECT_FALSE(ads.CountRequest(ShowAdsMenu::Lose));
  EXPECT_TRUE(ads.CountRequest(ShowAdsMenu::Win));
  EXPECT_TRUE(ads.CountRequest(ShowAdsMenu::Lose));
  RemoteAdFrequencies remote;
  remote.m_nMaxCountMenuWin = 3;
  ads.ApplyRemoteFrequencies(remote);
  EXPECT_EQ(ads.m_nMaxCountMenuWin, 3);
  EXPECT_EQ(ads.m_nMaxCountMenuHome, 1);
}

// A network that shows whatever it is asked and reports only what the test makes it report.
class ScriptedNetwork : public AdNetwork {
 public:
  std::string Name() const override { return "scripted"; }
  bool Supports(AdFormat) const override { return true; }
  void Load(AdFormat) override { ++loads; }
  bool IsLoaded(AdFormat) const override { return true; }
  // Accepts the advert but sends no notice, so it stays on screen until the test calls Report or
  // the controller gives up.
  bool Show(AdFormat f) override {
    ++shows;
    shown = f;
    return true;
  }
  void SetBannerVisible(bool v) override { banner = v; }
  void Abandon() override { ++abandoned; }
  void Report(AdFormat f, AdNotice n) { Notify(f, n); }
  int loads = 0, shows = 0, abandoned = 0;
  bool banner = false;
  AdFormat shown = AdFormat::Banner;
};

struct AdController : EconomyWorld {
  // Borrowed pointers: the controller owns the networks once UseScripted has handed them over.
  // They stay null in the tests that use the house adverts, which must not report through them.
  ScriptedNetwork* main = nullptr;
  ScriptedNetwork* alt = nullptr;
  int finished = 0, skipped = 0;
  void UseScripted() {
    auto m = std::make_unique<ScriptedNetwork>();
    auto a = std::make_unique<ScriptedNetwork>();
    main = m.get();
    alt = a.get();
    Ads().UseNetworks(std::move(m), std::move(a));
  }
  // The counters add up over calls, so the expected values in a test are running totals unless it
  // resets them.
  void Watch(bool altNetwork = false) {
    auto ok = [this] { ++finished; };
    auto skip = [this] { ++skipped; };
    if (altNetwork)
      Ads().ShowAltVideoAds(ok, skip);
    else
      Ads().ShowRewardVideoAds(ok, skip);
  }
};

TEST_F(AdController, AVideoPaysOnceHoweverOftenTheNetworkSaysSo) {
  Open();
  UseScripted();
  Watch();
  main->Report(AdFormat::RewardedVideo, AdNotice::Shown);
  main->Report(AdFormat::RewardedVideo, AdNotice::Rewarded);
  main->Report(AdFormat::RewardedVideo, AdNotice::Rewarded);
  main->Report(AdFormat::RewardedVideo, AdNotice::Skipped);
  main->Report(AdFormat::RewardedVideo, AdNotice::Closed);
  main->Report(AdFormat::RewardedVideo, AdNotice::Rewarded);  // late, after the close
  // The first outcome settles the request: the second reward, the skip that follows and the reward
  // after the close all find it already answered.
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(skipped, 0);

  // Left for the advertised game: a skip, paid nothing; closed early: neither.
  Watch(true);
  alt->Report(AdFormat::RewardedVideo, AdNotice::LeftApplication);
  alt->Report(AdFormat::RewardedVideo, AdNotice::Rewarded);
  alt->Report(AdFormat::RewardedVideo, AdNotice::Closed);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(skipped, 1);
  Watch();
  main->Report(AdFormat::RewardedVideo, AdNotice::Closed);
  EXPECT_EQ(finished + skipped, 2);
  // The first and third requests went to the main network, the second to the other one.
  EXPECT_EQ(main->shows, 2);
}

TEST_F(AdController, AnAdvertThatNeverReportsBackIsGivenUpAndTheGameGoesOn) {
  Open();
  UseScripted();
  Ads().advertTimeoutSeconds = 10;
  Watch();
  ASSERT_TRUE(Ads().AdvertOnScreen());
  Watch();  // a second request while the first is on screen shows nothing more
  EXPECT_EQ(main->shows, 1);
  rt.RunFor(11);
  EXPECT_FALSE(Ads().AdvertOnScreen());
  EXPECT_EQ(main->abandoned, 1);
  EXPECT_EQ(Count("ad", "event", "timeout"), 1);
  main->Report(AdFormat::RewardedVideo, AdNotice::Rewarded);  // a reward after the game gave up
  // Giving up runs neither callback, and it also drops them, so the late reward has nothing left
  // to call.
  EXPECT_EQ(finished + skipped, 0);
  // The next video works as ever.
  Watch();
  main->Report(AdFormat::RewardedVideo, AdNotice::Rewarded);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(Ads().AdvertOnScreen()) << "paid, and on screen until its player closes it";
  main->Report(AdFormat::RewardedVideo, AdNotice::Closed);
  // A full-screen advert the player is looking at is theirs to close: no timeout once shown.
  Ads().ShowInterstitialAds(ShowAdsMenu::FreeCoin);
  // FreeCoin was chosen above because no frequency setting holds its requests back, so the advert
  // shows at the first one.
  main->Report(AdFormat::Interstitial, AdNotice::Shown);
  rt.RunFor(11);
  EXPECT_TRUE(Ads().AdvertOnScreen());
  main->Report(AdFormat::Interstitial, AdNotice::Closed);
  EXPECT_FALSE(Ads().AdvertOnScreen());
}

TEST_F(AdController, TheHouseVideoCountsDownAndPaysAtItsEnd) {
  Open();
  LetAdvertsLoad();
  ASSERT_TRUE(Ads().CheckMain_RewardAvailable());
  ASSERT_TRUE(Ads().CheckMainFull_Available());
  ASSERT_TRUE(Ads().CheckAlt_RewardAvailable());
  Watch();
  rt.RunFor(0.5);
  const std::string video = "HouseAdsCanvas/HouseVideo(Clone)";
  ASSERT_TRUE(Shown(video));
  // The countdown agrees with a five-second clip whose remaining time is rounded up: 4.5 s left
  // reads 5, and 2.5 s left, after the next run, reads 3. The reward has come by 5.5 s.
  EXPECT_EQ(TextOf(video + "/Countdown"), "Reward in 5");
  EXPECT_FALSE(Shown(video + "/Close"));
  rt.RunFor(2);
  EXPECT_EQ(TextOf(video + "/Countdown"), "Reward in 3");
  EXPECT_EQ(finished, 0);
  rt.RunFor(3);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(TextOf(video + "/Countdown"), "Reward earned!");
  EXPECT_FALSE(Shown(video + "/Skip"));
  Tap(video + "/Close");
  rt.Frame();
  EXPECT_EQ(w.Find(video), nullptr);
  auto seen = AdEvents("house");
  // Loads are left out because this test is about the order of showing, paying and closing, not
  // about when the next advert is fetched.
  std::erase_if(seen, [](const std::string& e) { return e.ends_with("/load"); });
  EXPECT_EQ(seen, (std::vector<std::string>{"video/show", "video/reward", "video/close"}));

  // The second network's clip, skipped: the skip callback and no reward.
  Watch(true);
  rt.RunFor(1);
  Tap(video + "/Skip");
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(skipped, 1);
  EXPECT_FALSE(Ads().AdvertOnScreen());
  // It loads the next meanwhile; a request before it is ready shows nothing and pays nothing.
  Watch(true);
  EXPECT_FALSE(Ads().AdvertOnScreen());
}

// Call it after Open. The event list must hold exactly one failure, so a second attempt within the
// loading wait would break the check too. The request at the end shows that a video that never
// loaded runs neither callback.
void ExpectNothingLoads(AdController& t) {
  t.LetAdvertsLoad();
  EXPECT_FALSE(t.Ads().CheckMain_RewardAvailable());
  EXPECT_FALSE(t.Ads().CheckMainFull_Available());
  EXPECT_FALSE(t.Ads().CheckAlt_RewardAvailable());
  EXPECT_EQ(t.AdEvents("house-video"), (std::vector<std::string>{"video/fail"}));
  t.Watch();
  EXPECT_FALSE(t.Ads().AdvertOnScreen());
  EXPECT_EQ(t.finished + t.skipped, 0);
}

TEST_F(AdController, LoadsFailOffline) {
  engine::DeviceInfo::SetOfflineMode(true);
  Open();
  ExpectNothingLoads(*this);
}

TEST_F(AdController, LoadsFailWhenTheSettingSaysSo) {
  Open("2.MapScene_World1", R"({"adsLoadFails": true})");
  ExpectNothingLoads(*this);
}

TEST_F(AdController, ScriptedOutcomesDecideTheNextAdvertShown) {
  Open();
  LetAdvertsLoad();
  struct Case {
    HouseAdNetwork::Scripted outcome;
    int finished, skipped;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {HouseAdNetwork::Scripted::Finish, 1, 0, {"video/show", "video/reward", "video/close"}},
      {HouseAdNetwork::Scripted::Skip, 0, 1, {"video/show", "video/skip", "video/close"}},
      {HouseAdNetwork::Scripted::Fail, 0, 0, {"video/show_fail"}},
  };
  for (const Case& c : cases) {
    // Counters and events pile up from row to row, so both are emptied before the next outcome is
    // scripted.
    finished = skipped = 0;
    events.clear();
    HouseAdNetwork::ScriptNextOutcome(c.outcome);
    Watch(true);
    // A tenth of a second is enough because a scripted outcome does not play the clip through its
    // countdown.
    rt.RunFor(0.1);
    EXPECT_EQ(finished, c.finished);
    EXPECT_EQ(skipped, c.skipped);
    auto seen = AdEvents("house-video");
    std::erase(seen, "video/load");
    EXPECT_EQ(seen, c.events);
    EXPECT_FALSE(Ads().AdvertOnScreen());
    rt.RunFor(5.5);  // the next one loads
  }
}

TEST_F(AdController, TheBannerKeepsToItsEdgeAndItsLastWish) {
  Open();
  Ads().ShowBanner(true);
  LetAdvertsLoad();
  engine::GameObject* banner = w.Find("HouseAdsCanvas/HouseBanner(Clone)");
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->ActiveInHierarchy()) << "asked for before it loaded, shown once it has";
  const auto box = engine::ScreenRect(*banner);
  ASSERT_TRUE(box);
  // The comparison is with 640, the middle of a screen 1280 high, so the banner's centre has to
  // lie in the lower half.
  EXPECT_GT(box->y + box->h / 2, 1280 / 2) << "at the bottom of the screen (screen y grows downwards)";
  Ads().ShowBanner(false);
  EXPECT_FALSE(banner->ActiveInHierarchy());
}

}  // namespace
