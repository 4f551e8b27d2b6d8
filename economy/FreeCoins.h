#pragma once
#include <functional>
#include <string>
#include <vector>

#include "economy/ads/ConfigAdsManager.h"
#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

// The free-coins popup: up to three offers, one per advert kind, each shown only when its advert
// is ready, and coins credited when an advert has been watched.
//
// Opening it from elsewhere (a purchase the player cannot afford): OpenFreeCoinsPopup below.
class VideoFreeCoinController : public engine::Component {
 public:
  engine::ObjectHandle txNotif, pObjPack_MainAds, pObjPack_MainAds_Full, pObjPack_AltAds, closeButton,
      txEmpty;
  // Raised after every credit with the amount; kept by the advert controller, below the popups
  // that listen.
  static inline std::vector<std::function<void(int)>>& OnAddCoin = ConfigAdsManager::OnAddCoin;
  // Analytics tags of the three offers.
  static constexpr const char* kTagMainVideo = "MAINVIDEO";
  static constexpr const char* kTagMainFull = "MAINFULL";
  static constexpr const char* kTagAltVideo = "ALTVIDEO";

  void OnClickBtn_ShowMainVideoAds();
  void OnClickBtn_ShowAltVideoAds();
  void OnClickBtn_ShowMainVideoAdsFull();
  void PlaySoundClick();
  // The credit steps, for an amount and an offer tag; `soundNextFrame` for the main network.
  static void Credit(engine::ObjectHandle popup, int amount, const char* tag, bool soundNextFrame);
  void ShowMessage(const std::string& text);

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RefreshOffers();
  void WatchVideo(bool altNetwork);
  engine::Sequence ClearMessageLater();
  engine::ChildPaths paths_;
  int closedSubscription_ = 0;
};

// Opens the free-coins popup on the current scene's popup canvas unless it is open already;
// returns it (null when the template is missing). The coin shop and the popups that sell boosters
// or a continue call this when the player lacks the coins.
engine::GameObject* OpenFreeCoinsPopup();

// The play scene's popup when the hint button is pressed with no hints left: ten hints for a
// video of the second network.
class RequestHintController : public engine::Component {
 public:
  engine::ObjectHandle objBtnNo, objBtnYes, objBtnClose, txNotif;
  std::string strNotif1 = "Would you like to get 10 hint time by watch a short video?";
  std::string strNotif3 = "Sorry! The video was skipped, you lose reward!";
  std::string strNotif4 = "You got 10 Hint time!";

  void OnClickBtn_ShowAltVideoAds();
  void OnClickBtn_Close();

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void OnEnable() override;

 private:
  void Outcome(bool finished);
  engine::ChildPaths paths_;
};
