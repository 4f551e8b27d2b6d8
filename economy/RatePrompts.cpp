/*
 * Asks the player to rate the game and opens a feedback mail. The rate buttons and both prompts
 * end in OpenStorePage, which opens the game's own store page and, if given a name, sends a design
 * event built by EventFor. RatePopup waits after Start and then lets CheckShow decide from the
 * configuration whether its panel appears, while MenuRate records the player's Yes or Never in the
 * preferences. TheEmailController gathers player, level and device details into a mailto address
 * and shows its hint once, guarded by a stored flag.
 */
#include "economy/RatePrompts.h"

#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "board/LevelLoader.h"
#include "config/ConfigGameManager.h"
#include "data/ClientGameController.h"
#include "data/PlayerUserInfor.h"
#include "economy/ads/Analytics.h"
#include "economy/ads/ConfigAdsManager.h"
#include "economy/ads/Promotions.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Animator.h"
#include "scenes/MapButtons.h"

namespace {

void Click() {
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
}
void SetActive(engine::ObjectHandle h, bool active) {
  if (engine::GameObject* o = h.Get()) o->SetActive(active);
}

// Escaped as a form value would be, then "+" (which mail programs keep as a plus) as %20.
std::string MailEscape(const std::string& text) {
  // Cuts off the "=" that the form pair puts before its value, leaving just the encoded text.
  std::string escaped = engine::HttpClient::EncodeForm({{"", text}}).substr(1);
  std::string out;
  // A plus typed in the text is already %2B here, so a "+" that is left stands for a space: "a
  // b+c" becomes "a+b%2Bc" and then "a%20b%2Bc".
  for (char c : escaped) out += c == '+' ? std::string("%20") : std::string(1, c);
  return out;
}

}  // namespace

namespace rate {

int CurrentLevel() {
  // Without a level loader the level is 0, which then shows up in event names as LEVEL_0 and in
  // the feedback mail.
  return LevelLoader::instance ? LevelLoader::instance->level : 0;
}

void OpenStorePage(const std::string& designEvent) {
  Click();
  engine::UrlOpener::Open(Promotions::StorePage(engine::DeviceInfo::PackageIdentifier()));
  if (!designEvent.empty())
    if (Analytics* a = engine::Find<Analytics>()) a->Design(designEvent);
}

std::string FeedbackMailUrl(const std::string& address, const std::string& appName,
                            const std::string& version, int level, const std::string& indexId,
                            const std::string& scene, const std::string& package, const std::string& model,
                            const std::string& system) {
  const std::string subject = "[QVS Feedback] " + appName + " - FeedBack";
  // Ten newlines put the details below an empty space at the top of the mail.
  std::string body(10, '\n');
  body += "Current Level: " + std::to_string(level) + "\n";
  body += "Current IndexID: " + indexId + "\n";
  body += "Current Scene: " + scene + "\n";
  body += "Game Name: " + appName + "\n";
  body += "Game package: " + package + "\n";
  body += "Version: " + version + "\n";
  body += "Model: " + model + "\n";
  body += "System Version: " + system + "\n";
  // Subject and body are escaped one by one, so the "?", "&" and "=" that join the parts stay
  // literal while an "&" inside the app's name cannot start a new field.
  return "mailto:" + address + "?subject=" + MailEscape(subject) + "&body=" + MailEscape(body);
}

}  // namespace rate

std::string RateButton::EventFor(const std::string& place, int level) {
  // Used by every place but home: "ask_play" at level 7 gives
  // "CLICK_RATE:ASK_MENU_PLAYSCENE:LEVEL_7".
  const std::string l = ":LEVEL_" + std::to_string(level);
  if (place == "home") return "CLICK_RATE:HOME_SCENE";
  if (place == "map") return "CLICK_RATE:MAP_SCENE" + l;
  if (place == "pause") return "CLICK_RATE:MENU_PAUSE" + l;
  if (place == "win") return "CLICK_RATE:MENU_WIN" + l;
  if (place == "ask_map") return "CLICK_RATE:ASK_MENU_MAPSCENE" + l;
  if (place == "ask_play") return "CLICK_RATE:ASK_MENU_PLAYSCENE" + l;
  // An unknown place gives an empty name, with which OpenStorePage still opens the page but sends
  // no event.
  return {};
}

void RateButton::Configure(const nlohmann::json& s) {
  engine::ReadSetting(s, "place", place);
}

void RateButton::Awake() {
  // The name is built at the press, not in Awake, so it carries the level current at that moment.
  ListenToButton(&Object(), [this] { rate::OpenStorePage(EventFor(place, rate::CurrentLevel())); });
}

void RatePopup::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
  engine::ReadSetting(s, "delaySeconds", delaySeconds);
}

void RatePopup::Awake() {
  paths_.Bind(Object(), "PanelRate", PanelRate);
  paths_.Bind(Object(), "rateButton", rateButton);
  paths_.Bind(Object(), "laterButton", laterButton);
  ListenToButton(rateButton, [this] { RateGame_AskMenu(); });
  ListenToButton(laterButton, [this] {
    Click();
    SetActive(PanelRate, false);
  });
}

void RatePopup::Start() {
  // Hidden before the wait begins, so the panel stays out of sight until CheckShow allows it,
  // however the template left it.
  SetActive(PanelRate, false);
  StartSequence(Later(), "RatePopup");
}

engine::Sequence RatePopup::Later() {
  co_await engine::Seconds(delaySeconds);
  CheckShow();
}

void RatePopup::CheckShow() {
  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  // The remote switch comes first: without a configuration, or with the switch off, neither the
  // rule nor the session flag is looked at.
  if (!config || !config->bMapScene_Show_MenuRate) return;
  if (!rate::MapPanelDue(config->m_iNumLevelPlayed, config->iMapScene_ShowRate_TimeNumber,
                         rate::CurrentLevel(), config->iMinLevel_ShowRate))
    return;
  // Model 1 limits the panel to once a session. The flag is kept on ConfigAdsManager rather than
  // here, so another RatePopup sees it too; without that manager the panel is not shown. Other
  // models skip this check and rely on the rule alone.
  if (config->iMapScene_Show_Model == 1) {
    ConfigAdsManager* ads = engine::Find<ConfigAdsManager>();
    if (!ads || ads->m_bIsShowRateThisSession) return;
    ads->m_bIsShowRateThisSession = true;
  }
  if (engine::GameObject* panel = PanelRate.Get()) {
    panel->SetActive(true);
    panel->SetAsLastSibling();
  }
}

// The panel's buttons send no event of their own.
void RatePopup::Rate1Game() {
  rate::OpenStorePage({});
}
// Unlike Rate1Game, also hides the panel once the store page has been asked for.
void RatePopup::RateGame_AskMenu() {
  rate::OpenStorePage({});
  SetActive(PanelRate, false);
}

void MenuRate::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
}

void MenuRate::Awake() {
  paths_.Bind(Object(), "yesButton", yesButton);
  paths_.Bind(Object(), "noButton", noButton);
  paths_.Bind(Object(), "closeButton", closeButton);
  paths_.Bind(Object(), "neverButton", neverButton);
  ListenToButton(yesButton, [this] { OnClickBtnYes(); });
  ListenToButton(noButton, [this] { OnClickBtnNo(); });
  ListenToButton(closeButton, [this] { OnClickBtnClose(); });
  ListenToButton(neverButton, [this] { OnClickBtnNerver(); });
}

void MenuRate::OnEnable() {
  // Repeated on each enabling, because siblings added while the menu was hidden would otherwise
  // come after it.
  Object().SetAsLastSibling();
}

void MenuRate::Hide() {
  Object().SetActive(false);
}

void MenuRate::OnClickBtnYes() {
  // Records the press on Yes, not a rating actually given; the game does not learn here what
  // happens on the store page.
  engine::Preferences::SetInt("Rated", 1);
  rate::OpenStorePage(RateButton::EventFor("ask_play", rate::CurrentLevel()));
  Hide();
}
// No and Close store nothing, so neither leaves a mark in the preferences as Yes and Never do.
void MenuRate::OnClickBtnNo() {
  Click();
  Hide();
}
void MenuRate::OnClickBtnClose() {
  Click();
  Hide();
}
void MenuRate::OnClickBtnNerver() {
  Click();
  // The key's spelling is part of the saved data: changing it would lose the choice already stored
  // on players' devices.
  engine::Preferences::SetInt("SetNerverRate", 1);
  Hide();
}

void TheEmailController::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
  engine::ReadSetting(s, "supportAddress", supportAddress);
}

void TheEmailController::Awake() {
  paths_.Bind(Object(), "sendButton", sendButton);
  paths_.Bind(Object(), "animReport", animReport);
  paths_.Bind(Object(), "closeButton", closeButton);
  paths_.Bind(Object(), "panel", panel);
  ListenToButton(sendButton, [this] { OnClickBtn_SendFeedback(); });
  ListenToButton(closeButton, [this] { OnClickBtn_Close(); });
}

void TheEmailController::Start() {
  SetActive(animReport, false);
  StartSequence(HintLater(), "Hint");
}

engine::Sequence TheEmailController::HintLater() {
  co_await engine::Seconds(3.0);
  // Any value but 0 means the hint has had its turn. The flag is written before the hint appears,
  // so a scene left during the animation does not bring it back.
  if (engine::Preferences::GetInt("OpenAppFirstTime", 0) != 0) co_return;
  engine::Preferences::SetInt("OpenAppFirstTime", 1);
  SetActive(animReport, true);
  if (auto* animator = engine::ComponentOf<engine::Animator>(animReport)) animator->Play("Hide_NotifReport");
}

void TheEmailController::OnClickBtn_SendFeedback() {
  Click();
  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  const ClientGameController* client = engine::Find<ClientGameController>();
  // With no player record the id is left empty and the mail still opens; a missing configuration
  // likewise leaves the name and version empty.
  const std::string indexId = client && client->pMe ? std::to_string(client->pMe->iIndex_Id) : std::string();
  engine::UrlOpener::Open(
      rate::FeedbackMailUrl(supportAddress, config ? config->strAppName : "",
                            config ? config->strAppVersion_AND : "", rate::CurrentLevel(), indexId,
                            GetWorld().Scenes().ActiveScene(), engine::DeviceInfo::PackageIdentifier(),
                            engine::DeviceInfo::DeviceModel(), engine::DeviceInfo::OperatingSystem()));
}

void TheEmailController::OnClickBtn_Close() {
  Click();
  SetActive(panel, false);
}
