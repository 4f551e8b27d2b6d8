/*
 * Forwards a press of the button on its object to the board when the configured action is "hint",
 * and ignores other actions.
 */
#include "board/BoardButton.h"

#include <nlohmann/json.hpp>

#include "board/Board.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Button.h"
#include "ui/AnimatedButton.h"

void BoardButton::Configure(const nlohmann::json& s) {
  engine::ReadSetting(s, "action", action);
}

void BoardButton::Start() {
  // Only one of the two is listened to, so a press acts once even if the object carries both.
  if (auto* animated = Object().GetComponent<AnimatedButton>())
    animated->AddListener([this] { Act(); });
  else if (auto* button = Object().GetComponent<engine::Button>())
    button->AddListener([this] { Act(); });
  else
    engine::Log::Warning("board button '" + Object().Name() + "' has no button to listen to");
}

void BoardButton::Act() {
  if (action != "hint") return;
  // Looked up at each press, so the board need not exist at Start.
  if (Board* board = GetWorld().FindComponent<Board>()) board->OnClick_ShowHint();
}
