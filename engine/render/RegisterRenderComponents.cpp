#include "engine/render/RegisterRenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/input/Camera.h"
#include "engine/input/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void RegisterEngineComponents() {
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
  ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D");
  ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::Register<SpriteMask>("SpriteMask");
}

}  // namespace engine
