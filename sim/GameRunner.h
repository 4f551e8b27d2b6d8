#pragma once
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "sim/BoardActions.h"

// One step of a whole-game script: press a button by its object path, tap a level on the map,
// wait, wait for a scene, move the device clock, read what an object shows, answer the test store's purchase
// dialog (or have the store report its last purchase again), let the bot play the level shown to its end, or
// act on the board of the play scene.
struct GameAction {
  enum class Kind { Button, Level, Wait, Until, Clock, Store, Autoplay, Read, Board, Ad };
  Kind kind = Kind::Wait;
  std::string text;  // the button's path or name, the scene waited for, the store's answer, the policy, the
                     // advert's outcome
  int level = 0;
  double seconds = 0;
  ScenarioAction board;
};

// Parses a JSON array of {"button": "PATH"}, {"level": N}, {"wait": s}, {"until": "SCENE"},
// {"clock": s}, {"store": "accept"|"cancel"|"fail"|"redeliver"}, {"autoplay": "greedy"|"random"},
// {"read": "PATH"} (what an object shows now: a `read` event), {"ad": "finish"|"skip"|"fail"} (what the
// next advert shown does) and the board actions of `play`. On failure returns nullopt and sets `error`.
std::optional<std::vector<GameAction>> ParseGameActions(const std::string& text, std::string& error);

struct GameRunOptions {
  uint64_t seed = 1;
  std::vector<GameAction> actions;
  std::string configJson;                // settings and start options, as `play` takes them (may be empty)
  double maxGameSeconds = 3600;          // a run still going after this much game time is stuck
  engine::ScreenSize screen{720, 1280};  // the device's screen in pixels
  engine::SafeAreaInsets safeArea;       // and what of it notches and bars cover
  std::string serverUrl;                 // the servers' base address instead of the settings' (may be empty)
};

struct GameRunResult {
  int exitStatus = 0;  // 0 done, 1 stuck (time cap), 2 bad input or a button that cannot be pressed
  std::string error;   // one line, for standard error
  double gameSeconds = 0;
  std::string scene;  // the scene shown at the end
};

// Runs the whole game headless from its first scene, as the window program starts it, applying the
// actions through the real pointer input. Writes one JSON event per line to `out`: the board's
// events, scene, transition, popup, closed, notify, buttons, coins, purchase, ad and analytics events, and a
// last `final` line with the player's summary and the scene shown.
GameRunResult RunGame(const GameRunOptions& options, std::ostream& out);
