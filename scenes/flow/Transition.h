#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

// The fade between two scenes: a coloured layer and the loading picture cover the screen while the
// next scene loads, on a canvas of its own that outlives the load. Into the play scene it also
// shows the guide picture and, once the board shows, opens the level's target popup.
class Transition : public engine::Component {
 public:
  static inline thread_local engine::ObjectHandle m_canvas;
  engine::ObjectHandle m_overlay;

  // The fade's canvas is drawn above every other one (the guide picture's excepted, which shows
  // over the fade) and its layer takes every press while it exists.
  static constexpr int kSortingOrder = 1000;
  static constexpr float kPlayHalfDuration = 0.15f;
  static constexpr float kPlayRestTime = 0.6f;

  // Opens the target popup of the board on the object "Board" of the new play scene. The board
  // sets it when its components are registered; this folder cannot see the board.
  static inline std::function<void(engine::GameObject& board)> openTargetPopup;

  // Starts a fade to `level`; returns at once, the scene changes later. A request made while a
  // fade is under way is dropped: the screen is covered, so only code (never a tap) can ask, and
  // two fades would load two scenes over each other.
  static void LoadLevel(const std::string& level, float duration, engine::Color fadeColor);
  // True while a fade is under way (its canvas exists).
  static bool Running();
  // Emits the "scene" event of every scene `world` loads without a fade (a fade emits its own
  // when it ends). Called once per world by the start-up.
  static void ReportSceneLoads(engine::World& world);

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Sequence Fade(std::string level, float duration, engine::Color fadeColor);
  engine::Sequence FadeIn();
  engine::Sequence FadeOut(bool hideGuide);
  void BuildLayers(engine::Color fadeColor);
  void SetAlpha(float alpha);
  void ReportShown();

  std::string level_;
  engine::ObjectHandle loadingImage_;
  float time = 0;          // elapsed time of the current phase
  float halfDuration = 0;  // length of one fade phase
  float restTime = 0;      // extra hold after the play scene has loaded
  bool loaded_ = false, reported_ = false;
};
