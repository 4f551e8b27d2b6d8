/*
 * Decides when adverts appear and runs the callbacks they earn, leaving the showing itself to two
 * AdNetwork objects it owns. An interstitial request passes a counter, a video request hands in
 * its callbacks; the network's Show follows, and Begin records the advert in showing_. Notices
 * come back through OnNotice, which settles the callbacks and clears the record. Update ticks the
 * networks and gives up on an advert that reports nothing in time. Apart from the banner, one
 * advert is under way at a time, and showing_ is what the methods consult to keep that.
 */
#include "economy/ads/ConfigAdsManager.h"

#include <nlohmann/json.hpp>

#include "config/ConfigGameManager.h"
#include "economy/ads/Analytics.h"
#include "engine/core/GameEvents.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceInfo.h"

namespace {

int CurrentLevel() {
  return Analytics::currentLevel ? Analytics::currentLevel() : 0;
}

}  // namespace

void ConfigAdsManager::Configure(const nlohmann::json& s) {
  for (auto [key, field] : std::initializer_list<std::pair<const char*, std::string*>>{
           {"m_sAndroidMainAppID", &m_sAndroidMainAppID},
           {"m_sAndroidBannerID", &m_sAndroidBannerID},
           {"m_sAndroidInterstitialID", &m_sAndroidInterstitialID},
           {"m_sAndroidRewardVideoID", &m_sAndroidRewardVideoID},
           {"m_sAndroidAltRewardVideoID", &m_sAndroidAltRewardVideoID},
           {"m_sIOSMainAppID", &m_sIOSMainAppID},
           {"m_sIOSBannerID", &m_sIOSBannerID},
           {"m_sIOSInterstitialID", &m_sIOSInterstitialID},
           {"m_sIOSRewardVideoID", &m_sIOSRewardVideoID},
           {"m_sIOSAltRewardVideoID", &m_sIOSAltRewardVideoID},
           {"testDeviceId", &testDeviceId}})
    engine::ReadSetting(s, key, *field);
  for (auto [key, field] : std::initializer_list<std::pair<const char*, int*>>{
           {"m_nMaxCountMenuHome", &m_nMaxCountMenuHome},
           {"m_nMaxCountMenuMap", &m_nMaxCountMenuMap},
           {"m_nMaxCountMenuGameplay", &m_nMaxCountMenuGameplay},
           {"m_nMaxCountMenuWin", &m_nMaxCountMenuWin},
           {"m_nMaxCountMenuLose", &m_nMaxCountMenuLose},
           {"m_nMaxCountMenuUpLevel", &m_nMaxCountMenuUpLevel},
           {"m_nMaxCountPause", &m_nMaxCountPause}})
    engine::ReadSetting(s, key, *field);
  engine::ReadSetting(s, "m_bIsUseBannerAds", m_bIsUseBannerAds);
  engine::ReadSetting(s, "m_bIsUseInterstitialAds", m_bIsUseInterstitialAds);
  engine::ReadSetting(s, "m_bIsUseMainRewardVideoAds", m_bIsUseMainRewardVideoAds);
  engine::ReadSetting(s, "m_bIsUseAltRewardVideoAds", m_bIsUseAltRewardVideoAds);
  engine::ReadSetting(s, "advertTimeoutSeconds", advertTimeoutSeconds);
  engine::ReadSetting(s, "houseLoadSeconds", house.loadSeconds);
  engine::ReadSetting(s, "houseClipSeconds", house.clipSeconds);
  engine::ReadSetting(s, "houseCloseDelaySeconds", house.closeDelaySeconds);
  engine::ReadSetting(s, "houseLoadFails", house.loadFails);
  if (std::string position; engine::ReadSetting(s, "m_eBannerPosition", position))
    m_eBannerPosition = position == "top" ? BannerPosition::Top : BannerPosition::Bottom;
  // A size outside 0 to 4, the values of BannerSize, leaves the current size in place.
  if (int size = 0; engine::ReadSetting(s, "m_eBannerSize", size) && size >= 0 && size <= 4)
    m_eBannerSize = static_cast<BannerSize>(size);
  // Networks that already exist take the new house settings too; one of another type, or a null,
  // fails the cast and is passed over.
  if (auto* h = dynamic_cast<HouseAdNetwork*>(main_.get())) h->GetSettings() = house;
  if (auto* h = dynamic_cast<HouseAdNetwork*>(alt_.get())) h->GetSettings() = house;
}

void ConfigAdsManager::Awake() {
  ClaimInstance();
}

ConfigAdsManager::~ConfigAdsManager() {
  if (IsInstance()) {
    OnAction_AfterAdsFinish = [] {};
    OnAction_AfterAdsSkip = [] {};
  }
}

// Before Start this only installs the networks, and Start fills a null one with a house network.
// Afterwards it also begins the loads, apart from the banner, which the next ShowBanner requests
// because bannerRequested_ is false.
void ConfigAdsManager::UseNetworks(std::unique_ptr<AdNetwork> main, std::unique_ptr<AdNetwork> alt) {
  main_ = std::move(main);
  alt_ = std::move(alt);
  // The record may point to a network that the moves above destroyed.
  showing_ = {};
  bannerRequested_ = false;
  if (main_) Listen(*main_);
  if (alt_) Listen(*alt_);
  if (started_) {
    if (main_ && m_bIsUseInterstitialAds) main_->Load(AdFormat::Interstitial);
    if (main_ && m_bIsUseMainRewardVideoAds) main_->Load(AdFormat::RewardedVideo);
    if (alt_ && m_bIsUseAltRewardVideoAds) alt_->Load(AdFormat::RewardedVideo);
  }
}

void ConfigAdsManager::Listen(AdNetwork& network) {
  // The listener is stored in the network it refers to, so the reference lasts as long as the
  // listener does.
  network.SetListener([this, &network](AdFormat f, AdNotice n, const std::string& message) {
    OnNotice(network, f, n, message);
  });
}

void ConfigAdsManager::Start() {
  if (!IsInstance() || started_) return;
  started_ = true;
  if (!main_) {
    main_ = std::make_unique<HouseAdNetwork>(
        GetWorld(), "house", std::vector{AdFormat::Banner, AdFormat::Interstitial, AdFormat::RewardedVideo},
        house);
    Listen(*main_);
  }
  if (!alt_) {
    alt_ = std::make_unique<HouseAdNetwork>(GetWorld(), "house-video", std::vector{AdFormat::RewardedVideo},
                                            house);
    Listen(*alt_);
  }
  if (m_bIsUseBannerAds) RequestBanner();
  if (m_bIsUseInterstitialAds) main_->Load(AdFormat::Interstitial);
  if (m_bIsUseMainRewardVideoAds) main_->Load(AdFormat::RewardedVideo);
  if (m_bIsUseAltRewardVideoAds && alt_->Supports(AdFormat::RewardedVideo))
    alt_->Load(AdFormat::RewardedVideo);
  m_nCountMenuHome = m_nCountMenuMap = m_nCountMenuGameplay = m_nCountMenuWin = m_nCountMenuLose =
      m_nCountMenuUpLevel = m_nCountMenuPause = 1;
  // The remote configuration starts here; its values come from the online client once it has
  // fetched them, and until then the shipped defaults above stand.
  if (Analytics* a = engine::Find<Analytics>()) a->SetCollectionEnabled(true);
}

void ConfigAdsManager::Update() {
  if (!IsInstance()) return;
  const float dt = GetWorld().GetTime().deltaTime;
  // Ticked before the timeout check, so a notice raised in this frame can still end the advert or
  // stop the clock.
  if (main_) main_->Tick(dt);
  if (alt_) alt_->Tick(dt);
  // withPlayer stops the clock: an interstitial is up or a video has settled, and the player may
  // take any time to close it.
  if (!showing_.active || showing_.withPlayer) return;
  showing_.seconds += dt;
  if (showing_.seconds < advertTimeoutSeconds) return;
  engine::Log::Warning(std::string("advert: the ") + AdFormatName(showing_.format) + " of " +
                       showing_.network->Name() + " did not end within " +
                       std::to_string(static_cast<int>(advertTimeoutSeconds)) + " s; given up");
  engine::EmitGameEvent("ad", nlohmann::json{{"kind", AdFormatName(showing_.format)},
                                             {"event", "timeout"},
                                             {"network", showing_.network->Name()}});
  // Copied out because resetting showing_ below loses them. That reset comes before Abandon, so a
  // notice raised by it would no longer count as current.
  AdNetwork* network = showing_.network;
  const AdFormat format = showing_.format;
  // Neither outcome is known: nothing is paid, and no message claims a skip.
  OnAction_AfterAdsFinish = [] {};
  OnAction_AfterAdsSkip = [] {};
  showing_ = {};
  network->Abandon();
  network->Load(format);
}

void ConfigAdsManager::Begin(AdNetwork& network, AdFormat format) {
  showing_ = {};
  showing_.active = true;
  showing_.network = &network;
  showing_.format = format;
}

// The callbacks of the video under way, each paid out at most once between them.
void ConfigAdsManager::Settle(bool finished) {
  if (showing_.settled) return;
  // Set before the action runs, so a further notice, even one raised inside the action, returns
  // above.
  showing_.settled = true;
  showing_.withPlayer = true;
  Action action = finished ? OnAction_AfterAdsFinish : OnAction_AfterAdsSkip;
  OnAction_AfterAdsFinish = [] {};
  OnAction_AfterAdsSkip = [] {};
  if (finished || showing_.format == AdFormat::RewardedVideo) action();
}

void ConfigAdsManager::OnNotice(AdNetwork& network, AdFormat f, AdNotice n, const std::string& message) {
  engine::EmitGameEvent(
      "ad",
      nlohmann::json{{"kind", AdFormatName(f)}, {"event", AdNoticeName(n)}, {"network", network.Name()}});
  // A late notice after a timeout or a close fails this test, unless the same network has begun
  // the same format again.
  const bool current = showing_.active && showing_.network == &network && showing_.format == f;
  switch (n) {
    case AdNotice::Loaded:
      if (f == AdFormat::Banner) network.SetBannerVisible(m_bIsShowBannerOnLoad);
      engine::Log::Info(std::string("advert: ") + AdFormatName(f) + " of " + network.Name() + " loaded");
      break;
    case AdNotice::FailedToLoad:
      if (f == AdFormat::Banner) {
        engine::Log::Info("Bannerview Failed to load: " + message);
        bannerRequested_ = false;
      } else {
        engine::Log::Info(std::string("advert: ") + AdFormatName(f) + " of " + network.Name() +
                          " failed to load: " + message);
      }
      break;
    case AdNotice::Shown:
      if (current && f == AdFormat::Interstitial) showing_.withPlayer = true;
      break;
    case AdNotice::Rewarded:
      if (current && f == AdFormat::RewardedVideo)
        Settle(true);
      else
        engine::Log::Info("advert: a reward notice for no video under way; ignored");
      break;
    case AdNotice::Skipped:
    case AdNotice::LeftApplication:
      // Leaving for the advertiser counts as a skip, but after a reward the video is already
      // settled and this does nothing.
      if (current && f == AdFormat::RewardedVideo) Settle(false);
      break;
    case AdNotice::FailedToShow:
      if (current) {
        if (&network == alt_.get())
          engine::Log::Info("Video Ads was Faild.\n Please check your internet again!");
        showing_ = {};
        network.Load(f);
      }
      break;
    case AdNotice::Closed:
      if (current) {
        // Closed before its end: the video pays nothing, and says so to nobody.
        showing_.settled = true;
        // Frees the manager for the next advert. A Rewarded notice after this would be ignored, so
        // a network has to send it before Closed.
        showing_ = {};
      }
      if (f == AdFormat::Interstitial) {
        // The copy lets a subscriber add or remove subscriptions while the loop runs. The count
        // check leaves out one removed earlier in the same round, and one added waits for the next
        // close.
        auto subscribers = interstitialClosed_;
        for (auto& [id, action] : subscribers)
          if (interstitialClosed_.count(id)) action();
      }
      break;
  }
}

void ConfigAdsManager::RequestBanner() {
  if (!main_ || !main_->Supports(AdFormat::Banner)) return;
  // Set before Load, so that a failure reported during the call can clear it again.
  bannerRequested_ = true;
  main_->SetBannerPlacement(m_eBannerPosition, m_eBannerSize);
  main_->Load(AdFormat::Banner);
}

ConfigAdsManager* ConfigAdsManager::WhenOnline() {
  ConfigAdsManager* ads = engine::Find<ConfigAdsManager>();
  return ads && engine::DeviceInfo::HasNetwork() ? ads : nullptr;
}

void ConfigAdsManager::ShowBanner(bool bShow) {
  if (!m_bIsUseBannerAds || !main_) return;
  // Kept for a banner still loading, which OnNotice shows or hides on arrival; the call at the end
  // handles one already there.
  m_bIsShowBannerOnLoad = bShow;
  if (!bannerRequested_) RequestBanner();
  main_->SetBannerVisible(bShow);
}

bool ConfigAdsManager::CountRequest(ShowAdsMenu place) {
  // Lets a request through when the counter has reached the setting, then starts over from 1: with
  // 3 the counter goes 1, 2, 3 and the third request passes. A setting of 1 passes each request, 0
  // none.
  auto rule = [](int setting, int& counter) {
    if (setting == 0) return false;
    if (counter >= setting) {
      counter = 1;
      return true;
    }
    ++counter;
    return false;
  };
  switch (place) {
    case ShowAdsMenu::MainMenu:
      if (m_nMaxCountMenuHome == 0) return false;
      // The home menu also waits for bIsShowedAdsMainMenu. Until it is set the counter climbs on,
      // even past the maximum; once both conditions hold, the request passes and both start over.
      if (bIsShowedAdsMainMenu && m_nCountMenuHome >= m_nMaxCountMenuHome) {
        bIsShowedAdsMainMenu = false;
        m_nCountMenuHome = 1;
        return true;
      }
      ++m_nCountMenuHome;
      return false;
    case ShowAdsMenu::Map:
      return rule(m_nMaxCountMenuMap, m_nCountMenuMap);
    case ShowAdsMenu::Gameplay:
      return rule(m_nMaxCountMenuGameplay, m_nCountMenuGameplay);
    case ShowAdsMenu::Win:
      return rule(m_nMaxCountMenuWin, m_nCountMenuWin);
    case ShowAdsMenu::Lose:
      return rule(m_nMaxCountMenuLose, m_nCountMenuLose);
    case ShowAdsMenu::UpLevel:
      return rule(m_nMaxCountMenuUpLevel, m_nCountMenuUpLevel);
    case ShowAdsMenu::Pause:
      return rule(m_nMaxCountPause, m_nCountMenuPause);
    case ShowAdsMenu::FreeCoin:
      return true;
    case ShowAdsMenu::WorldSelect:
      return false;
  }
  return false;
}

// The counters keep their values: with the win counter at 4 and the maximum lowered from 5 to 3,
// the next win request passes.
void ConfigAdsManager::ApplyRemoteFrequencies(const RemoteAdFrequencies& v) {
  m_nMaxCountMenuHome = v.m_nMaxCountMenuHome;
  m_nMaxCountMenuWin = v.m_nMaxCountMenuWin;
  m_nMaxCountMenuLose = v.m_nMaxCountMenuLose;
  m_nMaxCountPause = v.m_nMaxCountPause;
}

void ConfigAdsManager::ShowInterstitialAds(ShowAdsMenu place) {
  if (!m_bIsUseInterstitialAds || !main_) return;
  m_CurMenuShow = place;
  // The turn is spent here whether or not an advert can be shown: a counter that lets the request
  // through is already back at 1.
  if (!CountRequest(place)) return;
  if (main_->IsLoaded(AdFormat::Interstitial) && !showing_.active && main_->Show(AdFormat::Interstitial)) {
    Begin(*main_, AdFormat::Interstitial);
    main_->Load(AdFormat::Interstitial);
    return;
  }
  main_->Load(AdFormat::Interstitial);
  engine::Log::Info("=> Interstitial is not load!");
}

bool ConfigAdsManager::TakeCallbacks(AdNetwork* network, Action ok, Action skip) {
  if (!network) return false;
  // Refused before the callbacks are touched, since replacing them would hand the running video's
  // outcome to the new caller. The refused callbacks are dropped without a call.
  if (showing_.active) {
    engine::Log::Info("advert: a video is already on screen");
    return false;
  }
  // Calling an empty std::function throws, so a missing callback becomes one that does nothing.
  OnAction_AfterAdsFinish = ok ? std::move(ok) : [] {};
  OnAction_AfterAdsSkip = skip ? std::move(skip) : [] {};
  return true;
}

void ConfigAdsManager::ShowRewardVideoAds(Action ok, Action skip) {
  if (!TakeCallbacks(main_.get(), std::move(ok), std::move(skip))) return;
  // When nothing can be shown, neither callback is called; the load below runs either way to have
  // a video for a later request.
  if (main_->IsLoaded(AdFormat::RewardedVideo) && main_->Show(AdFormat::RewardedVideo))
    Begin(*main_, AdFormat::RewardedVideo);
  else
    engine::Log::Info("Video Ads is not available!!!__________________________________");
  main_->Load(AdFormat::RewardedVideo);
}

void ConfigAdsManager::ShowAltVideoAds(Action ok, Action skip) {
  if (!TakeCallbacks(alt_.get(), std::move(ok), std::move(skip))) return;
  if (!alt_->IsLoaded(AdFormat::RewardedVideo)) {
    engine::Log::Info("Video Ads not available.\n Please try again!");
    alt_->Load(AdFormat::RewardedVideo);
    return;
  }
  if (alt_->Show(AdFormat::RewardedVideo)) Begin(*alt_, AdFormat::RewardedVideo);
  alt_->Load(AdFormat::RewardedVideo);
}

bool ConfigAdsManager::CheckMain_RewardAvailable() const {
  // Says only that a video is loaded; the use flag and an advert already on screen are not
  // considered.
  return main_ && main_->IsLoaded(AdFormat::RewardedVideo);
}
bool ConfigAdsManager::CheckMainFull_Available() const {
  return main_ && main_->IsLoaded(AdFormat::Interstitial);
}
bool ConfigAdsManager::CheckAlt_RewardAvailable() const {
  return alt_ && alt_->IsLoaded(AdFormat::RewardedVideo);
}

int ConfigAdsManager::SubscribeInterstitialClosed(Action onClosed) {
  // Ids count upwards, so a removed subscription's id does not pass to the next subscriber, which
  // the check in OnNotice relies on.
  const int id = nextSubscription_++;
  interstitialClosed_[id] = std::move(onClosed);
  return id;
}
void ConfigAdsManager::UnsubscribeInterstitialClosed(int id) {
  // An id that is not there is ignored, and a subscriber may remove itself from inside its own
  // callback.
  interstitialClosed_.erase(id);
}

namespace {
// Sends nothing without Analytics; without a configuration the version is an empty text. Level 12
// with the win prefix gives Win_level_12.
void LevelEvent(const char* name, const char* prefix, int level) {
  Analytics* a = engine::Find<Analytics>();
  if (!a) return;
  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  a->LogEvent(name, {{"Version", config ? config->strAppVersion_AND : std::string()},
                     {"Complete_Level", prefix + std::to_string(level)},
                     {"Devices_Model", engine::DeviceInfo::DeviceModel()}});
}
}  // namespace

void ConfigAdsManager::AnalyticLogEvent_WIN(int level) {
  LevelEvent("AND_LevelComplete_WIN", "Win_level_", level);
}
void ConfigAdsManager::AnalyticLogEvent_LOSE(int level) {
  LevelEvent("AND_LevelComplete_LOSE", "Lose_level_", level);
}
// The level matters only in the play scene, where ScreenName appends it; it is 0 until the level
// reader is set.
void ConfigAdsManager::AnalyticHitScreen() {
  if (Analytics* a = engine::Find<Analytics>())
    a->SetUserProperty("Player_Current_Screen",
                       analytics_text::ScreenName(GetWorld().Scenes().ActiveScene(), CurrentLevel()));
}
