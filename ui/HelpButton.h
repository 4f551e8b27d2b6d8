#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/render/PointerHandler.h"

class HelpPopup;
namespace engine {
class GameObject;
class World;
}  // namespace engine

// A button of a tutorial panel ("next" or "skip"): it tells the panel (HelpPopup, on an object
// above it) when it is pressed, released and clicked, and gives a little squash when pressed.
class HelpButton : public engine::Component, public engine::PointerHandler {
 public:
  std::string action = "next";

  void OnPointerDown() override;
  void OnPointerUp() override;
  void OnPointerClick() override;
  void Configure(const nlohmann::json& settings) override;

 private:
  bool Skip() const { return action == "skip"; }
  HelpPopup* Panel() const;
};

// The "next" button of the tutorial panel showing now, where a player could press it; null when no
// panel waits for one. The board takes no swap while such a panel shows.
engine::GameObject* PressableNextButton(engine::World& world);
