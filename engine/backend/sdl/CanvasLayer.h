#pragma once
#include <memory>
#include <vector>

#include "engine/backend/sdl/RenderLayer.h"

struct SDL_Texture;

namespace engine {
class GameObject;
class Image;
class Text;
class ParticleEffect;
}  // namespace engine

namespace engine::sdl {

class TextRenderer;

// Draws the interface: every active canvas in sortingOrder (ties in the order they were enabled),
// each one's objects depth-first in sibling order, so children cover their parents and later
// siblings cover earlier ones. Images and texts fill their RectTransform's rectangle wherever the
// object's world transform puts it (a canvas is a world object in front of the main camera), so
// a scale tween or an Animator on a popup shows as it would on a sprite.
//
// Particle effects are drawn while they play: those outside any canvas first (over the world's
// sprites, under the interface), the others in their place in their canvas. Their speed and size
// are world units wherever they sit. Each effect's particles are scattered from its own handle,
// so they never draw on the game's random numbers and a replay looks the same.
class CanvasLayer : public RenderLayer {
 public:
  struct Stats {
    int images = 0, texts = 0, particles = 0;
  };

  CanvasLayer();
  ~CanvasLayer() override;
  void Draw(FrameContext& frame) override;
  const Stats& LastStats() const { return stats_; }

 private:
  void DrawObject(FrameContext& frame, GameObject& object);
  void DrawImage(FrameContext& frame, const GameObject& object, const Image& image);
  void DrawText(FrameContext& frame, const GameObject& object, const Text& text);
  void DrawParticles(FrameContext& frame, const GameObject& object, const ParticleEffect& effect);
  void DrawLooseParticles(FrameContext& frame, GameObject& object);
  TextRenderer* Bold(FrameContext& frame);
  SDL_Texture* Dot(FrameContext& frame);

  std::unique_ptr<TextRenderer> bold_;
  bool boldTried_ = false;
  SDL_Texture* dot_ = nullptr;
  void* dotOwner_ = nullptr;
  Stats stats_;
};

}  // namespace engine::sdl
