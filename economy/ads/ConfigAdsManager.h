#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/RemoteConfig.h"
#include "economy/ads/AdNetwork.h"
#include "economy/ads/HouseAdNetwork.h"
#include "engine/core/Singleton.h"

// The places of the game that ask for a full-screen advert.
enum class ShowAdsMenu {
  MainMenu = 0,
  Map = 1,
  WorldSelect = 2,
  Gameplay = 3,
  Win = 4,
  Lose = 5,
  UpLevel = 6,
  Pause = 7,
  FreeCoin = 8
};

// The one place that talks to the advert networks: it keeps a banner, a full-screen advert and a
// rewarded video of the main network loaded and a rewarded video of the second network, decides
// how often full-screen adverts appear at each place, and hands the outcome of a rewarded video
// back through two callbacks. It lives for the whole run, a start-up service.
//
// Every notice is also an "ad" game event ({"kind", "event", "network"}). A full-screen advert
// that has not shown, or a video whose outcome has not come, within `advertTimeoutSeconds` is
// given up ("timeout"): it is taken off the screen and pays nothing, and the game goes on. The callbacks of
// one video run at most once, and only one of them: a network that reports a reward twice credits once.
class ConfigAdsManager : public engine::Singleton<ConfigAdsManager> {
 public:
  using Action = std::function<void()>;

  bool m_bIsUseBannerAds = true, m_bIsUseInterstitialAds = true, m_bIsUseMainRewardVideoAds = true,
       m_bIsUseAltRewardVideoAds = true;
  bool m_bIsShowBannerOnLoad = false;
  bool bIsShowedAdsMainMenu = true;
  // Network identifiers (settings; the house networks need none, a real provider reads them).
  std::string m_sAndroidMainAppID, m_sAndroidBannerID, m_sAndroidInterstitialID, m_sAndroidRewardVideoID,
      m_sAndroidAltRewardVideoID, m_sIOSMainAppID, m_sIOSBannerID, m_sIOSInterstitialID, m_sIOSRewardVideoID,
      m_sIOSAltRewardVideoID, testDeviceId;
  BannerPosition m_eBannerPosition = BannerPosition::Bottom;
  BannerSize m_eBannerSize = BannerSize::SmartBanner;

  int m_nMaxCountMenuHome = 1, m_nMaxCountMenuMap = 1, m_nMaxCountMenuGameplay = 1, m_nMaxCountMenuWin = 1,
      m_nMaxCountMenuLose = 1, m_nMaxCountMenuUpLevel = 1, m_nMaxCountPause = 1;
  int m_nCountMenuHome = 1, m_nCountMenuMap = 1, m_nCountMenuGameplay = 1, m_nCountMenuWin = 1,
      m_nCountMenuLose = 1, m_nCountMenuUpLevel = 1, m_nCountMenuPause = 1;

  bool m_bIsShowRateThisSession = false;
  ShowAdsMenu m_CurMenuShow = ShowAdsMenu::MainMenu;

  // Raised with the amount after every credit of coins for an advert (the free-coins popup's
  // offers); the booster and lose popups listen while shown to refresh their coin labels.
  static inline std::vector<std::function<void(int)>> OnAddCoin;

  static inline Action OnAction_AfterAdsFinish = [] {};
  static inline Action OnAction_AfterAdsSkip = [] {};

  float advertTimeoutSeconds = 45;
  HouseAdNetwork::Settings house;

  // The controller where adverts may be asked for now: it exists and the device has a network.
  // Every banner caller and every full-screen caller but the free-coins popup asks through this.
  static ConfigAdsManager* WhenOnline();

  void ShowBanner(bool bShow);
  void ShowInterstitialAds(ShowAdsMenu place);
  void ShowRewardVideoAds(Action ok, Action skip);
  void ShowAltVideoAds(Action ok, Action skip);
  bool CheckMain_RewardAvailable() const;
  bool CheckMainFull_Available() const;
  bool CheckAlt_RewardAvailable() const;

  // The "closed" notice of full-screen adverts (the free-coins popup pays for one); returns an id
  // for Unsubscribe.
  int SubscribeInterstitialClosed(Action onClosed);
  void UnsubscribeInterstitialClosed(int id);

  // The frequency rule of a place: counts the request and says whether it may show an advert.
  bool CountRequest(ShowAdsMenu place);
  // The remote configuration's values of the four places it sets.
  void ApplyRemoteFrequencies(const RemoteAdFrequencies& values);

  void AnalyticLogEvent_WIN(int level);
  void AnalyticLogEvent_LOSE(int level);
  void AnalyticHitScreen();

  // Replaces the house networks (a real provider, a test's network). Call before or after Start.
  void UseNetworks(std::unique_ptr<AdNetwork> main, std::unique_ptr<AdNetwork> alt);
  AdNetwork* MainNetwork() const { return main_.get(); }
  AdNetwork* AltNetwork() const { return alt_.get(); }
  // A video or full-screen advert is on screen.
  bool AdvertOnScreen() const { return showing_.active; }

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  ~ConfigAdsManager() override;

 private:
  struct OnScreen {
    bool active = false;
    AdNetwork* network = nullptr;
    AdFormat format = AdFormat::RewardedVideo;
    float seconds = 0;
    bool settled = false;  // a callback ran: nothing more is paid for this advert
    // Shown, and for a video its outcome known: what is left is the player's to close.
    bool withPlayer = false;
  };
  void Listen(AdNetwork& network);
  void OnNotice(AdNetwork& network, AdFormat format, AdNotice notice, const std::string& message);
  void Begin(AdNetwork& network, AdFormat format);
  void Settle(bool finished);
  // Keeps the callbacks of a video about to be shown; false while another is on screen.
  bool TakeCallbacks(AdNetwork* network, Action ok, Action skip);
  void RequestBanner();

  std::unique_ptr<AdNetwork> main_, alt_;
  OnScreen showing_;
  bool bannerRequested_ = false;
  bool started_ = false;
  std::map<int, Action> interstitialClosed_;
  int nextSubscription_ = 1;
};
