#pragma once
#include <string>

#include "economy/ads/RateRules.h"
#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

// The rate prompts: the store page of the game from the rate buttons, the map's rate panel and the
// play scene's rate menu after chosen levels, and the feedback mail with the device's details.
namespace rate {
// Opens the game's store page and sends `designEvent` (none when empty).
void OpenStorePage(const std::string& designEvent);
// The current level as the level reader has it.
int CurrentLevel();
// "mailto:ADDRESS?subject=...&body=..." with the device details, escaped for a mail address.
std::string FeedbackMailUrl(const std::string& address, const std::string& appName,
                            const std::string& version, int level, const std::string& indexId,
                            const std::string& scene, const std::string& package, const std::string& model,
                            const std::string& system);
}  // namespace rate

// A rate button of a menu: its place names the design event (home, map, pause, win, ask_map).
class RateButton : public engine::Component {
 public:
  std::string place = "home";
  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  // "CLICK_RATE:HOME_SCENE", "CLICK_RATE:MAP_SCENE:LEVEL_12", ...
  static std::string EventFor(const std::string& place, int level);
};

// The map's rate panel, due by the remote configuration's rule 2 s after the map opens.
class RatePopup : public engine::Component {
 public:
  engine::ObjectHandle PanelRate, rateButton, laterButton;
  float delaySeconds = 2;
  void Rate1Game();
  void RateGame_AskMenu();
  // Applies the rule now (the map's arrival calls it after the delay).
  void CheckShow();
  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;

 private:
  engine::Sequence Later();
  engine::ChildPaths paths_;
};

// The play scene's rate menu after a win of a listed level.
class MenuRate : public engine::Component {
 public:
  engine::ObjectHandle yesButton, noButton, closeButton, neverButton;
  void OnClickBtnYes();
  void OnClickBtnNo();
  void OnClickBtnClose();
  void OnClickBtnNerver();
  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void OnEnable() override;

 private:
  void Hide();
  engine::ChildPaths paths_;
};

// The feedback button: a mail to the support address with the device details, and a hint shown
// once per installation.
class TheEmailController : public engine::Component {
 public:
  std::string supportAddress = "support@tellimoor.test";
  engine::ObjectHandle sendButton, animReport, closeButton, panel;
  void OnClickBtn_SendFeedback();
  void OnClickBtn_Close();
  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;

 private:
  engine::Sequence HintLater();
  engine::ChildPaths paths_;
};
