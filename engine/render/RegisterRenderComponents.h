#pragma once

namespace engine {
// Registers the engine's own components (camera, colliders, sprites, masks) for prefab files.
void RegisterEngineComponents();
}  // namespace engine
