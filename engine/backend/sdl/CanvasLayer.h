#pragma once
#include <SDL_rect.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/backend/sdl/RenderLayer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class ParticleEffect;
}  // namespace engine

namespace engine::sdl {

class TextRenderer;
struct TextBlock;

// Draws the interface: every active canvas in sortingOrder (ties in the order they were enabled),
// each one's objects depth-first in sibling order, so children cover their parents and later
// siblings cover earlier ones. Images and texts fill their RectTransform's rectangle wherever the
// object's world transform puts it (a canvas is a world object in front of the main camera), so
// a scale tween or an Animator on a popup shows as it would on a sprite.
//
// A RectMask2D clips what is below it to its rectangle (nested ones to their overlap). Anything
// wholly outside the view or its mask is skipped on a rectangle check before any texture or text
// work, and each object's transform is built once on the way down, so a long scrolled list costs
// little for the part of it that is out of sight. Text layouts (wrapping, best fit) are kept per
// label until what they depend on changes.
//
// Particle effects are drawn while they play: those outside any canvas first (over the world's
// sprites, under the interface), the others in their place in their canvas. Their speed and size
// are world units wherever they sit. Each effect's particles are scattered from its own handle,
// so they never draw on the game's random numbers and a replay looks the same. Without a GPU a
// particle is a whole-pixel picture at its whole-pixel diameter (a dot made for that diameter, or
// the sprite rastered at it), copied unscaled: a burst's few hundred small scaled copies would
// otherwise cost more than all the board's pictures.
class CanvasLayer : public RenderLayer {
 public:
  struct Stats {
    int images = 0, texts = 0, particles = 0;
    int culled = 0;  // images and texts skipped as out of sight
  };
  // A 2D transform from an object's own space to the world: x' = a x + c y + tx, y' = b x + d y + ty.
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  };

  CanvasLayer();
  ~CanvasLayer() override;
  void Draw(FrameContext& frame) override;
  const Stats& LastStats() const { return stats_; }

 private:
  struct TextLayoutKey {
    std::string text;
    int px = 0, minPx = 0;
    float width = 0, height = 0, lineSpacing = 1;
    bool wrap = false, bestFit = false, bold = false;
    bool operator==(const TextLayoutKey&) const = default;
  };
  struct CachedLayout;

  void DrawObject(FrameContext& frame, GameObject& object, const Affine& parent, const SDL_Rect& clip,
                  bool clipped);
  void DrawImage(FrameContext& frame, const Affine& m, const RectTransform& rect, const Image& image,
                 const SDL_Rect& clip);
  void DrawText(FrameContext& frame, const Affine& m, const RectTransform& rect, const Text& text,
                const SDL_Rect& clip);
  const TextBlock& LayoutOf(TextRenderer& font, const Text& text, TextLayoutKey key);
  void DrawParticles(FrameContext& frame, const GameObject& object, const ParticleEffect& effect);
  void DrawLooseParticles(FrameContext& frame, GameObject& object);
  TextRenderer* Bold(FrameContext& frame);
  SDL_Texture* Dot(FrameContext& frame);
  struct SizedDot;
  const SizedDot* DotOfSide(FrameContext& frame, int side);

  std::unique_ptr<TextRenderer> bold_;
  bool boldTried_ = false;
  SDL_Texture* dot_ = nullptr;
  void* dotOwner_ = nullptr;
  // Dots at whole-pixel diameters for the software renderer, by diameter; dotsOwner_ made them.
  std::unordered_map<int, std::unique_ptr<SizedDot>> dots_;
  SDL_Renderer* dotsOwner_ = nullptr;
  Stats stats_;
  std::unordered_map<uint64_t, std::unique_ptr<CachedLayout>> layouts_;  // by the Text's handle
  std::unordered_set<const GameObject*> looseBranches_;  // this frame: objects over a playing effect
  uint64_t frame_ = 0;
};

}  // namespace engine::sdl
