#pragma once
#include <string>

#include "economy/ads/Promotions.h"
#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The popups that promote the maker's other games: a picture of one game from the promoted list,
// "Yes" to its store page. `native` takes the native-promotion list instead, picked anew each
// time the popup is enabled. With no game to promote the popup does not open.
class AdsGameController : public engine::Component {
 public:
  engine::ObjectHandle picture, title, tagline, yesButton, noButton, closeButton;
  bool native = false;
  PromotedGame shown;

  // Opens the popup template on the popup canvas; null when there is nothing to promote.
  static engine::GameObject* EnableAdsGame(bool native = false);
  void DisableAdsGame();
  void OnClickBtn_Yes();
  void OnClickBtn_No();
  void OnClickBtn_Close();
  // Picks and shows a game; false when the list is empty.
  bool Pick();

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void OnEnable() override;

 private:
  engine::ChildPaths paths_;
};

// The home screen's buttons for the more-games list and the promoted-game popup.
class TheButtonManager : public engine::Component {
 public:
  engine::ObjectHandle moreGameButton, powerGameButton;
  void OnClickBtn_MoreGame();
  void OnClickBtn_PowerGame();
  void Configure(const nlohmann::json& settings) override;
  void Awake() override;

 private:
  engine::ChildPaths paths_;
};

// Placed in the home and map scenes: reports the screen to analytics when the scene starts, and on
// the home screen the player's id to the event service; asks for the home screen's advert and
// hides or shows the banner as the scene wants.
class AnalyticsScreen : public engine::Component {
 public:
  bool home = false;
  bool banner = false;
  void Configure(const nlohmann::json& settings) override;
  void Start() override;
};
