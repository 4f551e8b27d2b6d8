#include "board/BoardButton.h"

#include <nlohmann/json.hpp>

#include "board/Board.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/World.h"

void BoardButton::Configure(const nlohmann::json& s) { engine::ReadSetting(s, "action", action); }

void BoardButton::OnPointerDown() {
  if (action != "skip") return;
  if (Board* board = GetWorld().FindComponent<Board>()) board->m_bSkipedLevelCompleteProgress = true;
}

void BoardButton::OnPointerClick() {
  if (action != "hint") return;
  if (Board* board = GetWorld().FindComponent<Board>()) board->OnClick_ShowHint();
}
