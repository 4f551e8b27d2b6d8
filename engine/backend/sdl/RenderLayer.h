#pragma once
#include <optional>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class World;
class Camera;
}  // namespace engine

namespace engine::sdl {

class TextureCache;
class TextRenderer;

// World units -> view pixels through one orthographic camera: the view shows 2 x the camera's
// half-height vertically, centred on the camera; the width follows the view's aspect.
struct Projection {
  float pixelsPerUnit = 1;
  float centreX = 0, centreY = 0;       // camera position in world units
  float halfWidth = 0, halfHeight = 0;  // view half size in pixels

  static Projection Of(const Camera& camera, int viewWidth, int viewHeight);
  Vec2 ToView(Vec3 world) const {
    return {halfWidth + (world.x - centreX) * pixelsPerUnit,
            halfHeight - (world.y - centreY) * pixelsPerUnit};
  }
};

// What a layer gets to draw one frame. The current render target is the view: viewWidth x
// viewHeight drawable pixels holding the reference screen, bars excluded. It is a texture of its
// own, or (`view` null) the window itself when the view fills it on the software renderer; a layer
// that sets another target sets `view` back, which for null is the window.
struct FrameContext {
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* view = nullptr;
  int viewWidth = 0, viewHeight = 0;
  float pixelsPerReference = 1;  // view pixels per reference-screen pixel (the Screen service's units)
  World* world = nullptr;
  TextureCache* textures = nullptr;
  TextRenderer* text = nullptr;  // null when no font was found
  bool software = false;         // the renderer draws on the processor
  // Blended pictures go through our own blending (BlendIntoTarget) where it reaches the target,
  // and through SDL's blitter elsewhere.
  bool blendOnCpu = false;
  std::optional<Projection> camera;   // the main camera's, when the world has one
  Color background = Color::Black();  // what the view is cleared to
  // The view starts the frame holding the last one: it is cleared before the first layer draws,
  // unless that layer's first picture covers it whole and opaque (clearing 3.5 MB of pixels to
  // paint over every one of them costs a good share of a frame without a GPU).
  bool viewCleared = false;

  Vec2 ReferenceToView(Vec2 reference) const { return reference * pixelsPerReference; }
  void ClearView();
};

// One pass of the frame's drawing, in the order of its rank (lower first): the world's sprites
// (rank 0), then canvases and their widgets, then overlays (debug text, the keyboard cursor).
// Later drawing code (canvases, images, texts, buttons, particles) plugs in as further layers.
class RenderLayer {
 public:
  virtual ~RenderLayer() = default;
  virtual void Draw(FrameContext& frame) = 0;
};

namespace rank {
constexpr int kWorld = 0;
constexpr int kCanvas = 100;
constexpr int kOverlay = 1000;
}  // namespace rank

}  // namespace engine::sdl
