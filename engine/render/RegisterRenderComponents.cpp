/*
 * Ties string names to the engine's component types through ComponentRegistry, so that a component
 * written as text in a prefab can be matched to its C++ class. The function holds no state of its
 * own and has to run before a lookup by one of these names can succeed.
 */
#include "engine/render/RegisterRenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/input/Camera.h"
#include "engine/input/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Button.h"
#include "engine/render/Canvas.h"
#include "engine/render/CurveAnimation.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectMask2D.h"
#include "engine/render/RectTransform.h"
#include "engine/render/ScrollRect.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void RegisterEngineComponents() {
  // The strings are part of the prefab format: SpriteOfPrefab compares component types with
  // "SpriteRenderer" and "Image", so a name changed here must change there and in the data too.
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
  ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D");
  ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::Register<SpriteMask>("SpriteMask");
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
  ComponentRegistry::Register<RectTransform>("RectTransform");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<Slider>("Slider");
  ComponentRegistry::Register<ScrollRect>("ScrollRect");
  ComponentRegistry::Register<RectMask2D>("RectMask2D");
  ComponentRegistry::Register<Animator>("Animator");
  ComponentRegistry::Register<ParticleEffect>("ParticleEffect");
  ComponentRegistry::Register<CurveAnimation>("CurveAnimation");
}

}  // namespace engine
