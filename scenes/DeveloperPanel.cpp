/*
 * Collects digits in a string and turns them into a number when an action asks for it. Type and
 * Delete edit the string and redraw the field, while SetLevel and AddCoins parse it through Value,
 * save through GameData and report what GameData then returns. The digits stay after an action, so
 * a second press applies the same number again.
 */
#include "scenes/DeveloperPanel.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "config/ConfigGameManager.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "ui/AnimatedButton.h"

void DeveloperPanel::Awake() {
  paths_.Bind(Object(), "field", field_);
  paths_.Bind(Object(), "status", status_);
  // The listeners keep a Ref instead of this and resolve it on every press, so a press after the
  // panel is gone does nothing.
  const engine::Ref<DeveloperPanel> self(this);
  auto bind = [&](const std::string& key, auto action) {
    engine::ObjectHandle button;
    paths_.Bind(Object(), key, button);
    if (auto* b = engine::ComponentOf<AnimatedButton>(button))
      b->AddListener([self, action] {
        if (DeveloperPanel* panel = self.Get()) action(*panel);
      });
  };
  // The keypad's keys are "Key0" … "Key9" under the "keypad" object.
  engine::ObjectHandle keypad;
  paths_.Bind(Object(), "keypad", keypad);
  if (engine::GameObject* pad = keypad.Get())
    for (char d = '0'; d <= '9'; ++d)
      if (engine::GameObject* key = pad->FindChild(std::string("Key") + d))
        if (auto* b = key->GetComponent<AnimatedButton>())
          b->AddListener([self, d] {
            if (DeveloperPanel* panel = self.Get()) panel->Type(d);
          });
  bind("delete", [](DeveloperPanel& p) { p.Delete(); });
  bind("setLevel", [](DeveloperPanel& p) { p.SetLevel(); });
  bind("addCoins", [](DeveloperPanel& p) { p.AddCoins(); });
  bind("home", [](DeveloperPanel& p) { p.Home(); });
  Show();
}

void DeveloperPanel::Type(char digit) {
  if (digit < '0' || digit > '9' || number.size() >= kMaxDigits) return;
  number += digit;
  Show();
}

void DeveloperPanel::Delete() {
  if (!number.empty()) number.pop_back();
  Show();
}

std::optional<int> DeveloperPanel::Value() const {
  int value = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  // from_chars stops at the first character that is not a digit without an error, so the end check
  // is what rejects "12a". Leading zeros are fine: "007" gives 7.
  if (number.empty() || ec != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return value;
}

void DeveloperPanel::SetLevel() {
  const auto value = Value();
  if (!value) return;
  if (*value < 1 || *value > ConfigGameManager::MAX_LEVEL) {
    Report("no level " + number + " (1 to " + std::to_string(ConfigGameManager::MAX_LEVEL) + ")");
    return;
  }
  GameData::SaveLevelActive(*value);
  Report("level " + std::to_string(GameData::GetLevelActive()) + " unlocked");
}

void DeveloperPanel::AddCoins() {
  const auto value = Value();
  if (!value) return;
  // Summed in 64 bits, since 2147483000 + 999 would overflow a 32-bit int. The total is then
  // capped at 2147483647 before it is saved.
  const std::int64_t sum = static_cast<std::int64_t>(GameData::GetPlayerCoin()) + *value;
  GameData::SavePlayerCoin(
      static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max())));
  Report(std::to_string(GameData::GetPlayerCoin()) + " coins");
}

void DeveloperPanel::Home() {
  GetWorld().Scenes().Load("1.HomeScene");
}

void DeveloperPanel::Show() {
  if (auto* text = engine::ComponentOf<engine::Text>(field_)) text->text = number;
}

void DeveloperPanel::Report(const std::string& line) {
  engine::Log::Info("developer panel: " + line);
  if (auto* text = engine::ComponentOf<engine::Text>(status_)) text->text = line;
}
