#pragma once
#include <map>
#include <string>

namespace engine::sdl {

class SdlRuntime;

// Writes to the log where the interface's buttons and texts are in the window, each time one
// appears, moves or goes: "ui button CanvasUITop/Booster/Single Booster at (x, y) size w x h" in
// window coordinates, and "ui gone <path>". The rectangle is the part that shows (engine's
// ScreenRect: cut by masks and the window), so an object scrolled out of view goes and one
// scrolled in appears. It tells a test or a tool where to press and where to
// read. A move of a few pixels (a punch, a pulse) is not news. What a text says is for the screen to show, so
// it is not written.
class LayoutReport {
 public:
  struct Shown {
    const char* kind;  // "button" or "text"
    long x, y, w, h;   // window coordinates, top-left corner and size
  };
  explicit LayoutReport(SdlRuntime& runtime) : runtime_(runtime) {}
  // Compares the interface with the last report; call once per frame after drawing.
  void Update();

 private:
  SdlRuntime& runtime_;
  std::map<std::string, Shown> shown_;  // path -> what was last written for it
};

}  // namespace engine::sdl
