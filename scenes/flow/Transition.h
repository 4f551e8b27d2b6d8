#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

// The fade between two scenes: a coloured layer and the loading picture cover the screen while the
// next scene loads, on a canvas of its own that outlives the load. Into the play scene it also
// shows the guide picture and, once the board shows, opens the level's target popup.
class Transition : public engine::Component {
 public:
  static inline thread_local engine::ObjectHandle m_canvas;
  engine::ObjectHandle m_overlay;

  // Starts a fade to `level`; returns at once, the scene changes later.
  static void LoadLevel(const std::string& level, float duration, engine::Color fadeColor);
  // True while a fade is under way (its canvas exists).
  static bool Running();

  void Awake() override;
};
