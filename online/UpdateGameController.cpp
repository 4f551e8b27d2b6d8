/*
 * Compares the code at the end of the running app's version setting with the published one, and
 * shows an update button, plus a one-time prompt, when the published code is higher. Awake finds
 * both objects and hides them, so Start only has to reveal what applies. Start reads the
 * ControllerServer's values once; later changes to them are not picked up here.
 */
#include "online/UpdateGameController.h"

#include <charconv>

#include "config/ConfigGameManager.h"
#include "data/ProfileConfig.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Preferences.h"
#include "online/ControllerServer.h"
#include "online/ScreenBindings.h"

// Reads what follows the first dash, with spaces trimmed: "1.1.01 - 12" leaves "12" and gives 12.
int UpdateGameController::VersionCode(const std::string& version) {
  const auto dash = version.find('-');
  if (dash == std::string::npos) return 0;
  std::string_view code(version);
  code.remove_prefix(dash + 1);
  while (!code.empty() && code.front() == ' ') code.remove_prefix(1);
  while (!code.empty() && code.back() == ' ') code.remove_suffix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(code.data(), code.data() + code.size(), value);
  // The number must fill the whole remainder, so "12b", an empty rest or a value too large for int
  // gives 0.
  return ec == std::errc() && end == code.data() + code.size() ? value : 0;
}

void UpdateGameController::Awake() {
  paths_.Bind(Object(), "updateButton", button_);
  paths_.Bind(Object(), "prompt", prompt_);
  screen::OnPress<UpdateGameController>(*this, paths_, "updateButton",
                                        [](UpdateGameController& u) { u.OnClickBtn_UPDATEGAME(); });
  screen::OnPress<UpdateGameController>(*this, paths_, "updateNowButton",
                                        [](UpdateGameController& u) { u.OnClickBtnPopup_UpdateNow(); });
  screen::OnPress<UpdateGameController>(*this, paths_, "noThanksButton",
                                        [](UpdateGameController& u) { u.OnClickBtnPopup_NoThanks(); });
  screen::SetActive(button_, false);
  screen::SetActive(prompt_, false);
}

void UpdateGameController::Start() {
  const std::string& current = ProfileConfig().strAppVersion_AND;
  const ControllerServer* server = engine::Find<ControllerServer>();
  // Without a ControllerServer the published code is 1, so a running code of 1 or more keeps the
  // button hidden.
  const std::string name = server ? server->m_strServerVersion_AND : "1.1.01";
  const int published = server ? server->m_iServerVersionCode_AND : 1;
  const int code = VersionCode(current);
  if (code >= published) {
    screen::SetActive(button_, false);
    return;
  }
  const std::string latest = name + " - " + std::to_string(published);
  auto text = [&](const char* key, const std::string& value) {
    screen::SetText(paths_.Find(Object(), key), value);
  };
  text("currentVersion", current);
  text("latestVersion", latest);
  // Running code 12 against published code 15 shows "3".
  text("updateCount", std::to_string(published - code));
  screen::SetActive(button_, true);
  // Each published version prompts once per device.
  const std::string shown = name + "_" + std::to_string(published);
  // The button is already visible at this point, so a device that has seen the prompt still gets
  // the button.
  if (engine::Preferences::GetInt(shown, 0) != 0) return;
  text("promptCurrentVersion", current);
  text("promptLatestVersion", latest);
  screen::SetActive(prompt_, true);
  // Stored when the prompt appears, not when it is answered, so leaving the game without choosing
  // also counts as shown.
  engine::Preferences::SetInt(shown, 1);
}

void UpdateGameController::OnClickBtn_UPDATEGAME() {
  screen::ButtonSound();
  screen::OpenStorePage(engine::DeviceInfo::PackageIdentifier());
}

void UpdateGameController::OnClickBtnPopup_UpdateNow() {
  screen::ButtonSound();
  screen::OpenStorePage(engine::DeviceInfo::PackageIdentifier());
  screen::SetActive(prompt_, false);
}

void UpdateGameController::OnClickBtnPopup_NoThanks() {
  screen::ButtonSound();
  screen::SetActive(prompt_, false);
}
