#pragma once

namespace engine {

class World;

// The device's back key (Escape on the desktop) and the application's wish to quit, as game code
// polls them once per frame. The backend presses; a press is seen during exactly one frame, by
// every component that looks, so the topmost screen decides what back means (close a popup, leave
// the map, ask before quitting).
class KeyInput {
 public:
  explicit KeyInput(World& world);

  bool BackPressed() const { return back_; }  // pressed this frame
  void PressBack() { ++pendingBack_; }
  // A press taken by one screen, so the screens under it do not act on it too.
  void UseBack() { back_ = false; }

  // The game asks to end (the player confirmed quitting); the runtime stops after this frame.
  void RequestQuit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }

  void BeginFrame();

 private:
  int pendingBack_ = 0;
  bool back_ = false;
  bool quit_ = false;
};

}  // namespace engine
