#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/Image.h"
#include "engine/backend/sdl/RenderLayer.h"
#include "engine/backend/sdl/ViewFit.h"
#include "engine/core/World.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace engine::sdl {

class SpriteLayer;
class CanvasLayer;
class TextureCache;
class TextRenderer;

enum class Key { Unknown, Escape, Left, Right, Up, Down, Enter, Space, F3 };
struct KeyEvent {
  Key key = Key::Unknown;
  bool down = true;
  bool repeat = false;
};

// The engine in a window: one world, drawn every frame through its main camera into a portrait
// view letterboxed in a resizable window, with mouse, touch and keys fed into the engine's input.
// The game sees only the reference screen (720 x 1280 unless set otherwise): the Screen service
// keeps that size, and pointer positions arrive in its pixels whatever the window's size or
// density, so Camera::ScreenToWorldPoint means the same thing as headless.
class SdlRuntime {
 public:
  struct Options {
    std::string title = "TELLIMOOR";
    int referenceWidth = 720, referenceHeight = 1280;
    // Window size in window coordinates; 0 x 0: the reference size, shrunk to fit the display.
    int windowWidth = 0, windowHeight = 0;
    bool resizable = true;
    bool hidden = false;
    bool software = false;  // the software renderer, which needs no GPU (tests, screenshots, benchmarks)
    // With the software renderer, blend pictures with our own vector code instead of SDL's
    // per-pixel blitter (several times faster); off only to compare the two.
    bool blendOnCpu = true;
    bool vsync = true;
    int maxFps = 60;  // Run() never goes faster; 0 for no cap
    uint64_t seed = 1;
    // Rasterise every sprite the frame it is first drawn, however long that takes: pictures that
    // must not depend on the machine's speed (tests, screenshots). Play keeps a per-frame budget.
    bool rasterEverything = false;
    // Where SVG rasters are kept from one run to the next (see RasterCache); empty: not kept. The
    // game keeps them in the cache directory; tests that do not look at the cache keep none.
    std::filesystem::path rasterCache;
  };
  struct FrameTimes {
    double update = 0, draw = 0;  // seconds of CPU (wall) time of the last frame's parts
  };

  // Opens the window; null with `error` set when there is no display or renderer to be had.
  static std::unique_ptr<SdlRuntime> Create(const Options& options, std::string& error);
  ~SdlRuntime();
  SdlRuntime(const SdlRuntime&) = delete;
  SdlRuntime& operator=(const SdlRuntime&) = delete;

  World& GetWorld() { return world_; }
  const Options& GetOptions() const { return options_; }
  const ViewFit& Fit() const { return fit_; }
  std::string RendererName() const;
  SDL_Renderer* Renderer() const { return renderer_; }
  TextureCache& Textures() { return *textures_; }
  TextRenderer* Text() { return text_.get(); }
  SpriteLayer& Sprites() { return *sprites_; }
  CanvasLayer& Canvases() { return *canvases_; }

  // Drawing passes in rank order (see RenderLayer); the runtime keeps ownership of added layers.
  template <class T, class... Args>
  T& AddLayer(int layerRank, Args&&... args) {
    auto layer = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *layer;
    Insert(layerRank, std::move(layer));
    return ref;
  }
  // Key presses before the runtime's own handling (Escape is the back key, F3 the frame-time
  // overlay); a listener returning true consumes one.
  void AddKeyListener(std::function<bool(const KeyEvent&)> listener) {
    keyListeners_.push_back(std::move(listener));
  }
  // Called after the events of a frame are read and before the world steps.
  void AddFrameListener(std::function<void()> listener) { frameListeners_.push_back(std::move(listener)); }

  // Reads the window's events; false once the window is closed or the game asked to quit
  // (KeyInput::RequestQuit).
  bool PumpEvents();
  void HandleEvent(const SDL_Event& event);
  bool QuitRequested();
  void RequestQuit() { quit_ = true; }

  // One frame: events already read, frame listeners, a world step of `dt`, drawing, presenting.
  void Frame(float dt, double realDt = -1);
  // Draws the world as it is now and presents it, without stepping.
  void Draw();
  // Real-time loop until the window closes or the game quits: the step is the time since the
  // previous frame (at most 0.1 s, so a stall does not fast-forward the game), presented with vsync
  // when the renderer has it and never faster than maxFps. At rest (no event, nothing scheduled)
  // the frame is not drawn again and the loop sleeps until an event or the next scheduled moment.
  // Ends with Shutdown.
  void Run();
  // Writes what the player's files still lack; a program that steps frames itself calls it last.
  void Shutdown();
  const FrameTimes& LastFrameTimes() const { return times_; }

  // The view as last drawn, in drawable pixels (no bars).
  Image Capture();
  bool SaveScreenshot(const std::filesystem::path& file);

  // Resizes the window as a user dragging its border would; the view refits on the next events.
  void SetWindowSize(int width, int height);

  // Window coordinates -> reference-screen pixels (the Screen service's and the pointer's).
  Vec2 WindowToReference(Vec2 window) const;
  // Cell size helpers for overlays and tests: a world point in window coordinates.
  Vec2 WorldToWindow(Vec3 world);
  // Reference-screen pixels -> window coordinates.
  Vec2 ReferenceToWindow(Vec2 reference) const;

  bool ShowingDebugOverlay() const { return debugOverlay_; }
  void SetDebugOverlay(bool on) { debugOverlay_ = on; }

 private:
  explicit SdlRuntime(const Options& options);
  bool Open(std::string& error);
  void UpdateFit();
  void Insert(int layerRank, std::unique_ptr<RenderLayer> layer);
  void OnKey(const KeyEvent& e);
  void DrawDebugOverlay(FrameContext& frame);
  void WarmPictures(const FrameContext& frame);

  Options options_;
  World world_;
  bool sdlInitialised_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* view_ = nullptr;
  bool software_ = false;
  bool direct_ = false;  // the last frame was drawn straight into the window, not into view_
  ViewFit fit_;
  int windowWidth_ = 0, windowHeight_ = 0;
  int drawableWidth_ = 0, drawableHeight_ = 0;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<TextRenderer> text_;
  SpriteLayer* sprites_ = nullptr;
  CanvasLayer* canvases_ = nullptr;
  struct RankedLayer {
    int layerRank;
    std::unique_ptr<RenderLayer> layer;
  };
  std::vector<RankedLayer> layers_;
  std::vector<std::function<bool(const KeyEvent&)>> keyListeners_;
  std::vector<std::function<void()>> frameListeners_;
  bool quit_ = false;
  bool eventsSinceFrame_ = false;
  bool debugOverlay_ = false;
  int64_t touchFinger_ = -1;  // the finger acting as the pointer, -1 when none is down
  FrameTimes times_;
  double fpsWindowStart_ = 0;
  int fpsFrames_ = 0;
  float fps_ = 0;
};

}  // namespace engine::sdl
